-- Trevalis demo data. Run after schema.sql, in the same database:
--
--   psql -v products=2000 -v parties=300 -v movements=20000 -f generate.sql
--
-- Everything is derived from generate_series with modular arithmetic over
-- fixed name lists (movements also use hashint8extended), so the same sizes
-- give the same rows; only movement dates move with current_date.
-- Ends by creating the foreign keys and secondary indexes.

\set ON_ERROR_STOP 1
set client_encoding = 'UTF8';
set client_min_messages = warning;
set synchronous_commit = off;
set work_mem = '128MB';
set maintenance_work_mem = '512MB';

\if :{?products}
\else
\set products 2000
\endif
\if :{?parties}
\else
\set parties 300
\endif
\if :{?movements}
\else
\set movements 20000
\endif

-- Upper case including accented letters, whatever the database locale.
create function pg_temp.up(s text) returns text language sql immutable as $$
    select upper(translate(s, 'áàâãäéèêëíìîïóòôõöúùûüç', 'ÁÀÂÃÄÉÈÊËÍÌÎÏÓÒÔÕÖÚÙÛÜÇ'))
$$;

-- The accented letters the searches fold, and their base letters.
\set acentos 'ÁÀÂÃÄÉÈÊËÍÌÎÏÓÒÔÕÖÚÙÛÜÇÑáàâãäéèêëíìîïóòôõöúùûüçñ'
\set bases 'AAAAAEEEEIIIIOOOOOUUUUCNAAAAAEEEEIIIIOOOOOUUUUCN'

-- A name as the clerk who registered it typed it: catalogues are typed by several people, and
-- about one in four leaves the accents out (FEIJAO beside FEIJÃO, ACUCAR beside AÇÚCAR).
create function pg_temp.digitado(cod bigint, s text) returns text language sql immutable as $$
    select case when hashint8(cod) % 4 = 0
                then translate(s, 'ÁÀÂÃÄÉÈÊËÍÌÎÏÓÒÔÕÖÚÙÛÜÇÑáàâãäéèêëíìîïóòôõöúùûüçñ',
                                  'AAAAAEEEEIIIIOOOOOUUUUCNaaaaaeeeeiiiiooooouuuucn')
                else s end
$$;

-- Appends a mod-11 check digit to a string of digits. Weights run 2, 3, ...
-- from the right and wrap after 9 when m = 8 (CNPJ); CPF never wraps.
create function pg_temp.mod11(digits text, m int) returns text language sql immutable as $$
    select digits || (case when s % 11 < 2 then 0 else 11 - s % 11 end)::text
    from (select sum(substr(digits, length(digits) - k + 1, 1)::int * (2 + (k - 1) % m)) as s
          from generate_series(1, length(digits)) as k) as t
$$;

create function pg_temp.cnpj(root bigint, branch int) returns text language sql immutable as $$
    select format('%s.%s.%s/%s-%s', substr(d, 1, 2), substr(d, 3, 3), substr(d, 6, 3),
                  substr(d, 9, 4), substr(d, 13, 2))
    from (select pg_temp.mod11(pg_temp.mod11(lpad(root::text, 8, '0') || lpad(branch::text, 4, '0'), 8), 8) as d) as t
$$;

create function pg_temp.cpf(base bigint) returns text language sql immutable as $$
    select format('%s.%s.%s-%s', substr(d, 1, 3), substr(d, 4, 3), substr(d, 7, 3), substr(d, 10, 2))
    from (select pg_temp.mod11(pg_temp.mod11(lpad(base::text, 9, '0'), 100), 100) as d) as t
$$;

------------------------------------------------------------------------------
-- Municipalities
------------------------------------------------------------------------------
insert into mun (muncod, mundes, munufsigla) values
    ( 1, 'São Paulo', 'SP'), ( 2, 'Campinas', 'SP'), ( 3, 'Jundiaí', 'SP'),
    ( 4, 'Ribeirão Preto', 'SP'), ( 5, 'Santos', 'SP'), ( 6, 'São José dos Campos', 'SP'),
    ( 7, 'Sorocaba', 'SP'), ( 8, 'São Carlos', 'SP'), ( 9, 'Piracicaba', 'SP'),
    (10, 'Bauru', 'SP'), (11, 'Rio de Janeiro', 'RJ'), (12, 'Niterói', 'RJ'),
    (13, 'Petrópolis', 'RJ'), (14, 'Campos dos Goytacazes', 'RJ'), (15, 'Belo Horizonte', 'MG'),
    (16, 'Uberlândia', 'MG'), (17, 'Juiz de Fora', 'MG'), (18, 'Montes Claros', 'MG'),
    (19, 'Poços de Caldas', 'MG'), (20, 'Governador Valadares', 'MG'), (21, 'Vitória', 'ES'),
    (22, 'Vila Velha', 'ES'), (23, 'Curitiba', 'PR'), (24, 'Londrina', 'PR'),
    (25, 'Maringá', 'PR'), (26, 'Cascavel', 'PR'), (27, 'Foz do Iguaçu', 'PR'),
    (28, 'Florianópolis', 'SC'), (29, 'Joinville', 'SC'), (30, 'Blumenau', 'SC'),
    (31, 'Chapecó', 'SC'), (32, 'Itajaí', 'SC'), (33, 'Porto Alegre', 'RS'),
    (34, 'Caxias do Sul', 'RS'), (35, 'Pelotas', 'RS'), (36, 'Santa Maria', 'RS'),
    (37, 'Bento Gonçalves', 'RS'), (38, 'Goiânia', 'GO'), (39, 'Anápolis', 'GO'),
    (40, 'Brasília', 'DF'), (41, 'Campo Grande', 'MS'), (42, 'Dourados', 'MS'),
    (43, 'Cuiabá', 'MT'), (44, 'Rondonópolis', 'MT'), (45, 'Salvador', 'BA'),
    (46, 'Feira de Santana', 'BA'), (47, 'Vitória da Conquista', 'BA'), (48, 'Recife', 'PE'),
    (49, 'Caruaru', 'PE'), (50, 'Petrolina', 'PE'), (51, 'Fortaleza', 'CE'),
    (52, 'Juazeiro do Norte', 'CE'), (53, 'Natal', 'RN'), (54, 'Mossoró', 'RN'),
    (55, 'João Pessoa', 'PB'), (56, 'Campina Grande', 'PB'), (57, 'Maceió', 'AL'),
    (58, 'Aracaju', 'SE'), (59, 'Teresina', 'PI'), (60, 'São Luís', 'MA'),
    (61, 'Imperatriz', 'MA'), (62, 'Belém', 'PA'), (63, 'Santarém', 'PA'),
    (64, 'Manaus', 'AM'), (65, 'Macapá', 'AP'), (66, 'Boa Vista', 'RR'),
    (67, 'Porto Velho', 'RO'), (68, 'Rio Branco', 'AC'), (69, 'Palmas', 'TO'),
    (70, 'Araguaína', 'TO');

