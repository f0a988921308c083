#pragma once
// Everything the dialog and control code uses of the window layer.

#include "ContextMenu.h"
#include "Controls.h"
#include "Dialog.h"
#include "DropFiles.h"
#include "Gdi.h"
#include "ListCtrl.h"
#include "ResourceTable.h"
#include "Screenshot.h"
#include "WinApp.h"
