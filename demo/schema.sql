-- Trevalis demo database: tables and primary keys.
--
-- Foreign keys and the secondary indexes are created at the end of
-- generate.sql, after the bulk load, because building them once over the
-- loaded rows is much faster than maintaining them row by row.

set client_encoding = 'UTF8';
set client_min_messages = warning;

-- Trigram indexes (generate.sql) serve the search window's LIKE '%...%'.
create extension if not exists pg_trgm;

-- Municipality
create table mun (
    muncod      integer     primary key,
    mundes      varchar(60) not null,
    munufsigla  char(2)     not null check (munufsigla in (
        'AC','AL','AM','AP','BA','CE','DF','ES','GO','MA','MG','MS','MT','PA',
        'PB','PE','PI','PR','RJ','RN','RO','RR','RS','SC','SE','SP','TO'))
);

-- Party: group companies, suppliers, customers, people
create table par (
    parcod      integer     primary key,
    pardes      varchar(60) not null,   -- corporate or personal name
    parfan      varchar(60),            -- trade name
    parcnpjcpf  varchar(18),            -- 00.000.000/0000-00 or 000.000.000-00
    parierg     varchar(20),            -- state registration (IE) or RG
    parmuncod   integer     not null    -- -> mun
);

-- Party that is a company of the group
create table emp (
    empparcod   integer     primary key -- -> par
);

-- Party that is a supplier
create table forn (
    forparcod   integer     primary key -- -> par
);

-- Product hierarchy: department > section > category > subcategory
create table depp (
    deppcod     integer     primary key,
    deppdes     varchar(40) not null
);

create table secp (
    secpcod     integer     primary key,
    secpdes     varchar(40) not null,
    secpdeppcod integer     not null    -- -> depp
);

create table cat (
    catcod      integer     primary key,
    catdes      varchar(40) not null,
    catsecpcod  integer     not null    -- -> secp
);

create table scat (
    scatcod     integer     primary key,
    scatdes     varchar(40) not null,
    scatcatcod  integer     not null    -- -> cat
);

-- Brand
create table marcas (
    marcascod   integer     primary key,
    marcasdes   varchar(40) not null
);

-- Product family (one product line in its sizes and flavours)
create table fam (
    famcod      integer     primary key,
    famdes      varchar(40) not null
);

-- Product. Department, section, category and subcategory always belong to
-- one branch of the hierarchy; the family is optional.
create table pro (
    procod       integer     primary key,
    prodes       varchar(60) not null,
    profamcod    integer,               -- -> fam
    proforparcod integer     not null,  -- -> forn
    prodeppcod   integer     not null,  -- -> depp
    prosecpcod   integer     not null,  -- -> secp
    procatcod    integer     not null,  -- -> cat
    proscatcod   integer     not null,  -- -> scat
    promarcascod integer     not null   -- -> marcas
);

-- Stock movement: entries are positive, exits negative. The stock of a
-- product at a company on a day is the sum of its movements up to that day.
create table movest (
    movestcod       bigint        primary key,
    movestprocod    integer       not null, -- -> pro
    movestempparcod integer       not null, -- -> emp
    movestdata      date          not null,
    movestqtd       numeric(15,3) not null
);

-- Print operation (ROMANEIO, PEDIDO, NOTAFISCAL, ESTOQUE, ...)
create table operacaogerimpr (
    opgerimprcodigo integer      primary key,
    opgerimprsigla  varchar(120) not null unique
);

-- Print layout of an operation. Type 'J' is a report for the external
-- viewer; other types are layouts the caller prints itself. 'S' in
-- gerimprpadrao marks the operation's default layout.
create table gerimpr (
    gerimprcodigo          integer      primary key,
    gerimpropgerimprcodigo integer      not null, -- -> operacaogerimpr
    gerimprrelatorio       varchar(120) not null,
    gerimprarquivo         varchar(120) not null,
    gerimprtipo            char(1)      not null,
    gerimprpadrao          char(1)      not null default 'N'
                                        check (gerimprpadrao in ('S', 'N'))
);

-- At most one default layout per operation
create unique index gerimpr_um_padrao on gerimpr (gerimpropgerimprcodigo)
    where gerimprpadrao = 'S';