------------------------------------------------------------------------------
-- Parties. 1..4 are the group's companies (one CNPJ root, four branches).
-- From 5 on: every fifth party is a person (CPF), the others are companies.
-- Suppliers: the group's companies (stock transfers), the companies whose
-- code does not end in 3 (those are customers) and the people whose code
-- ends in 5 (rural producers).
------------------------------------------------------------------------------
insert into par (parcod, pardes, parfan, parcnpjcpf, parierg, parmuncod) values
    (1, 'Supermercados Ipê Dourado Ltda', 'Ipê Dourado Matriz',
        pg_temp.cnpj(45873916, 1), '111.402.386.117', 1),
    (2, 'Supermercados Ipê Dourado Ltda - Loja Mooca', 'Ipê Dourado Mooca',
        pg_temp.cnpj(45873916, 2), '111.402.386.125', 1),
    (3, 'Supermercados Ipê Dourado Ltda - Loja Campinas', 'Ipê Dourado Campinas',
        pg_temp.cnpj(45873916, 3), '244.518.903.110', 2),
    (4, 'Supermercados Ipê Dourado Ltda - Centro de Distribuição', 'Ipê Dourado CD',
        pg_temp.cnpj(45873916, 4), '407.219.655.114', 3);

insert into par (parcod, pardes, parfan, parcnpjcpf, parierg, parmuncod)
with n as (
    select
        array['Distribuidora', 'Comercial', 'Atacadista', 'Indústria de Alimentos',
              'Laticínios', 'Frigorífico', 'Cooperativa Agroindustrial', 'Importadora',
              'Panificadora', 'Bebidas', 'Moinho', 'Torrefação', 'Granja', 'Cerealista',
              'Embalagens', 'Química', 'Pescados', 'Hortifrutigranjeiros', 'Conservas',
              'Doces'] as pre,
        array['Açaí', 'Pão de Açúcar', 'São Jorge', 'Santa Luzia', 'Bom Jesus', 'Ribeirão',
              'Paranaíba', 'Guaraná', 'Tropical', 'Boa Esperança', 'Nossa Senhora Aparecida',
              'Estrela do Sul', 'Vale do Itajaí', 'Serra Gaúcha', 'Cerrado', 'Pantanal',
              'Ipê Amarelo', 'Jatobá', 'Araucária', 'Mandacaru', 'Sertão', 'Jequitibá',
              'Canaã', 'Primavera', 'Aurora do Vale', 'Irmãos Conceição',
              'Gonçalves & Filhos', 'Simões', 'Magalhães', 'Três Irmãos', 'Santa Cecília',
              'São Benedito', 'Monte Sião', 'Rio Doce', 'Água Branca', 'Campo Belo',
              'Vitória', 'União Paulista', 'Capixaba', 'Paraíso', 'Girassol', 'Sabiá',
              'Beija-Flor', 'Tucano', 'Piracema', 'Coqueiral', 'Juçara', 'Falcão'] as core,
        array['Ltda', 'S.A.', 'Eireli', 'EPP'] as suf,
        array['João', 'José', 'Antônio', 'Francisco', 'Luís', 'Sérgio', 'Fábio', 'Márcio',
              'Rogério', 'Vinícius', 'Otávio', 'Flávio', 'Caio', 'Ênio', 'Júlio',
              'Sebastião', 'Mário', 'Cláudio', 'Benedito', 'Inácio', 'Maria', 'Ana',
              'Márcia', 'Cláudia', 'Lúcia', 'Letícia', 'Mônica', 'Vânia', 'Ângela', 'Célia',
              'Inês', 'Conceição', 'Fátima', 'Patrícia', 'Bárbara', 'Júlia', 'Luíza', 'Tânia',
              'Sônia', 'Aparecida'] as fn,
        array['Gonçalves', 'Magalhães', 'Araújo', 'Simões', 'Guimarães', 'Brandão', 'Falcão',
              'Romão', 'Galvão', 'Assunção', 'Conceição', 'Damião', 'Estêvão', 'Sá', 'Lopes',
              'Pereira', 'de Souza', 'de Oliveira', 'da Silva', 'dos Santos', 'Ferreira',
              'Rodrigues', 'Almeida', 'do Nascimento', 'Carvalho', 'Ribeiro', 'Gomes',
              'Martins', 'Rocha', 'Barbosa'] as sn1,
        array['Cardoso', 'Teixeira', 'Correia', 'Mendes', 'Freitas', 'Pinto', 'Moreira',
              'Azevedo', 'Monteiro', 'Cavalcanti', 'Medeiros', 'Patrício', 'Antunes', 'Brito',
              'Caldeira', 'Dantas', 'Espíndola', 'Fontes', 'Jordão', 'Leão', 'Macêdo',
              'Nóbrega', 'Paixão', 'Queiroz', 'Rebouças', 'Salgueiro', 'Tavares', 'Uchôa',
              'Valença', 'Xavier'] as sn2
),
g as (
    -- k numbers the companies and the people separately (1, 2, 3, ...).
    -- 7919 is prime, so coprime with the name-space sizes (3840 company
    -- names, 36000 person names): consecutive k get distinct, scattered names.
    select p.parcod, p.parcod % 5 = 0 as person, k.k,
           k.k * 7919 % 3840 as jc,
           k.k * 7919 % 36000 as jp,
           1 + k.k * 37 % 70 as muncod
    from generate_series(5, :parties) as p(parcod)
    cross join lateral (select case when p.parcod % 5 = 0 then p.parcod / 5
                                    else p.parcod - p.parcod / 5 end::bigint as k) as k
),
x as (
    select g.*, m.munufsigla,
           n.pre[1 + jc % 20] as pre, n.core[1 + jc / 20 % 48] as core, n.suf[1 + jc / 960 % 4] as suf,
           n.fn[1 + jp % 40] as fn, n.sn1[1 + jp / 40 % 30] as sn1, n.sn2[1 + jp / 1200 % 30] as sn2,
           lpad((g.parcod::bigint * 2654435761 % 1000000000000)::text, 12, '0') as dig
    from g cross join n join mun m on m.muncod = g.muncod
)
select parcod,
       pg_temp.digitado(parcod, left(case when person then fn || ' ' || sn1 || ' ' || sn2
                                          else pre || ' ' || core || ' ' || suf end, 60)),
       left(case when person and parcod % 10 = 5 then 'Sítio ' || sn2
                 when person then fn || ' ' || sn2
                 else pre || ' ' || core end, 60),
       case when person then pg_temp.cpf((parcod::bigint * 104729 + 231765409) % 1000000000)
            else pg_temp.cnpj((parcod::bigint * 48271 + 11897355) % 100000000,
                               1 + (parcod % 7 = 0)::int) end,
       case when person then format('%s.%s.%s-%s', substr(dig, 1, 2), substr(dig, 3, 3),
                                    substr(dig, 6, 3), substr(dig, 9, 1))
            when parcod % 13 = 0 then 'ISENTO'
            when munufsigla = 'SP' then format('%s.%s.%s.%s', substr(dig, 1, 3), substr(dig, 4, 3),
                                               substr(dig, 7, 3), substr(dig, 10, 3))
            else substr(dig, 3, 9) end,
       muncod
