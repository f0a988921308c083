#!/usr/bin/env bash
# The Windows installer under Wine, in a Wine prefix of its own: a silent install (twice, as an
# update over read-only demo files) puts the programs, the read-only demo data, the guide, the
# Start-menu entries and the Add/Remove Programs key in place; the silent uninstall takes them
# all away again.
#   installer.sh WINDOWS_BUILD SOURCE_DIR
set -euo pipefail
build=$(realpath "$1") source=$(realpath "$2")
work=$(mktemp -d)
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LC_ALL=C.UTF-8
unset DISPLAY
trap 'wineserver -k >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

bash "$source/scripts/package-windows.sh" "$build" "$work/out" >/dev/null
version=$(sed -n 's/^project(kio VERSION \([0-9.]*\).*/\1/p' "$source/CMakeLists.txt")
setup=$work/out/kio-$version-windows-x64-setup.exe
[ -f "$setup" ] || { echo "FAIL: no installer $setup" >&2; exit 1; }
has_kio=false
[ -f "$work/out/kio-$version-windows-x64/kio.exe" ] && has_kio=true

wine wineboot --init >/dev/null 2>&1 || true
wineserver -w

dir=$WINEPREFIX/drive_c/kio-test
menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/kio"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\kio'

for round in install update; do
    wine "$setup" /S '/D=C:\kio-test' || fail "$round: the installer ended with $?"
done

expected=(kio-estimate.exe kio-table.exe uninstall.exe README.md examples/kio.ini docs/user-guide.html
    docs/user-guide.md docs/images/part-picture.png)
$has_kio && expected+=(kio.exe kio.com examples/kio-admin.conf)
for file in "${expected[@]}"; do
    [ -f "$dir/$file" ] || fail "not installed: $file"
done
[ "$(ls "$dir/examples"/*.dat | wc -l)" -gt 0 ] || fail "no speed tables among the demo data"
# Read-only as Windows sees it: the attribute (attrib prints R in its fifth column).
writable=$(wine cmd /c 'attrib C:\kio-test\examples\*' | tr -d '\r' | grep -v '^.... R' || true)
[ -z "$writable" ] || fail "demo files not read-only: $writable"
[ "$(wine 'C:\kio-test\kio-estimate.exe' --version | tr -d '\r')" = "kio-estimate $version" ] ||
    fail "the installed kio-estimate.exe does not run"
# The command prompt's kio: the console companion of the window program.
$has_kio && { wine 'C:\kio-test\kio.com' --version | head -1 | grep -qF " $version" ||
    fail "the installed kio.com does not run"; }
[ -f "$menu/kio User Guide.lnk" ] || fail "no Start-menu entry for the guide"
$has_kio && { [ -f "$menu/kio.lnk" ] || fail "no Start-menu entry for kio.exe"; }

registry=$(wine reg query "$key" | tr -d '\r')
for value in "DisplayName    REG_SZ    kio" "DisplayVersion    REG_SZ    $version" "Publisher    REG_SZ    kio" \
    'UninstallString    REG_SZ    "C:\kio-test\uninstall.exe"' \
    'QuietUninstallString    REG_SZ    "C:\kio-test\uninstall.exe" /S' 'InstallLocation    REG_SZ    C:\kio-test'; do
    grep -qF "    $value" <<<"$registry" || fail "uninstall key lacks: $value"
done

# _?= keeps the uninstaller where it is and waits for it; it stays behind, alone.
wine 'C:\kio-test\uninstall.exe' /S '_?=C:\kio-test' || fail "the uninstaller ended with $?"
left=$(cd "$dir" && find . -mindepth 1 | sort | tr '\n' ' ')
[ "$left" = "./uninstall.exe " ] || fail "left after uninstalling: $left"
[ ! -e "$menu" ] || fail "the Start-menu folder is still there"
wine reg query "$key" >/dev/null 2>&1 && fail "the uninstall key is still there"

[ "$failures" -eq 0 ] || exit 1
echo "installer: installed, updated and uninstalled under Wine"
