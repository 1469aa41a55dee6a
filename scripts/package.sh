#!/usr/bin/env bash
# Makes the Debian package from nothing: installs what is missing, builds the program and the
# viewer in release mode (build-package/, g++, no tests), has CPack write
# trevalis_<version>_amd64.deb there, and prints its path.
set -euo pipefail
source "$(dirname "$0")/common.sh"

PACKAGE_BUILD=${TREVALIS_PACKAGE_BUILD:-$TREVALIS_ROOT/build-package}
install_packages "${BUILD_PACKAGES[@]}"
# Built with the hardening flags Debian builds its own packages with.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
build_project "$PACKAGE_BUILD" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=g++ \
  -DBUILD_TESTING=OFF \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)"
rm -f "$PACKAGE_BUILD"/trevalis_*.deb
cpack --config "$PACKAGE_BUILD/CPackConfig.cmake" -B "$PACKAGE_BUILD" >&2
ls "$PACKAGE_BUILD"/trevalis_*_amd64.deb
