# Shared by the README's commands: root checks, package installation, the build.
# shellcheck shell=bash

TREVALIS_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
TREVALIS_BUILD=${TREVALIS_BUILD:-$TREVALIS_ROOT/build}
# The tests' and fuzz targets' build (clang, sanitizers), apart so neither build rebuilds the other.
TREVALIS_SANITIZE_BUILD=${TREVALIS_SANITIZE_BUILD:-$TREVALIS_ROOT/build-san}

# Runs a command as root: directly when we are root, through sudo otherwise.
as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  else
    sudo "$@"
  fi
}

# Installs the Debian packages that are not there yet; the package lists are refreshed once,
# and only when something is missing.
install_packages() {
  local missing=()
  local package
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
      missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  as_root apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    "${missing[@]}"
}

# What building and testing need.
# libxlsxwriter writes the viewer's workbooks, minizip its Word documents' packages and cairo its
# PDFs; the tests read the workbooks back with python3's zipfile, the documents with python3-docx
# and unzip, and the PDFs with poppler-utils (pdftotext, pdfinfo, pdffonts, pdftoppm) and qpdf;
# LibreOffice's headless Calc (libreoffice-calc-nogui) prints the workbooks to PDF.
# The end-to-end test types into the program on a virtual display with xdotool; the start-up
# benchmark watches its window appear there through libxcb. A test silences one database session's network with iptables. Tests
# and a benchmark put Debian's pgbouncer in front of the throwaway cluster. The Debian
# package's dependencies are computed by dpkg-shlibdeps (dpkg-dev), which CPack reaches through
# `file`.
BUILD_PACKAGES=(g++ clang libclang-rt-14-dev cmake ninja-build pkg-config qt6-base-dev libpq-dev
  libgtest-dev libxlsxwriter-dev libminizip-dev libcairo2-dev python3 python3-openpyxl
  python3-docx unzip libbenchmark-dev postgresql-15 postgresql-client-15 postgresql-common fonts-dejavu-core
  poppler-utils qpdf libreoffice-calc-nogui xvfb xauth xdotool libxcb1-dev iptables dpkg-dev file
  pgbouncer)

# Configures and builds a build folder: build_project FOLDER [CMAKE_OPTION...]
build_project() {
  local folder=$1
  shift
  cmake -S "$TREVALIS_ROOT" -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$folder"
}

# The build the tests and the fuzz targets run from: clang, AddressSanitizer and
# UndefinedBehaviorSanitizer, the fuzz targets.
build_sanitized() {
  build_project "$TREVALIS_SANITIZE_BUILD" -DCMAKE_CXX_COMPILER=clang++ -DTREVALIS_SANITIZE=ON
}

# A password for a throwaway role: never built in, never shown.
random_password() {
  od -An -N18 -tx1 /dev/urandom | tr -d ' \n'
}
