#!/usr/bin/env bash
# Runs Debian's pgbouncer in front of a PostgreSQL server, in the foreground: it takes this
# script's process, so whoever started the script owns the pooler and ends it with SIGTERM.
#
#   scripts/pgbouncer.sh FOLDER PORT MODE [SETTING...]
#
# Every database of the server at PGHOST:PGPORT, on 127.0.0.1:PORT (its Unix socket in FOLDER),
# pool mode MODE, pgbouncer's defaults otherwise but for each SETTING, one more line of its
# [pgbouncer] section ("default_pool_size = 10"). It authenticates as the server does (SCRAM),
# with the passwords of PGUSER (PGPASSWORD) and of the demo's read-only login
# (TREVALIS_DEMO_USER, TREVALIS_DEMO_PASSWORD) in its auth file; its files go to FOLDER, its log
# to standard error. Started as root, pgbouncer (which will not run as root) runs as the owner of
# the server's data directory, which PGUSER must be allowed to show.
set -euo pipefail

[ $# -ge 3 ] || { echo "usage: $0 FOLDER PORT MODE [SETTING...]" >&2; exit 2; }
folder=$1 port=$2 mode=$3
shift 3

# A line of the auth file: the login and its password, each quoted, a quote inside doubled.
user_line() {
  local quote='"'
  printf '"%s" "%s"\n' "${1//$quote/$quote$quote}" "${2//$quote/$quote$quote}"
}

users=$folder/usuarios.txt
{
  user_line "${PGUSER:-$(id -un)}" "${PGPASSWORD:-}"
  user_line "${TREVALIS_DEMO_USER:-trevalis_leitura}" "${TREVALIS_DEMO_PASSWORD:-}"
} >"$users"
config=$folder/pgbouncer.ini
{
  echo "[databases]"
  echo "* = host=${PGHOST:-localhost} port=${PGPORT:-5432}"
  echo "[pgbouncer]"
  echo "listen_addr = 127.0.0.1"
  echo "listen_port = $port"
  echo "unix_socket_dir = $folder"
  echo "auth_type = scram-sha-256"
  echo "auth_file = $users"
  echo "pool_mode = $mode"
  if [ "$(id -u)" = 0 ]; then
    owner=$(stat -c %U "$(psql -qAtX -d postgres -c 'show data_directory')")
    echo "user = $owner"
    chown "$owner" "$folder" "$users"
  fi
  for setting in "$@"; do echo "$setting"; done
} >"$config"
exec /usr/sbin/pgbouncer "$config"
