#pragma once
// The resources of the kio program: dialogs 100, 102 and 130 (the quote), menu 129, the string table and
// icon 128, handed to the window layer at start.

#include "ResourceTable.h"

const ResourceTable& KioResources();
