#pragma once
// The resources of the kio program: dialogs 100, 102, 131 (the quote) and 132 (the drawing),
// menu 129, the string table and icon 128, handed to the window layer at start.

#include "ResourceTable.h"

const ResourceTable& KioResources();
