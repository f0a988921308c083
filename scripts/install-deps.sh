#!/usr/bin/env bash
# Installs the Debian packages that kio needs to build, test and run, when they are missing.
# Safe to run again: packages already present are left alone and apt is not touched.
set -euo pipefail

packages=(
    g++ cmake ninja-build pkg-config          # compiler and build
    lld                                       # links kio with its start-up code laid out together
    libgtest-dev libgmock-dev libbenchmark-dev # tests and benchmarks
    qt6-base-dev qt6-qpa-plugins              # the window toolkit and its xcb/offscreen platforms
    qt6-translations-l10n                     # Qt's Chinese standard buttons and folder chooser (run time)
    libqt6printsupport6                       # printing a quote (run time; qt6-base-dev builds with it)
    poppler-utils                             # tests read the quote's PDF page back (pdftotext, pdfinfo)
    poppler-data                              # the Chinese CID font's character maps, so poppler draws the PDF's text
    libgcrypt20-dev libgcrypt-mingw-w64-dev   # administrator password hashing (Argon2id), Linux and Windows
    zlib1g-dev libz-mingw-w64-dev             # zlib: the toolkit-free PNG writer, Linux and Windows
    libcli11-dev nlohmann-json3-dev           # command-line tools' arguments; JSON of the tools and the part summary
    fontconfig fonts-arphic-uming             # a Song-style CJK font for the dialog templates
    xvfb xdotool xclip                        # end-to-end test under a real X server
    clang-14 libclang-rt-14-dev               # libFuzzer harnesses
    clang-format-14                           # the format and format-check targets
    clang-tidy-14                             # the tidy target, run by scripts/test.sh
    time                                      # /usr/bin/time: peak memory in bench/startup.sh
    python3-ezdxf                             # writes the DXF test drawings; the peer in bench/drawing-vs-ezdxf.sh
    g++-mingw-w64-x86-64-posix                # the windows preset: the Windows programs, cross-built
    wine wine64                               # runs the Windows programs' tests
    nsis cmark-gfm                            # the Windows installer (makensis) and the guide as a web page in it
)

missing=()
for p in "${packages[@]}"; do
    if [ "$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null)" != "install ok installed" ]; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q "${missing[@]}"
