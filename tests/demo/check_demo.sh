#!/usr/bin/env bash
# Checks a database loaded by demo/load.sh: the program's lookup queries,
# the shape of the data and the read-only role's privileges.
#
# Runs with the PG* environment of the server (PGDATABASE = the demo
# database) and TREVALIS_DEMO_USER / TREVALIS_DEMO_PASSWORD for the
# read-only role. Lookups run as that role, as the program does.
set -uo pipefail

ro_user=${TREVALIS_DEMO_USER:-trevalis_leitura}
if [[ -z ${TREVALIS_DEMO_PASSWORD:-} ]]; then
    echo "check_demo.sh: TREVALIS_DEMO_PASSWORD is not set" >&2
    exit 2
fi
export PGCLIENTENCODING=UTF8

passed=0
failed=0
pass() { passed=$((passed + 1)); }
fail() { failed=$((failed + 1)); printf 'FAIL %s\n' "$*"; }
trim() { local s=$1; s=${s#"${s%%[![:space:]]*}"}; printf '%s' "${s%"${s##*[![:space:]]}"}"; }

# SQL from stdin, unaligned rows; extra arguments go to psql (e.g. -v p=...).
as_admin() { psql -X -q -A -t -F '|' -v ON_ERROR_STOP=1 "$@"; }
as_reader() {
    PGUSER=$ro_user PGPASSWORD=$TREVALIS_DEMO_PASSWORD \
        psql -X -q -A -t -F '|' -v ON_ERROR_STOP=1 "$@"
}

if ! out=$(as_reader <<<'select current_user' 2>&1); then
    echo "FAIL read-only role $ro_user cannot connect: $out"
    echo "0 passed, 1 failed"
    exit 1
fi

# Values that depend on the data rather than on fixed codes.
declare -A val
val[missing]=999999999
val[nonsupplier]=$(as_admin <<<'select min(parcod) from par where parcod not in (select forparcod from forn)')
val[unusedfam]=$(as_admin <<<'select min(famcod) from fam where famcod not in (select profamcod from pro where profamcod is not null)')
val[usedfams]=$(as_admin <<<'select count(distinct profamcod) from pro')
val[today]=$(as_admin <<<'select current_date')

# The program's lookup queries (:0 is its parameter marker), each run with
# the parameter bound to a psql variable. Columns: label | parameter
# (@name = value above) | expected row count (some, none, =N, >=N) | SQL.
lookups=$(cat <<'EOF'
emp by code            | 1                | =1   | select pardes as Descrição from emp join par on parcod = empparcod where parcod =:0
emp by code, missing   | @missing         | none | select pardes as Descrição from emp join par on parcod = empparcod where parcod =:0
emp by code, supplier  | @nonsupplier     | none | select pardes as Descrição from emp join par on parcod = empparcod where parcod =:0
emp by name, all       | %                | >=3  | select parcod as Código, pardes as Descrição from emp join par on parcod = empparcod where cast(pardes as varchar(254)) like :0 order by translate(upper(normalize(cast(pardes as varchar(254)), NFC)), 'ÁÀÂÃÄÉÈÊËÍÌÎÏÓÒÔÕÖÚÙÛÜÇÑáàâãäéèêëíìîïóòôõöúùûüçñ', 'AAAAAEEEEIIIIOOOOOUUUUCNAAAAAEEEEIIIIOOOOOUUUUCN'), pardes
emp by name, accented  | %Ipê%            | >=3  | select parcod as Código, pardes as Descrição from emp join par on parcod = empparcod where cast(pardes as varchar(254)) like :0 order by translate(upper(normalize(cast(pardes as varchar(254)), NFC)), 'ÁÀÂÃÄÉÈÊËÍÌÎÏÓÒÔÕÖÚÙÛÜÇÑáàâãäéèêëíìîïóòôõöúùûüçñ', 'AAAAAEEEEIIIIOOOOOUUUUCNAAAAAEEEEIIIIOOOOOUUUUCN'), pardes
emp by name, no match  | Nenhuma%         | none | select parcod as Código, pardes as Descrição from emp join par on parcod = empparcod where cast(pardes as varchar(254)) like :0 order by translate(upper(normalize(cast(pardes as varchar(254)), NFC)), 'ÁÀÂÃÄÉÈÊËÍÌÎÏÓÒÔÕÖÚÙÛÜÇÑáàâãäéèêëíìîïóòôõöúùûüçñ', 'AAAAAEEEEIIIIOOOOOUUUUCNAAAAAEEEEIIIIOOOOOUUUUCN'), pardes
forn by code           | 1                | =1   | Select pardes from par join forn on parcod = :0 and parcod = forparcod Order By pardes
forn by code, missing  | @missing         | none | Select pardes from par join forn on parcod = :0 and parcod = forparcod Order By pardes
forn by code, customer | @nonsupplier     | none | Select pardes from par join forn on parcod = :0 and parcod = forparcod Order By pardes
forn by name, all      | %                | >=10 | Select parcod,pardes as Descrição, parfan as Fantasia, parcnpjcpf as CNPJ, parierg as IE, mundes as Município, munufsigla as UF from par join forn on pardes like :0 and parcod = forparcod join mun on parmuncod=muncod Order By translate(upper(normalize(cast(pardes as varchar(254)), NFC)), 'ÁÀÂÃÄÉÈÊËÍÌÎÏÓÒÔÕÖÚÙÛÜÇÑáàâãäéèêëíìîïóòôõöúùûüçñ', 'AAAAAEEEEIIIIOOOOOUUUUCNAAAAAEEEEIIIIOOOOOUUUUCN'), pardes
forn by name, accented | %Açaí%           | some | Select parcod,pardes as Descrição, parfan as Fantasia, parcnpjcpf as CNPJ, parierg as IE, mundes as Município, munufsigla as UF from par join forn on pardes like :0 and parcod = forparcod join mun on parmuncod=muncod Order By translate(upper(normalize(cast(pardes as varchar(254)), NFC)), 'ÁÀÂÃÄÉÈÊËÍÌÎÏÓÒÔÕÖÚÙÛÜÇÑáàâãäéèêëíìîïóòôõöúùûüçñ', 'AAAAAEEEEIIIIOOOOOUUUUCNAAAAAEEEEIIIIOOOOOUUUUCN'), pardes
depp by code           | 1                | =1   | select deppdes from depp where deppcod=:0 order by deppdes
depp by code 5         | 5                | =1   | select deppdes from depp where deppcod=:0 order by deppdes
depp by code, missing  | @missing         | none | select deppdes from depp where deppcod=:0 order by deppdes
depp by name, all      | %                | >=7  | select deppcod as Codigo,deppdes as Descrição from depp where deppdes like :0 order by translate(upper(normalize(cast(deppdes as varchar(254)), NFC)), 'ÁÀÂÃÄÉÈÊËÍÌÎÏÓÒÔÕÖÚÙÛÜÇÑáàâãäéèêëíìîïóòôõöúùûüçñ', 'AAAAAEEEEIIIIOOOOOUUUUCNAAAAAEEEEIIIIOOOOOUUUUCN'), deppdes
depp by name, accented | Hortifrú%        | =1   | select deppcod as Codigo,deppdes as Descrição from depp where deppdes like :0 order by translate(upper(normalize(cast(deppdes as varchar(254)), NFC)), 'ÁÀÂÃÄÉÈÊËÍÌÎÏÓÒÔÕÖÚÙÛÜÇÑáàâãäéèêëíìîïóòôõöúùûüçñ', 'AAAAAEEEEIIIIOOOOOUUUUCNAAAAAEEEEIIIIOOOOOUUUUCN'), deppdes
marcas by code         | 1                | =1   | select marcasdes as Descrição from marcas where marcascod =:0
marcas by code, missing| @missing         | none | select marcasdes as Descrição from marcas where marcascod =:0
marcas by name, all    | %                | >=10 | select marcascod as Código, marcasdes as Descrição from marcas where cast(marcasdes as varchar(254)) like :0 order by translate(upper(normalize(cast(marcasdes as varchar(254)), NFC)), 'ÁÀÂÃÄÉÈÊËÍÌÎÏÓÒÔÕÖÚÙÛÜÇÑáàâãäéèêëíìîïóòôõöúùûüçñ', 'AAAAAEEEEIIIIOOOOOUUUUCNAAAAAEEEEIIIIOOOOOUUUUCN'), marcasdes
marcas by name, accent | Três%            | some | select marcascod as Código, marcasdes as Descrição from marcas where cast(marcasdes as varchar(254)) like :0 order by translate(upper(normalize(cast(marcasdes as varchar(254)), NFC)), 'ÁÀÂÃÄÉÈÊËÍÌÎÏÓÒÔÕÖÚÙÛÜÇÑáàâãäéèêëíìîïóòôõöúùûüçñ', 'AAAAAEEEEIIIIOOOOOUUUUCNAAAAAEEEEIIIIOOOOOUUUUCN'), marcasdes
fam by code            | 1                | =1   | select distinct famdes as Descrição from fam      join pro on famcod = profamcod where famcod =:0
fam by code, unused    | @unusedfam       | none | select distinct famdes as Descrição from fam      join pro on famcod = profamcod where famcod =:0
fam by code, missing   | @missing         | none | select distinct famdes as Descrição from fam      join pro on famcod = profamcod where famcod =:0
fam by name, all       | %                | =@usedfams | select famcod as CodFam,famdes as Descrição from fam      join pro on famcod = profamcod where cast(famdes as varchar(40)) like :0 group by famcod, famdes order by translate(upper(normalize(cast(famdes as varchar(254)), NFC)), 'ÁÀÂÃÄÉÈÊËÍÌÎÏÓÒÔÕÖÚÙÛÜÇÑáàâãäéèêëíìîïóòôõöúùûüçñ', 'AAAAAEEEEIIIIOOOOOUUUUCNAAAAAEEEEIIIIOOOOOUUUUCN'), famdes
secp of depp 5         | %                | >=2  | select secpcod as Codigo, secpdes as Descrição from secp where secpdes like :0 and cast(secpdeppcod as varchar) = '5' order by translate(upper(normalize(cast(secpdes as varchar(254)), NFC)), 'ÁÀÂÃÄÉÈÊËÍÌÎÏÓÒÔÕÖÚÙÛÜÇÑáàâãäéèêëíìîïóòôõöúùûüçñ', 'AAAAAEEEEIIIIOOOOOUUUUCNAAAAAEEEEIIIIOOOOOUUUUCN'), secpdes
layouts of ESTOQUE     | ESTOQUE          | >=2  | select gerimpr.*,opgerimprsigla from gerimpr join operacaogerimpr on gerimpropgerimprcodigo=opgerimprcodigo where opgerimprsigla=:0
layouts, no operation  | INEXISTENTE      | none | select gerimpr.*,opgerimprsigla from gerimpr join operacaogerimpr on gerimpropgerimprcodigo=opgerimprcodigo where opgerimprsigla=:0
stock today            | @today           | >=100 | select movestprocod, movestempparcod, sum(movestqtd) from movest where movestdata <= cast(:0 as date) group by movestprocod, movestempparcod
stock before movements | 2000-01-01       | none | select movestprocod, movestempparcod, sum(movestqtd) from movest where movestdata <= cast(:0 as date) group by movestprocod, movestempparcod
stock of product 1     | 1                | some | select movestempparcod, sum(movestqtd) from movest where movestprocod = :0 and movestdata <= current_date group by movestempparcod
EOF
)

bind=":'p'"
while IFS='|' read -r label param expect sql; do
    label=$(trim "$label"); param=$(trim "$param"); expect=$(trim "$expect")
    [[ $param == @* ]] && param=${val[${param#@}]}
    [[ $expect == *@* ]] && expect=${expect%%@*}${val[${expect#*@}]}
    if ! out=$(as_reader -v p="$param" <<<"${sql//:0/$bind}" 2>&1); then
        fail "$label: query failed: $out"
        continue
    fi
    rows=$(grep -c . <<<"$out")
    case $expect in
        some)  good=$((rows > 0)) ;;
        none)  good=$((rows == 0)) ;;
        =*)    good=$((rows == ${expect#=})) ;;
        '>='*) good=$((rows >= ${expect#>=})) ;;
        *)     good=0 ;;
    esac
    if ((good)); then
        pass
    else
        fail "$label (parameter '$param'): expected $expect rows, got $rows"
    fi
done <<<"$lookups"

# Properties of the data the program relies on; each query returns t or f.
facts=$(cat <<'EOF'
3 to 5 group companies      | select count(*) between 3 and 5 from emp
product hierarchy agrees    | select not exists (select from pro join scat on scatcod = proscatcod join cat on catcod = scatcatcod join secp on secpcod = catsecpcod where procatcod <> catcod or prosecpcod <> secpcod or prodeppcod <> secpdeppcod)
products without family     | select exists (select from pro where profamcod is null)
cnpj/cpf shaped             | select bool_and(parcnpjcpf ~ '^(\d\d\.\d{3}\.\d{3}/\d{4}-\d\d|\d{3}\.\d{3}\.\d{3}-\d\d)$') from par
accented names              | select exists (select from par join forn on forparcod = parcod where pardes ~ '[áâãçéêíóôõú]') and exists (select from pro where prodes ~ '[ÁÂÃÇÉÊÍÓÔÕÚ]')
movements in last 2 years   | select min(movestdata) >= current_date - 740 and max(movestdata) <= current_date from movest
stock ends zero somewhere   | select exists (select from movest group by movestprocod, movestempparcod having sum(movestqtd) = 0)
stock ends negative somewhere | select exists (select from movest group by movestprocod, movestempparcod having sum(movestqtd) < 0)
2 to 4 layouts per operation | select bool_and(n between 2 and 4) from (select count(gerimprcodigo) n from operacaogerimpr left join gerimpr on gerimpropgerimprcodigo = opgerimprcodigo group by opgerimprcodigo) t
an operation without default | select exists (select from operacaogerimpr o where not exists (select from gerimpr where gerimpropgerimprcodigo = opgerimprcodigo and gerimprpadrao = 'S'))
a layout not for the viewer | select exists (select from gerimpr where gerimprtipo <> 'J')
EOF
)

while IFS='|' read -r label sql; do
    label=$(trim "$label")
    if ! out=$(as_reader <<<"$sql" 2>&1); then
        fail "$label: query failed: $out"
    elif [[ $out == t ]]; then
        pass
    else
        fail "$label: got '$out'"
    fi
done <<<"$facts"

# Code 1 exists in every table (the program's tests look codes up by it).
for tc in mun:muncod par:parcod emp:empparcod forn:forparcod depp:deppcod secp:secpcod \
          cat:catcod scat:scatcod marcas:marcascod fam:famcod pro:procod movest:movestcod \
          operacaogerimpr:opgerimprcodigo gerimpr:gerimprcodigo; do
    out=$(as_reader <<<"select count(*) from ${tc%%:*} where ${tc#*:} = 1" 2>&1)
    if [[ $out == 1 ]]; then pass; else fail "code 1 missing in ${tc%%:*}: $out"; fi
done

# The read-only role: what it may and may not do. Column: expect (ok or
# denied) | statement.
privileges=$(cat <<'EOF'
ok     | select count(*) from pro
ok     | create temp table t_scratch (n int); insert into t_scratch values (1); drop table t_scratch
denied | insert into marcas (marcascod, marcasdes) values (999999999, 'TESTE')
denied | update marcas set marcasdes = marcasdes where marcascod = 1
denied | delete from movest where movestcod = 1
denied | create table public.t_scratch (n int)
denied | begin read only; select lo_from_bytea(0, 'x'); commit
denied | begin read only; select lo_create(0); commit
EOF
)

while IFS='|' read -r expect sql; do
    expect=$(trim "$expect"); sql=$(trim "$sql")
    out=$(as_reader <<<"$sql" 2>&1)
    rc=$?
    if [[ $expect == ok ]]; then
        if ((rc == 0)); then pass; else fail "read-only role cannot run: $sql: $out"; fi
    elif ((rc != 0)) && [[ $out == *"permission denied"* ]]; then
        pass
    else
        fail "read-only role was not refused: $sql: ${out:-(succeeded)}"
    fi
done <<<"$privileges"

out=$(as_admin -v u="$ro_user" <<'SQL'
select r.rolcanlogin and not (r.rolsuper or r.rolcreatedb or r.rolcreaterole or r.rolbypassrls)
       and not exists (select from pg_class c where c.relowner = r.oid)
from pg_roles r where r.rolname = :'u'
SQL
)
if [[ $out == t ]]; then
    pass
else
    fail "read-only role $ro_user must log in, own nothing and hold no create/superuser rights (got '$out')"
fi

echo "$passed passed, $failed failed"
((failed == 0))
