# Writes a C++ source holding the PNG images of icon 128 as byte arrays.
# Usage: cmake -DOUTPUT=file.cpp -DSIZES="16;32;48" -DICON_DIR=dir -P EmbedIcons.cmake
string(REPEAT "[0-9a-f]" 32 row_pattern) # 16 bytes a line
set(arrays "")
set(entries "")
foreach(size IN LISTS SIZES)
    file(READ "${ICON_DIR}/kio-${size}.png" hex HEX)
    string(REGEX MATCHALL "${row_pattern}|[0-9a-f]+$" rows "${hex}")
    set(bytes "")
    foreach(row IN LISTS rows)
        string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1, " row "${row}")
        string(STRIP "${row}" row)
        string(APPEND bytes "    ${row}\n")
    endforeach()
    string(APPEND arrays "const unsigned char kPng${size}[] = {\n${bytes}};\n")
    string(APPEND entries "        {${size}, kPng${size}},\n")
endforeach()
file(WRITE "${OUTPUT}.tmp" "// Generated from resources/icons/ by EmbedIcons.cmake; do not edit.
#include \"Icons.h\"

#include <array>

namespace {
${arrays}} // namespace

std::span<const IconImage> MainFrameIconImages() {
    static const std::array images = std::to_array<IconImage>({
${entries}    });
    return images;
}
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
