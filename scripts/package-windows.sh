#!/usr/bin/env bash
# Makes, in build/package, kio-VERSION-windows-x64.zip and beside it the installer
# kio-VERSION-windows-x64-setup.exe (NSIS, 64-bit; packaging/kio.nsi): the Windows programs
# (kio.exe and kio.com when the build has them, kio-estimate.exe, kio-table.exe; stripped, static, no DLL
# beyond the system's), the demo data and the user guide. Cross-built with the windows preset;
# installs what is missing.
#   package-windows.sh            builds the windows preset and packs it into build/package
#   package-windows.sh BUILD OUT  packs an existing windows build into OUT (the installer's test)
set -euo pipefail
[ $# -eq 2 ] && set -- "$(realpath -m "$1")" "$(realpath -m "$2")"
cd "$(dirname "$0")/.."
source=$PWD

if [ $# -eq 0 ]; then
    bash scripts/install-deps.sh
    cmake --preset windows >/dev/null
    build=build/windows out=build/package
    targets=(kio-estimate kio-table kio-demo-data)
    grep -q '^KIO_GUI:BOOL=ON' "$build/CMakeCache.txt" && targets+=(kio kio-demo-password)
    cmake --build --preset windows --target "${targets[@]}"
elif [ $# -eq 2 ]; then
    build=$1 out=$2
else
    echo "usage: package-windows.sh [WINDOWS_BUILD OUT_FOLDER]" >&2
    exit 2
fi

version=$(sed -n 's/^project(kio VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
name=kio-$version-windows-x64
stage=$out/$name
mkdir -p "$out"
rm -rf "$stage" "$out/$name.zip" "$out/$name-setup.exe"
mkdir -p "$stage/examples" "$stage/docs"

programs=(kio-estimate kio-table)
[ -f "$build/app/kio.exe" ] && programs=(kio "${programs[@]}")
for program in "${programs[@]}"; do
    case $program in
    kio) at=app ;;
    kio-table) at=tools/table ;;
    *) at=tools ;;
    esac
    x86_64-w64-mingw32-strip -o "$stage/$program.exe" "$build/$at/$program.exe"
done
[ -f "$stage/kio.exe" ] && x86_64-w64-mingw32-strip -o "$stage/kio.com" "$build/app/kio.com"
# The demo folder as the build made it: kio.ini and its speed tables, and for the form the demo
# administrator password setting.
cp "$build/examples/kio.ini" "$build"/examples/*.dat "$stage/examples/"
[ -f "$stage/kio.exe" ] && cp examples/kio-admin.conf "$stage/examples/"
cp docs/user-guide.md docs/*.png "$stage/docs/"
cp -r docs/images "$stage/docs/" 2>/dev/null || true
find "$stage/docs/images" -type f ! -name '*.png' -delete 2>/dev/null || true
# The guide as a page the Start menu opens in the browser.
{
    printf '<!DOCTYPE html>\n<html lang="zh-CN">\n<head>\n<meta charset="utf-8">\n'
    printf '<title>kio 使用说明 / User guide</title>\n<style>\n'
    printf 'body { font-family: "Microsoft YaHei", SimSun, sans-serif; max-width: 60em; margin: 2em auto; padding: 0 1em; line-height: 1.5 }\n'
    printf 'img { max-width: 100%%; } table { border-collapse: collapse } th, td { border: 1px solid #bbb; padding: .2em .5em }\n'
    printf 'pre, code { background: #f4f4f4 }\n</style>\n</head>\n<body>\n'
    cmark-gfm --extension table docs/user-guide.md
    printf '</body>\n</html>\n'
} >"$stage/docs/user-guide.html"
cp README.md "$stage/"

# The form's program is a window program, so no console opens beside it; its companion kio.com
# and the tools are console programs.
subsystem() { x86_64-w64-mingw32-objdump -p "$1" | sed -n 's/^Subsystem.*\((Windows [A-Z]*)\).*/\1/p'; }
for exe in "$stage"/*.exe "$stage"/*.com; do
    [ -f "$exe" ] || continue
    want="(Windows CUI)"
    [ "${exe##*/}" = kio.exe ] && want="(Windows GUI)"
    if [ "$(subsystem "$exe")" != "$want" ]; then
        echo "package-windows: $exe is not a $want program: $(subsystem "$exe")" >&2
        exit 1
    fi
done

# Nothing beyond the system's DLLs: the programs import only what every Windows has.
for exe in "$stage"/*.exe "$stage"/*.com; do
    [ -f "$exe" ] || continue
    imports=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^\tDLL Name: //p' | tr 'A-Z' 'a-z' | sort -u)
    for dll in $imports; do
        case $dll in
        kernel32.dll | user32.dll | gdi32.dll | advapi32.dll | shell32.dll | ole32.dll | oleaut32.dll | \
            comctl32.dll | comdlg32.dll | winspool.drv | msimg32.dll | imm32.dll | uxtheme.dll | shlwapi.dll | \
            msvcrt.dll | ws2_32.dll | bcrypt.dll | api-ms-win-*.dll) ;;
        *)
            echo "package-windows: $exe needs $dll, which Windows does not ship" >&2
            exit 1
            ;;
        esac
    done
done

# The names are UTF-8 and flagged so, whatever the locale; Windows then shows the Chinese names.
(cd "$out" && LC_ALL=C.UTF-8 cmake -E tar cf "$name.zip" --format=zip "$name")
echo "$out/$name.zip"

# The file's version resource wants four numbers.
viversion=$version
while [ "$(tr -cd . <<<"$viversion" | wc -c)" -lt 3 ]; do viversion=$viversion.0; done
makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DVIVERSION="$viversion" \
    -DSTAGE="$(realpath "$stage")" -DOUTFILE="$(realpath "$out")/$name-setup.exe" "$source/packaging/kio.nsi"
echo "$out/$name-setup.exe"