from x;

insert into emp (empparcod) select parcod from par where parcod <= 4;

insert into forn (forparcod)
select parcod from par
where parcod <= 4
   or (parcod % 5 <> 0 and parcod % 10 <> 3)
   or parcod % 10 = 5;

------------------------------------------------------------------------------
-- Product catalogue. Each template is a subcategory with a base description,
-- its variants, brands and sizes; a line is a template with one brand (and
-- becomes a family); an item is a line in one variant and size. Products
-- walk through the items in order; later rounds add pack/offer suffixes.
------------------------------------------------------------------------------
insert into depp (deppcod, deppdes) values
    ( 1, 'Mercearia'), ( 2, 'Bebidas'), ( 3, 'Limpeza'), ( 4, 'Higiene e Perfumaria'),
    ( 5, 'Hortifrúti'), ( 6, 'Açougue'), ( 7, 'Padaria'), ( 8, 'Frios e Laticínios'),
    ( 9, 'Congelados'), (10, 'Bazar e Utilidades'), (11, 'Pet Shop'), (12, 'Peixaria');

create temp table t_tpl (
    tpl        serial primary key,
    dep        int,
    sec        text,
    cat        text,
    scat       text,
    base       text,      -- '' when the variants are full descriptions
    variants   text[],    -- '' = no variant
    brands     text[],
    sizes      text[],    -- {KG} = sold by weight
    with_brand boolean    -- brand appears in the description
);

