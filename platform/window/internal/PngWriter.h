#pragma once
// PNG files of window pictures without the toolkit: 8-bit RGB, deflated by zlib, written
// through the same atomic save as the data files.

#include <cstdint>
#include <string>

// Encodes the pixels (0x00RRGGBB, rows top-down, width pixels each) as a whole PNG file in
// png. False with the reason, in English (it is shown on the command line), when the size is not one a PNG file can
// hold.
bool EncodePng(int width, int height, const std::uint32_t* pixels, std::string& png, std::string* reason);

// Writes the picture to the file, replacing an old one only once the new one is complete;
// on failure the old file is untouched and the reason says why, in English.
bool WritePngFile(const std::string& utf8Path, int width, int height, const std::uint32_t* pixels, std::string* reason);
