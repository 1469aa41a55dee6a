#!/usr/bin/env bash
# The Debian package as a site receives it: made by CPack from this build tree, its file list and
# control fields read back with dpkg-deb, then unpacked into a scratch root (in a folder whose name
# has a blank and accents) where the package's own programs run, the viewer on the demo database
# writing a workbook that python3 reads back. A file left out of the package, or a path that only
# works in the build tree, fails here.
#
#   check_package.sh CPACK BUILD_DIR SOURCE_DIR VERSION
#
# Needs the PG* environment of the test cluster and the demo login (scripts/with-demo-db.sh).
# Exits 77 (skipped) where dpkg-deb is missing.
set -euo pipefail
cpack=$1 build=$2 source=$3 version=$4

if ! command -v dpkg-deb >/dev/null; then
  echo "Skipped: dpkg-deb is not installed, so no Debian package can be made or read here."
  exit 77
fi
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
"$cpack" --config "$build/CPackConfig.cmake" -B "$scratch/pacote" >"$scratch/cpack.log" ||
  fail "cpack: $(cat "$scratch/cpack.log")"
deb=$scratch/pacote/trevalis_${version}_amd64.deb
[ -f "$deb" ] || fail "no $deb: $(ls "$scratch/pacote")"

# Every path in the package, directories included, nothing more.
pasta=/opt/trevalis
definicoes=()
for definicao in "$source"/relatorios/*.json; do
  definicoes+=("$pasta/relatorios/$(basename "$definicao")")
done
p=.$pasta
esperados=$(printf '%s\n' ./opt/ "$p/" "$p/COPYRIGHT" "$p/README.md" "$p/relatorios/" \
  "${definicoes[@]/#/.}" "$p/trevalis" "$p/trevalis-visualizador" ./usr/ ./usr/bin/ \
  "./usr/bin/trevalis -> $pasta/trevalis" \
  "./usr/bin/trevalis-visualizador -> $pasta/trevalis-visualizador" ./usr/share/ \
  ./usr/share/doc/ ./usr/share/doc/trevalis/ ./usr/share/doc/trevalis/copyright \
  ./usr/share/man/ ./usr/share/man/man1/ ./usr/share/man/man1/trevalis-visualizador.1.gz \
  ./usr/share/man/man1/trevalis.1.gz | LC_ALL=C sort)
conteudo=$(dpkg-deb -c "$deb" | sed -E 's/^([^ ]+ +){5}//' | LC_ALL=C sort)
[ "$conteudo" = "$esperados" ] ||
  fail "file list differs:"$'\n'"$(diff <(echo "$esperados") <(echo "$conteudo"))"

campo() { dpkg-deb -f "$deb" "$1"; }
[ "$(campo Package)" = trevalis ] || fail "Package: $(campo Package)"
[ "$(campo Version)" = "$version" ] || fail "Version: $(campo Version)"
[ "$(campo Architecture)" = amd64 ] || fail "Architecture: $(campo Architecture)"
[[ $(campo Maintainer) =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] || fail "Maintainer: $(campo Maintainer)"
# Computed from the binaries: the libraries they link.
for biblioteca in libqt6widgets6 libqt6printsupport6 libpq5 libxlsxwriter; do
  [[ $(campo Depends) == *"$biblioteca"* ]] || fail "Depends lacks $biblioteca: $(campo Depends)"
done
[[ $(campo Description) == *"Português:"* ]] || fail "Description: $(campo Description)"
# Every file format the viewer writes, in both languages.
for formato in PDF XLSX DOCX CSV TXT HTML; do
  [[ $(campo Description) == *"$formato"*"Português:"*"$formato"* ]] ||
    fail "Description lacks $formato: $(campo Description)"
done
dpkg-deb -e "$deb" "$scratch/controle"
[ "$(cat "$scratch/controle/conffiles")" = "$(printf '%s\n' "${definicoes[@]}")" ] ||
  fail "conffiles: $(cat "$scratch/controle/conffiles")"

raiz="$scratch/raiz de instalação"
dpkg-deb -x "$deb" "$raiz"
for pagina in trevalis trevalis-visualizador; do
  gzip -dc "$raiz/usr/share/man/man1/$pagina.1.gz" | grep -q "^\.TH .* \"trevalis $version\"" ||
    fail "manual page $pagina(1) lacks its title line"
done
for programa in trevalis trevalis-visualizador; do
  saida=$("$raiz$pasta/$programa" --version) || fail "$programa --version failed"
  [ "$saida" = "$programa $version" ] || fail "$programa --version printed: $saida"
done

# The viewer as trevalis starts it: no screen, the session in the environment, the report
# definition beside the executable; the workbook goes to the documents folder of a scratch home
# with accents in its name, and no locale is set, as on a minimal system.
casa="$scratch/casa çã"
mkdir -p "$casa"
sem_locale=(-u LANG -u LANGUAGE)
for variavel in $(compgen -e | grep '^LC_'); do sem_locale+=(-u "$variavel"); done
caminho=$(env "${sem_locale[@]}" -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
  -u XDG_CONFIG_HOME HOME="$casa" \
  PGUSER="$TREVALIS_DEMO_USER" PGPASSWORD="$TREVALIS_DEMO_PASSWORD" \
  "$raiz$pasta/trevalis-visualizador" Zelmora "$raiz$pasta/relatorios/zl_trevalis_novo" XLS N \
  "P_DTDE=$(date +%F)" P_USU=1) || fail "the unpacked viewer failed"
[[ $caminho == "$casa/Documents/Trevalis/zl_trevalis_novo-"*.xlsx ]] || fail "workbook at $caminho"
celulas=$(python3 "$source/tests/support/ler_xlsx.py" "$caminho") || fail "unreadable $caminho"
for celula in $'A1\ts\tPosição de Estoque' $'A18\ts\tCódigo' $'\ts\tTotal geral'; do
  [[ $celulas == *"$celula"* ]] || fail "the workbook lacks '$celula':"$'\n'"$celulas"
done
echo "trevalis_${version}_amd64.deb: file list, control fields, conffiles, manual pages, both" \
  "programs' versions and the viewer's workbook as unpacked"