insert into t_tpl (dep, sec, cat, scat, base, variants, brands, sizes, with_brand) values
-- Mercearia
(1, 'Mercearia Básica', 'Arroz', 'Arroz Branco', 'ARROZ TIPO 1', '{""}', '{Camil,"Tio João","Prato Fino",Namorado}', '{1KG,2KG,5KG}', true),
(1, 'Mercearia Básica', 'Arroz', 'Arroz Parboilizado', 'ARROZ PARBOILIZADO TIPO 1', '{""}', '{"Tio João",Camil,"Blue Ville"}', '{1KG,5KG}', true),
(1, 'Mercearia Básica', 'Arroz', 'Arroz Integral', 'ARROZ INTEGRAL', '{""}', '{Camil,"Tio João"}', '{1KG}', true),
(1, 'Mercearia Básica', 'Feijão', 'Feijão Carioca', 'FEIJÃO CARIOCA TIPO 1', '{""}', '{Camil,Kicaldo,"Broto Legal"}', '{1KG,2KG}', true),
(1, 'Mercearia Básica', 'Feijão', 'Feijão Preto', 'FEIJÃO PRETO TIPO 1', '{""}', '{Camil,Kicaldo,"Broto Legal"}', '{1KG}', true),
(1, 'Mercearia Básica', 'Açúcar', 'Açúcar Refinado', 'AÇÚCAR REFINADO', '{""}', '{União,"Da Barra",Caravelas}', '{1KG,5KG}', true),
(1, 'Mercearia Básica', 'Açúcar', 'Açúcar Cristal', 'AÇÚCAR CRISTAL', '{""}', '{Caravelas,Guarani,"Da Barra"}', '{2KG,5KG}', true),
(1, 'Mercearia Básica', 'Óleos e Azeites', 'Óleo de Soja', 'ÓLEO DE SOJA', '{""}', '{Soya,Liza,Cocamar}', '{900ML}', true),
(1, 'Mercearia Básica', 'Óleos e Azeites', 'Azeite de Oliva', 'AZEITE DE OLIVA EXTRA VIRGEM', '{""}', '{Gallo,Andorinha,Borges}', '{250ML,500ML}', true),
(1, 'Mercearia Básica', 'Farináceos', 'Farinha de Trigo', 'FARINHA DE TRIGO', '{"TIPO 1",INTEGRAL}', '{"Dona Benta",Renata,Sol}', '{1KG,5KG}', true),
(1, 'Mercearia Básica', 'Farináceos', 'Farinha de Mandioca', 'FARINHA DE MANDIOCA', '{TORRADA,CRUA}', '{Yoki,Amafil}', '{500G,1KG}', true),
(1, 'Mercearia Doce', 'Café', 'Café Torrado e Moído', 'CAFÉ TORRADO E MOÍDO', '{TRADICIONAL,"EXTRA FORTE"}', '{Pilão,"Três Corações",Melitta,"Café do Ponto"}', '{250G,500G}', true),
(1, 'Mercearia Doce', 'Achocolatados', 'Achocolatado em Pó', 'ACHOCOLATADO EM PÓ', '{""}', '{Nescau,Toddy}', '{370G,750G}', true),
(1, 'Mercearia Doce', 'Biscoitos', 'Biscoito Recheado', 'BISCOITO RECHEADO', '{CHOCOLATE,MORANGO,BAUNILHA}', '{Trakinas,Passatempo,Bauducco}', '{126G}', true),
(1, 'Mercearia Doce', 'Biscoitos', 'Biscoito Cream Cracker', 'BISCOITO CREAM CRACKER', '{""}', '{Piraquê,Vitarella,Marilan}', '{200G,400G}', true),
(1, 'Mercearia Doce', 'Doces', 'Goiabada', 'GOIABADA CASCÃO', '{""}', '{Predilecta,Zélia}', '{300G,600G}', true),
(1, 'Massas e Molhos', 'Massas', 'Macarrão Espaguete', 'MACARRÃO ESPAGUETE Nº 8', '{""}', '{Renata,Adria,"Santa Amália"}', '{500G,1KG}', true),
(1, 'Massas e Molhos', 'Massas', 'Macarrão Parafuso', 'MACARRÃO PARAFUSO', '{"","COM OVOS"}', '{Renata,Adria,"Santa Amália"}', '{500G}', true),
(1, 'Massas e Molhos', 'Massas', 'Macarrão Instantâneo', 'MACARRÃO INSTANTÂNEO', '{GALINHA,CARNE,LEGUMES}', '{Nissin,Maggi}', '{85G}', true),
(1, 'Massas e Molhos', 'Molhos', 'Molho de Tomate', 'MOLHO DE TOMATE', '{TRADICIONAL,MANJERICÃO}', '{Pomarola,Quero,Fugini}', '{300G,340G}', true),
(1, 'Enlatados e Conservas', 'Conservas', 'Milho Verde', 'MILHO VERDE EM CONSERVA', '{""}', '{Quero,Predilecta,Bonduelle}', '{170G}', true),
(1, 'Enlatados e Conservas', 'Enlatados', 'Sardinha', 'SARDINHA', '{"EM ÓLEO","AO MOLHO DE TOMATE"}', '{"Gomes da Costa",Coqueiro}', '{125G}', true),
(1, 'Enlatados e Conservas', 'Enlatados', 'Atum', 'ATUM SÓLIDO', '{"EM ÓLEO","AO NATURAL"}', '{"Gomes da Costa",Coqueiro}', '{170G}', true),
(1, 'Temperos', 'Sal', 'Sal Refinado', 'SAL REFINADO IODADO', '{""}', '{Cisne,Lebre}', '{1KG}', true),
(1, 'Temperos', 'Condimentos', 'Tempero Completo', 'TEMPERO COMPLETO', '{"COM PIMENTA","SEM PIMENTA"}', '{Arisco,"Sabor Ami"}', '{300G}', true),
-- Bebidas
(2, 'Refrigerantes', 'Refrigerantes', 'Refrigerante de Cola', 'REFRIGERANTE COLA', '{"",ZERO}', '{Coca-Cola,Pepsi}', '{"350ML LATA",2L}', true),
(2, 'Refrigerantes', 'Refrigerantes', 'Refrigerante de Guaraná', 'REFRIGERANTE GUARANÁ', '{"",ZERO}', '{"Guaraná Antarctica",Kuat,Dolly}', '{"350ML LATA",2L}', true),
(2, 'Cervejas', 'Cervejas', 'Cerveja Pilsen', 'CERVEJA PILSEN', '{""}', '{Skol,Brahma,Itaipava,Original}', '{"350ML LATA",600ML}', true),
(2, 'Cervejas', 'Cervejas Artesanais', 'Cerveja Puro Malte', 'CERVEJA PURO MALTE', '{""}', '{Heineken,Eisenbahn,"Baden Baden"}', '{"355ML LONG NECK",600ML}', true),
(2, 'Sucos e Águas', 'Sucos', 'Suco Pronto', 'SUCO', '{UVA,LARANJA,PÊSSEGO,MARACUJÁ}', '{"Del Valle",Maguary,Aurora}', '{1L}', true),
(2, 'Sucos e Águas', 'Águas', 'Água Mineral', 'ÁGUA MINERAL', '{"SEM GÁS","COM GÁS"}', '{Crystal,Bonafont,"São Lourenço"}', '{500ML,"1,5L"}', true),
(2, 'Destilados', 'Cachaças', 'Cachaça', 'CACHAÇA', '{"",OURO}', '{Ypióca,"Velho Barreiro",Sagatiba}', '{965ML}', true),
(2, 'Vinhos', 'Vinhos Nacionais', 'Vinho Tinto', 'VINHO TINTO SECO', '{""}', '{Miolo,Salton,"Casa Valduga"}', '{750ML}', true),
-- Limpeza
(3, 'Limpeza de Roupas', 'Lava-roupas', 'Sabão em Pó', 'SABÃO EM PÓ', '{""}', '{Omo,Brilhante,Tixan}', '{800G,"1,6KG"}', true),
(3, 'Limpeza de Roupas', 'Amaciantes', 'Amaciante', 'AMACIANTE', '{CONCENTRADO,TRADICIONAL}', '{Comfort,Downy,Ypê}', '{500ML,2L}', true),
(3, 'Limpeza da Casa', 'Lava-louças', 'Detergente Líquido', 'DETERGENTE LÍQUIDO', '{NEUTRO,LIMÃO,COCO}', '{Ypê,Limpol,Minuano}', '{500ML}', true),
(3, 'Limpeza da Casa', 'Desinfetantes', 'Desinfetante', 'DESINFETANTE', '{LAVANDA,EUCALIPTO,PINHO}', '{"Pinho Sol",Veja,Kalipto}', '{500ML,2L}', true),
(3, 'Limpeza da Casa', 'Alvejantes', 'Água Sanitária', 'ÁGUA SANITÁRIA', '{""}', '{Qboa,Ypê,Candura}', '{1L,2L}', true),
(3, 'Limpeza da Casa', 'Esponjas e Panos', 'Esponja', 'ESPONJA DUPLA FACE', '{""}', '{Scotch-Brite,Assolan}', '{C/3,C/4}', true),
(3, 'Descartáveis', 'Papéis', 'Papel Toalha', 'PAPEL TOALHA', '{""}', '{Snob,Kitchen,Scott}', '{C/2}', true),
(3, 'Descartáveis', 'Sacos de Lixo', 'Saco para Lixo', 'SACO PARA LIXO', '{PRETO,AZUL}', '{"Dover Roll",Embalixo}', '{"30L C/20","50L C/10","100L C/5"}', true),
-- Higiene e Perfumaria
(4, 'Higiene Bucal', 'Cremes Dentais', 'Creme Dental', 'CREME DENTAL', '{"",BRANQUEADOR}', '{Colgate,Sorriso,Oral-B,"Close Up"}', '{70G,90G}', true),
(4, 'Higiene Bucal', 'Escovas Dentais', 'Escova Dental', 'ESCOVA DENTAL', '{MACIA,MÉDIA}', '{Colgate,Oral-B,Condor}', '{UN}', true),
(4, 'Cabelos', 'Shampoos', 'Shampoo', 'SHAMPOO', '{"",ANTICASPA,CACHOS}', '{Seda,Pantene,Elsève,"Head & Shoulders"}', '{325ML,400ML}', true),
(4, 'Cabelos', 'Condicionadores', 'Condicionador', 'CONDICIONADOR', '{"",CACHOS}', '{Seda,Pantene,Elsève}', '{325ML}', true),
(4, 'Banho', 'Sabonetes', 'Sabonete em Barra', 'SABONETE', '{"",ERVA-DOCE}', '{Lux,Dove,Palmolive,Protex}', '{85G}', true),
(4, 'Banho', 'Desodorantes', 'Desodorante Aerosol', 'DESODORANTE AEROSOL', '{MASCULINO,FEMININO}', '{Rexona,Dove,Nivea}', '{150ML}', true),
(4, 'Papel Higiênico', 'Papel Higiênico', 'Papel Higiênico Folha Dupla', 'PAPEL HIGIÊNICO FOLHA DUPLA', '{""}', '{Neve,Personal,Mili}', '{C/4,C/12}', true),
(4, 'Infantil', 'Fraldas', 'Fralda Descartável', 'FRALDA DESCARTÁVEL', '{P,M,G,XG}', '{Pampers,Huggies,MamyPoko}', '{C/30,C/60}', true),
-- Hortifrúti
(5, 'Frutas', 'Frutas Tropicais', 'Banana', 'BANANA', '{PRATA,NANICA,"DA TERRA"}', '{Ceasa}', '{KG}', false),
(5, 'Frutas', 'Frutas Tropicais', 'Mamão', 'MAMÃO', '{FORMOSA,PAPAIA}', '{Ceasa}', '{KG}', false),
(5, 'Frutas', 'Frutas Tropicais', 'Abacaxi', 'ABACAXI PÉROLA', '{""}', '{Ceasa}', '{UN}', false),
(5, 'Frutas', 'Frutas Cítricas', 'Laranja', 'LARANJA', '{PERA,LIMA,BAHIA}', '{Ceasa}', '{KG}', false),
(5, 'Frutas', 'Frutas de Clima Temperado', 'Maçã', 'MAÇÃ', '{GALA,FUJI}', '{Ceasa}', '{KG}', false),
(5, 'Verduras', 'Folhosas', 'Alface', 'ALFACE', '{CRESPA,AMERICANA,ROXA}', '{"Sítio Boa Vista"}', '{UN}', false),
(5, 'Verduras', 'Folhosas', 'Couve', 'COUVE MANTEIGA MAÇO', '{""}', '{"Sítio Boa Vista"}', '{UN}', false),
(5, 'Legumes', 'Tubérculos e Raízes', 'Batata', 'BATATA', '{INGLESA,DOCE}', '{Ceasa}', '{KG}', false),
(5, 'Legumes', 'Tubérculos e Raízes', 'Mandioca', 'MANDIOCA DESCASCADA', '{""}', '{"Sítio Boa Vista"}', '{KG}', false),
(5, 'Legumes', 'Bulbos', 'Cebola', 'CEBOLA', '{"",ROXA}', '{Ceasa}', '{KG}', false),
(5, 'Legumes', 'Frutos', 'Tomate', 'TOMATE', '{ITALIANO,SALADETE}', '{Ceasa}', '{KG}', false),
(5, 'Ovos', 'Ovos', 'Ovos Brancos', 'OVOS BRANCOS GRANDES', '{""}', '{"Granja São José","Granja Bom Ovo"}', '{C/12,C/30}', true),
(5, 'Ovos', 'Ovos', 'Ovos Caipiras', 'OVOS CAIPIRAS', '{""}', '{"Granja São José"}', '{C/12}', true),
(5, 'Temperos Frescos', 'Ervas', 'Cheiro-Verde', 'CHEIRO-VERDE MAÇO', '{""}', '{"Sítio Boa Vista"}', '{UN}', false),
(5, 'Orgânicos', 'Legumes Orgânicos', 'Cenoura Orgânica', 'CENOURA ORGÂNICA', '{""}', '{"Orgânicos Vale Verde"}', '{500G}', true),
(5, 'Orgânicos', 'Frutas Orgânicas', 'Banana Orgânica', 'BANANA PRATA ORGÂNICA', '{""}', '{"Orgânicos Vale Verde"}', '{KG}', false),
-- Açougue
(6, 'Bovinos', 'Cortes Bovinos', 'Carne Bovina de Primeira', '', '{"PICANHA BOVINA","ALCATRA BOVINA","CONTRAFILÉ BOVINO","FILÉ MIGNON BOVINO"}', '{Friboi}', '{KG}', false),
(6, 'Bovinos', 'Cortes Bovinos', 'Carne Bovina de Segunda', '', '{"ACÉM BOVINO","PATINHO BOVINO","MÚSCULO BOVINO","CARNE MOÍDA BOVINA"}', '{Minerva}', '{KG}', false),
(6, 'Aves', 'Frango', 'Frango em Pedaços', '', '{"COXA E SOBRECOXA DE FRANGO","PEITO DE FRANGO","ASA DE FRANGO"}', '{Seara}', '{KG}', false),
(6, 'Suínos', 'Cortes Suínos', 'Carne Suína', '', '{"LOMBO SUÍNO","PERNIL SUÍNO","COSTELINHA SUÍNA"}', '{Aurora}', '{KG}', false),
(6, 'Suínos', 'Linguiças', 'Linguiça Toscana', 'LINGUIÇA TOSCANA', '{""}', '{Sadia,Perdigão,Aurora}', '{KG}', true),
-- Padaria
(7, 'Pães', 'Pães Artesanais', 'Pão Francês', 'PÃO FRANCÊS', '{""}', '{"Produção Própria"}', '{KG}', false),
(7, 'Pães', 'Pães Industrializados', 'Pão de Forma', 'PÃO DE FORMA', '{TRADICIONAL,INTEGRAL}', '{Pullman,Wickbold,"Seven Boys"}', '{500G}', true),
(7, 'Bolos e Salgados', 'Bolos', 'Bolo Caseiro', 'BOLO CASEIRO', '{FUBÁ,CENOURA,CHOCOLATE,LARANJA}', '{"Produção Própria"}', '{UN}', false),
(7, 'Bolos e Salgados', 'Salgados', 'Pão de Queijo', 'PÃO DE QUEIJO', '{""}', '{"Produção Própria"}', '{KG}', false),
-- Frios e Laticínios
(8, 'Laticínios', 'Leites', 'Leite UHT', 'LEITE UHT', '{INTEGRAL,DESNATADO,SEMIDESNATADO}', '{Piracanjuba,Italac,Parmalat,Elegê}', '{1L}', true),
(8, 'Laticínios', 'Iogurtes', 'Iogurte', 'IOGURTE', '{MORANGO,NATURAL,COCO}', '{Nestlé,Danone,Batavo}', '{170G}', true),
(8, 'Laticínios', 'Manteigas', 'Manteiga', 'MANTEIGA', '{"COM SAL","SEM SAL"}', '{Aviação,Itambé,Président}', '{200G}', true),
(8, 'Laticínios', 'Requeijões', 'Requeijão', 'REQUEIJÃO CREMOSO', '{""}', '{Catupiry,Vigor,"Poços de Caldas"}', '{200G}', true),
(8, 'Frios', 'Queijos', 'Queijo Muçarela', 'QUEIJO MUÇARELA', '{"",FATIADO}', '{Tirolez,Polenghi}', '{KG}', true),
(8, 'Frios', 'Presuntos', 'Presunto Cozido', 'PRESUNTO COZIDO', '{"","SEM CAPA DE GORDURA"}', '{Sadia,Perdigão,Seara}', '{KG}', true),
(8, 'Frios', 'Embutidos', 'Mortadela', 'MORTADELA', '{"",DEFUMADA}', '{Ceratti,Sadia,Marba}', '{KG}', true),
-- Congelados
(9, 'Pratos Prontos', 'Lasanhas', 'Lasanha', 'LASANHA', '{BOLONHESA,"QUATRO QUEIJOS",FRANGO}', '{Sadia,Perdigão,Seara}', '{600G}', true),
(9, 'Pratos Prontos', 'Pizzas', 'Pizza Congelada', 'PIZZA', '{MUÇARELA,CALABRESA,PORTUGUESA}', '{Sadia,Seara}', '{460G}', true),
(9, 'Sorvetes', 'Sorvetes', 'Sorvete de Massa', 'SORVETE', '{CHOCOLATE,CREME,NAPOLITANO,FLOCOS}', '{Kibon,Nestlé,Jundiá}', '{"1,5L",2L}', true),
(9, 'Vegetais Congelados', 'Batatas', 'Batata Pré-Frita', 'BATATA PRÉ-FRITA', '{TRADICIONAL,"CORTE FINO"}', '{McCain,"Bem Brasil"}', '{400G,2KG}', true),
(9, 'Polpas', 'Polpas de Fruta', 'Polpa de Fruta', 'POLPA DE', '{AÇAÍ,CAJU,CUPUAÇU,GOIABA,MARACUJÁ}', '{DeMarchi,"Mais Fruta"}', '{100G,1KG}', true),
-- Bazar e Utilidades
(10, 'Utilidades Domésticas', 'Descartáveis', 'Copo Descartável', 'COPO DESCARTÁVEL', '{180ML,300ML}', '{Copobras,Totalplast}', '{C/100}', true),
(10, 'Utilidades Domésticas', 'Pilhas', 'Pilha Alcalina', 'PILHA ALCALINA', '{AA,AAA}', '{Duracell,Rayovac}', '{C/2,C/4}', true),
(10, 'Utilidades Domésticas', 'Iluminação', 'Lâmpada LED', 'LÂMPADA LED BULBO', '{9W,12W}', '{Philips,Elgin}', '{UN}', true),
(10, 'Churrasco', 'Carvão', 'Carvão Vegetal', 'CARVÃO VEGETAL', '{""}', '{"Brasa Viva","Fogo de Chão"}', '{3KG,5KG}', true),
-- Pet Shop
(11, 'Cães', 'Rações para Cães', 'Ração para Cães Adultos', 'RAÇÃO PARA CÃES ADULTOS', '{CARNE,FRANGO}', '{Pedigree,Golden,Premier}', '{1KG,"10,1KG",15KG}', true),
(11, 'Gatos', 'Rações para Gatos', 'Ração para Gatos Adultos', 'RAÇÃO PARA GATOS ADULTOS', '{PEIXE,CARNE}', '{Whiskas,Friskies,GranPlus}', '{1KG,"10,1KG"}', true),
(11, 'Gatos', 'Higiene para Gatos', 'Areia Higiênica', 'AREIA HIGIÊNICA PARA GATOS', '{""}', '{Pipicat,Kelco}', '{4KG}', true),
-- Peixaria
(12, 'Peixes', 'Peixes de Água Doce', 'Peixes de Rio', '', '{"FILÉ DE TILÁPIA","TAMBAQUI INTEIRO","PINTADO EM POSTAS"}', '{"Pescados do Vale"}', '{KG}', false),
(12, 'Peixes', 'Peixes de Água Salgada', 'Peixes do Mar', '', '{"SALMÃO EM POSTAS","PESCADA AMARELA","SARDINHA FRESCA"}', '{"Pescados do Vale"}', '{KG}', false),
(12, 'Frutos do Mar', 'Camarões', 'Camarão', 'CAMARÃO', '{CINZA,ROSA}', '{"Pescados do Vale"}', '{KG}', false),
(12, 'Frutos do Mar', 'Bacalhau', 'Bacalhau Salgado', 'BACALHAU', '{SAITHE,"DO PORTO"}', '{Riberalves,Bacalhoeiro}', '{KG}', true);

