#pragma once
// The images of icon 128, embedded from resources/icons/ when the library is built.

#include "ResourceTable.h"

#include <span>

std::span<const IconImage> MainFrameIconImages();
