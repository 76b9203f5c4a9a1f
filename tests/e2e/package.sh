#!/usr/bin/env bash
# The Debian package: package.sh BUILD_DIR. Packs the build with CPack, checks the package's
# name, version and dependencies, unpacks it into a scratch root with dpkg-deb -x and runs a
# program and an `orvan build` from there (the build skipped, exit code 77, without fpc).
set -u
source "$(dirname "${BASH_SOURCE[0]}")/../script_prelude.sh"
usage_on_help "package.sh BUILD_DIR  (the Debian package, unpacked and used)" "$@"
build=$(realpath "$1")
for tool in cpack dpkg-deb; do
    command -v $tool >/dev/null || skip "$tool is not installed"
done
enter_work_folder
export ORVAN_DISPLAY=stream
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/pack" >cpack.txt 2>&1 || fail "cpack: $(cat cpack.txt)"
deb=$(ls pack/*.deb 2>/dev/null | head -1)
[[ -n $deb ]] || fail "no package made: $(cat cpack.txt)"
[[ $(dpkg-deb -f "$deb" Package) == orvan ]] || fail "package name: $(dpkg-deb -f "$deb" Package)"
[[ -n $(dpkg-deb -f "$deb" Version) ]] || fail "no version"
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libc6 libstdc++6 libsdl2-2.0-0 libncursesw6 libpng16-16; do
    grep -q "$needed" <<<"$depends" || fail "no dependency on $needed: $depends"
done

dpkg-deb -x "$deb" root || fail "dpkg-deb -x"
orvan=$(find root -path '*/bin/orvan' -type f | head -1)
[[ -n $orvan ]] || fail "no bin/orvan in the package: $(dpkg-deb -c "$deb" | head)"
printf 'print "from the package"\r\nprint 6 * 7\r\n' >hello.bas
expected=$'from the package \n     42 '
[[ $("$orvan" run hello.bas) == "$expected" ]] || fail "run: $("$orvan" run hello.bas 2>&1 | head -3)"
command -v fpc >/dev/null || skip "Free Pascal (fpc) is not installed"
"$orvan" build hello.bas >build.txt 2>&1 || fail "build: $(cat build.txt)"
[[ $(./hello) == "$expected" ]] || fail "built program: $(./hello 2>&1 | head -3)"
exit $status