-- Sections, categories and subcategories get their codes in order of first
-- appearance, so codes are unique per level and department 1 comes first.
insert into secp (secpcod, secpdes, secpdeppcod)
select row_number() over (order by min(tpl)), sec, dep from t_tpl group by dep, sec;

insert into cat (catcod, catdes, catsecpcod)
select row_number() over (order by min(t.tpl)), t.cat, s.secpcod
from t_tpl t join secp s on s.secpdeppcod = t.dep and s.secpdes = t.sec
group by s.secpcod, t.cat;

insert into scat (scatcod, scatdes, scatcatcod)
select row_number() over (order by min(t.tpl)), t.scat, c.catcod
from t_tpl t
join secp s on s.secpdeppcod = t.dep and s.secpdes = t.sec
join cat c on c.catsecpcod = s.secpcod and c.catdes = t.cat
group by c.catcod, t.scat;

create temp table t_tplx as
select t.*, s.secpcod, c.catcod, sc.scatcod, t.sizes = '{KG}' as weighed
from t_tpl t
join secp s on s.secpdeppcod = t.dep and s.secpdes = t.sec
join cat c on c.catsecpcod = s.secpcod and c.catdes = t.cat
join scat sc on sc.scatcatcod = c.catcod and sc.scatdes = t.scat;

