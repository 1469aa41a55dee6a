#!/usr/bin/env bash
# Creates the Trevalis demo database and its read-only login role.
#
#   demo/load.sh [--products N] [--parties N] [--movements N] DBNAME
#
# Connects through the usual libpq environment (PGHOST, PGPORT, PGUSER, ...)
# as a role that may create databases and roles. DBNAME is dropped and
# re-created. The read-only role is TREVALIS_DEMO_USER (default
# trevalis_leitura) with password TREVALIS_DEMO_PASSWORD (required); the
# password reaches psql only through the environment (\getenv), never a
# command line.
set -euo pipefail

usage() {
    echo "usage: $0 [--products N] [--parties N] [--movements N] DBNAME" >&2
    exit 2
}

die() {
    echo "load.sh: $*" >&2
    exit 1
}

products=2000
parties=300
movements=20000
dbname=

while (($#)); do
    case $1 in
        --products)    (($# >= 2)) || usage; products=$2; shift 2 ;;
        --products=*)  products=${1#*=}; shift ;;
        --parties)     (($# >= 2)) || usage; parties=$2; shift 2 ;;
        --parties=*)   parties=${1#*=}; shift ;;
        --movements)   (($# >= 2)) || usage; movements=$2; shift 2 ;;
        --movements=*) movements=${1#*=}; shift ;;
        -h|--help)     usage ;;
        -*)            echo "load.sh: unknown option $1" >&2; usage ;;
        *)             [[ -z $dbname ]] || usage; dbname=$1; shift ;;
    esac
done
[[ -n $dbname ]] || usage
case $dbname in
    postgres|template0|template1) die "refusing to drop the system database $dbname" ;;
esac

for v in products parties movements; do
    [[ ${!v} =~ ^[1-9][0-9]{0,8}$ ]] || die "--$v must be a positive integer, got '${!v}'"
done
((parties >= 10)) || die "--parties must be at least 10 (4 group companies plus suppliers and people)"

[[ -n ${TREVALIS_DEMO_PASSWORD:-} ]] ||
    die "TREVALIS_DEMO_PASSWORD is not set: export the password for the read-only role first"
export TREVALIS_DEMO_USER=${TREVALIS_DEMO_USER:-trevalis_leitura}

psql_major=$(psql --version | sed -E 's/^[^0-9]*([0-9]+).*/\1/')
((psql_major >= 15)) || die "psql 15 or newer is needed (found $(psql --version))"

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
export PGCLIENTENCODING=UTF8
export PGOPTIONS="${PGOPTIONS:+$PGOPTIONS }-c client_min_messages=warning"

run_psql() {
    psql -X -q -v ON_ERROR_STOP=1 "$@"
}

step() { echo "load.sh: [$((SECONDS - start)) s] $*"; }

start=$SECONDS
step "creating database $dbname and role $TREVALIS_DEMO_USER"
run_psql -d postgres -v db="$dbname" <<'SQL'
drop database if exists :"db" with (force);
create database :"db" encoding 'UTF8' template template0;

\getenv demo_user TREVALIS_DEMO_USER
\getenv demo_password TREVALIS_DEMO_PASSWORD
select not exists (select from pg_roles where rolname = :'demo_user') as create_role \gset
\if :create_role
create role :"demo_user" login;
\endif
-- Keep the password out of the server log where this session may say so.
select current_setting('is_superuser') = 'on' as superuser \gset
\if :superuser
set log_statement = 'none';
set log_min_duration_statement = -1;
\endif
alter role :"demo_user" with login nosuperuser nocreatedb nocreaterole noreplication
    nobypassrls password :'demo_password';
SQL

step "loading schema"
run_psql -d "$dbname" -f "$here/schema.sql"

step "generating data (products=$products parties=$parties movements=$movements)"
run_psql -d "$dbname" -v products="$products" -v parties="$parties" \
    -v movements="$movements" -f "$here/generate.sql"

step "granting read-only access"
run_psql -d "$dbname" <<'SQL'
\getenv demo_user TREVALIS_DEMO_USER
select current_database() as db \gset
revoke create on schema public from public;
grant connect on database :"db" to :"demo_user";
grant usage on schema public to :"demo_user";
grant select on all tables in schema public to :"demo_user";
-- A read-only transaction may still create large objects: no role of a reporting database needs to.
revoke execute on function lo_creat(integer), lo_create(oid), lo_from_bytea(oid, bytea),
    lo_put(oid, bigint, bytea), lo_unlink(oid), lo_truncate(integer, integer),
    lo_truncate64(integer, bigint), lowrite(integer, bytea) from public;
SQL

step "vacuum analyze"
run_psql -d "$dbname" -c 'vacuum (analyze)'

step "database $dbname ready"
