#!/usr/bin/env bash
# Makes kio-VERSION-windows-x64.zip in build/package: the Windows command-line programs
# (kio-estimate.exe, kio-table.exe; stripped, static, no DLL beyond the system's), the demo
# data and the user guide. Cross-built with the windows preset; installs what is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

cmake --preset windows >/dev/null
cmake --build --preset windows --target kio-estimate kio-table kio-demo-data

version=$(sed -n 's/^project(kio VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
name=kio-$version-windows-x64
out=build/package
stage=$out/$name
rm -rf "$stage" "$out/$name.zip"
mkdir -p "$stage/examples" "$stage/docs"

for program in kio-estimate kio-table; do
    x86_64-w64-mingw32-strip -o "$stage/$program.exe" "build/windows/tools/$(
        [ "$program" = kio-table ] && echo table/)$program.exe"
done
# The demo folder as the build made it: kio.ini and its speed tables.
cp build/windows/examples/kio.ini build/windows/examples/*.dat "$stage/examples/"
cp docs/user-guide.md docs/*.png "$stage/docs/"
cp -r docs/images "$stage/docs/" 2>/dev/null || true
find "$stage/docs/images" -type f ! -name '*.png' -delete 2>/dev/null || true
cp README.md "$stage/"

# Nothing beyond the system's DLLs: the programs import only what every Windows has.
for exe in "$stage"/*.exe; do
    imports=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^\tDLL Name: //p' | tr 'A-Z' 'a-z' | sort -u)
    for dll in $imports; do
        case $dll in
        kernel32.dll | user32.dll | advapi32.dll | shell32.dll | ole32.dll | msvcrt.dll | ws2_32.dll | bcrypt.dll | \
            api-ms-win-*.dll) ;;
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