insert into marcas (marcascod, marcasdes)
select row_number() over (order by min(t.tpl * 100 + b.ord)), b.brand
from t_tpl t cross join lateral unnest(t.brands) with ordinality as b(brand, ord)
group by b.brand;

-- The same brand registered twice, the second time without its accent.
insert into marcas (marcascod, marcasdes) select max(marcascod) + 1, 'Uniao' from marcas;

create temp table t_line as
select row_number() over (order by t.tpl, b.ord)::int as line, t.tpl, b.brand, m.marcascod
from t_tpl t
cross join lateral unnest(t.brands) with ordinality as b(brand, ord)
join marcas m on m.marcasdes = b.brand;

-- One family per line, plus a few seasonal families that no product uses.
insert into fam (famcod, famdes)
select l.line,
       left(pg_temp.up(coalesce(nullif(t.base, ''), t.scat)
                       || case when t.with_brand then ' ' || l.brand else '' end), 40)
from t_line l join t_tpl t using (tpl);

insert into fam (famcod, famdes)
select (select max(famcod) from fam) + k, d
from unnest(array['CESTA DE NATAL (DESCONTINUADA)', 'KIT CHURRASCO', 'OVOS DE PÁSCOA',
                  'KIT FESTA JUNINA', 'LINHA ESCOLAR']) with ordinality as x(d, k);

create temp table t_item as
select row_number() over (order by l.line, v.ord, s.ord)::int as item,
       l.line, l.tpl, l.brand, l.marcascod, v.variant, s.size, t.weighed
from t_line l
join t_tplx t using (tpl)
cross join lateral unnest(t.variants) with ordinality as v(variant, ord)
cross join lateral unnest(t.sizes) with ordinality as s(size, ord);

create temp table t_forn as
select (row_number() over (order by forparcod) - 1)::int as idx, forparcod
from forn where forparcod > 4;

select count(*) as nitems from t_item \gset
select count(*) as nforn from t_forn \gset

-- Supplier: picked by brand, alternating among three suppliers per brand.
insert into pro (procod, prodes, profamcod, proforparcod, prodeppcod, prosecpcod,
                 procatcod, proscatcod, promarcascod)
select g.procod,
       pg_temp.digitado(g.procod, left(pg_temp.up(concat_ws(' ',
                nullif(t.base, ''), nullif(i.variant, ''),
                case when t.with_brand then i.brand end, i.size,
                case when g.round = 0 then null
                     when t.weighed then (array['BANDEJA', 'SELECIONADO', 'PROMOÇÃO', 'PREMIUM',
                                                'GRAÚDO', 'EXTRA'])[1 + (g.round - 1) % 6]
                     else (array['CX C/12', 'FD C/6', 'PROMOCIONAL', 'EMB ECONÔMICA', 'KIT C/3',
                                 'LEVE 3 PAGUE 2'])[1 + (g.round - 1) % 6] end)), 60)),
       case when g.procod % 9 = 4 then null else i.line end,
       f.forparcod, t.dep, t.secpcod, t.catcod, t.scatcod, i.marcascod
from (select procod, (procod - 1) % :nitems + 1 as item, (procod - 1) / :nitems as round
      from generate_series(1, :products) as procod) as g
join t_item i on i.item = g.item
join t_tplx t on t.tpl = i.tpl
join t_forn f on f.idx = (i.marcascod * 7 + g.procod % 3) % :nforn;

------------------------------------------------------------------------------
-- Stock movements. Movement i belongs to pair a = i mod npairs of (product,
-- company) and is the pair's (i div npairs)-th movement; pairs are spread
-- over all products and companies by a stride coprime with their count.
-- A pair's movements are spaced over the last two years in order, the first
-- one an entry. Codes therefore follow dates closely.
------------------------------------------------------------------------------
select count(*) as nemp from emp \gset
select :products::bigint * :nemp as npairs_all \gset
select least(:npairs_all, greatest(1, :movements / 8)) as npairs \gset
select (:movements + :npairs - 1) / :npairs as nseq \gset
select min(s) as stride
from unnest(array[7919, 104729, 1299709, 15485863, 32452843]::bigint[]) as s
where gcd(s, :npairs_all) = 1 \gset

insert into movest (movestcod, movestprocod, movestempparcod, movestdata, movestqtd)
select g.i + 1,
       g.q / :nemp + 1,
       g.q % :nemp + 1,
       current_date - 730 + ((g.seq * 1000 + g.h % 1000) * 731 / (:nseq * 1000))::int,
       case when g.seq = 0 then
                case when it.weighed then 5 + (g.h / 10000 % 4500) / 100.0
                     else 12 * (1 + g.h / 10000 % 20) end
            when g.h / 1000 % 10 < 3 then
                case when it.weighed then 2 + (g.h / 10000 % 2800) / 100.0
                     else 6 * (1 + g.h / 10000 % 12) end
            else
                case when it.weighed then -(0.1 + (g.h / 10000 % 4900) / 1000.0)
                     else -(1 + g.h / 10000 % 24) end
       end
from (select i,
             i / :npairs as seq,
             i % :npairs * :stride % :npairs_all as q,
             hashint8extended(i, 7) & 2147483647 as h
      from generate_series(0::bigint, :movements - 1) as i) as g
join t_item it on it.item = (g.q / :nemp) % :nitems + 1;

-- Stock counts: some pairs end at exactly zero, others negative (sold
-- before the entry was keyed in). The pair's last movement absorbs the gap.
with tot as (
    select movestprocod as p, movestempparcod as e, sum(movestqtd) as s,
           max(movestcod) as last, count(*) as n
    from movest
    where (movestprocod + movestempparcod) % 23 = 0
       or (movestprocod + movestempparcod) % 29 = 0
    group by 1, 2
), adj as (
    select last, s - case when (p + e) % 23 = 0 then 0 else -(1 + p % 5) end as delta
    from tot where n > 1
)
update movest m set movestqtd = m.movestqtd - adj.delta
from adj
where m.movestcod = adj.last and adj.delta <> 0 and m.movestqtd <> adj.delta;

------------------------------------------------------------------------------
-- Print operations and layouts
------------------------------------------------------------------------------
insert into operacaogerimpr (opgerimprcodigo, opgerimprsigla) values
    (1, 'ROMANEIO'), (2, 'PEDIDO'), (3, 'NOTAFISCAL'), (4, 'ESTOQUE');

insert into gerimpr (gerimprcodigo, gerimpropgerimprcodigo, gerimprrelatorio,
                     gerimprarquivo, gerimprtipo, gerimprpadrao) values
    ( 1, 1, 'Romaneio de Entrega', 'romaneio_entrega', 'J', 'S'),
    ( 2, 1, 'Romaneio Resumido', 'romaneio_resumido', 'J', 'N'),
    ( 3, 1, 'Romaneio Matricial 80 Colunas', 'romaneio_matricial', 'T', 'N'),
    ( 4, 2, 'Pedido de Compra', 'pedido_compra', 'J', 'S'),
    ( 5, 2, 'Pedido de Compra com Fotos', 'pedido_compra_fotos', 'J', 'N'),
    ( 6, 3, 'DANFE Retrato', 'danfe_retrato', 'J', 'N'),
    ( 7, 3, 'DANFE Paisagem', 'danfe_paisagem', 'J', 'N'),
    ( 8, 3, 'DANFE Simplificado', 'danfe_simplificado', 'J', 'N'),
    ( 9, 4, 'Posição de Estoque', 'posicao_estoque', 'J', 'S'),
    (10, 4, 'Posição de Estoque por Departamento', 'posicao_estoque_departamento', 'J', 'N'),
    (11, 4, 'Inventário - Folha de Contagem', 'inventario_folha_contagem', 'J', 'N'),
    (12, 4, 'Posição de Estoque (Planilha)', 'posicao_estoque_planilha', 'E', 'N');

------------------------------------------------------------------------------
-- Foreign keys and secondary indexes, after the bulk load
------------------------------------------------------------------------------
alter table par    add foreign key (parmuncod)   references mun;
alter table emp    add foreign key (empparcod)   references par;
alter table forn   add foreign key (forparcod)   references par;
alter table secp   add foreign key (secpdeppcod) references depp;
alter table cat    add foreign key (catsecpcod)  references secp;
alter table scat   add foreign key (scatcatcod)  references cat;
alter table pro    add foreign key (profamcod)    references fam,
                   add foreign key (proforparcod) references forn,
                   add foreign key (prodeppcod)   references depp,
                   add foreign key (prosecpcod)   references secp,
                   add foreign key (procatcod)    references cat,
                   add foreign key (proscatcod)   references scat,
                   add foreign key (promarcascod) references marcas;
alter table movest add foreign key (movestprocod)    references pro,
                   add foreign key (movestempparcod) references emp;
alter table gerimpr add foreign key (gerimpropgerimprcodigo) references operacaogerimpr;

-- Stock position: sum of a product's movements at a company up to a date.
create index movest_pro_emp_data on movest (movestprocod, movestempparcod, movestdata)
    include (movestqtd);

-- The folded description (translate(upper(normalize(cast(<column> as
-- varchar(254)), NFC)), <accented>, <base>)) is what the search window
-- compares and what its lists and the stock report's description order put
-- first, then the column itself (as a Brazilian reads them, whatever the
-- database's collation). Every index below is on exactly that expression, as
-- the program writes it, or the server cannot use it. normalize needs a UTF8
-- database.
--
-- Lookups by name: the reading order, folded description first. The product
-- and party indexes also carry the columns the search lists show, so a search
-- for a word the trigram index cannot narrow, or that the server judges
-- common, walks this order and tests the folded text read from the index,
-- instead of visiting every row and folding it again (twenty times faster
-- where the matches lie late in the alphabet); the product's code, last, is the
-- stock report's order by description, whose preview walks it for its first
-- page. pattern_ops serve LIKE 'abc%' when the database collation is not C.
create index par_pardes_busca  on par (translate(upper(normalize(cast(pardes as varchar(254)), NFC)), :'acentos', :'bases'), pardes)
    include (parcod, parfan, parcnpjcpf, parierg, parmuncod);
create index par_pardes_like   on par (pardes varchar_pattern_ops);
create index pro_prodes_busca  on pro (translate(upper(normalize(cast(prodes as varchar(254)), NFC)), :'acentos', :'bases'), prodes, procod);
create index pro_prodes_like   on pro (prodes varchar_pattern_ops);
create index marcas_marcasdes  on marcas (translate(upper(normalize(cast(marcasdes as varchar(254)), NFC)), :'acentos', :'bases'), marcasdes);
create index fam_famdes        on fam (translate(upper(normalize(cast(famdes as varchar(254)), NFC)), :'acentos', :'bases'), famdes);
create index depp_deppdes      on depp (translate(upper(normalize(cast(deppdes as varchar(254)), NFC)), :'acentos', :'bases'), deppdes);
create index secp_secpdeppcod  on secp (secpdeppcod);
create index cat_catsecpcod    on cat (catsecpcod);
create index scat_scatcatcod   on scat (scatcatcod);

-- The search window's condition: the folded column LIKE '%...%'. A pattern
-- that starts with "%" cannot use a b-tree; a trigram index on exactly that
-- expression can. One per searched description.
create index pro_prodes_trgm   on pro    using gin (translate(upper(normalize(cast(prodes as varchar(254)), NFC)), :'acentos', :'bases') gin_trgm_ops);
create index par_pardes_trgm   on par    using gin (translate(upper(normalize(cast(pardes as varchar(254)), NFC)), :'acentos', :'bases') gin_trgm_ops);
create index marcas_des_trgm   on marcas using gin (translate(upper(normalize(cast(marcasdes as varchar(254)), NFC)), :'acentos', :'bases') gin_trgm_ops);
create index fam_famdes_trgm   on fam    using gin (translate(upper(normalize(cast(famdes as varchar(254)), NFC)), :'acentos', :'bases') gin_trgm_ops);
create index depp_deppdes_trgm on depp   using gin (translate(upper(normalize(cast(deppdes as varchar(254)), NFC)), :'acentos', :'bases') gin_trgm_ops);
create index secp_secpdes_trgm on secp   using gin (translate(upper(normalize(cast(secpdes as varchar(254)), NFC)), :'acentos', :'bases') gin_trgm_ops);
create index cat_catdes_trgm   on cat    using gin (translate(upper(normalize(cast(catdes as varchar(254)), NFC)), :'acentos', :'bases') gin_trgm_ops);
create index scat_scatdes_trgm on scat   using gin (translate(upper(normalize(cast(scatdes as varchar(254)), NFC)), :'acentos', :'bases') gin_trgm_ops);
-- No statistics on the folded expressions: with them the server takes a
-- selective pattern for one row in a hundred and walks the descriptions' b-tree
-- in order, filtering every row, instead of asking the trigram index.
alter index pro_prodes_trgm   alter column 1 set statistics 0;
alter index par_pardes_trgm   alter column 1 set statistics 0;
alter index pro_prodes_busca  alter column 1 set statistics 0;
alter index par_pardes_busca  alter column 1 set statistics 0;
alter index marcas_marcasdes  alter column 1 set statistics 0;
alter index fam_famdes        alter column 1 set statistics 0;
alter index depp_deppdes      alter column 1 set statistics 0;
alter index marcas_des_trgm   alter column 1 set statistics 0;
alter index fam_famdes_trgm   alter column 1 set statistics 0;
alter index depp_deppdes_trgm alter column 1 set statistics 0;
alter index secp_secpdes_trgm alter column 1 set statistics 0;
alter index cat_catdes_trgm   alter column 1 set statistics 0;
alter index scat_scatdes_trgm alter column 1 set statistics 0;

-- Product filters of the stock window
create index pro_profamcod     on pro (profamcod);
create index pro_proforparcod  on pro (proforparcod);
create index pro_prodeppcod    on pro (prodeppcod);
create index pro_prosecpcod    on pro (prosecpcod);
create index pro_procatcod     on pro (procatcod);
create index pro_proscatcod    on pro (proscatcod);
create index pro_promarcascod  on pro (promarcascod);
