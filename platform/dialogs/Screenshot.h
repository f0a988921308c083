#pragma once
// A picture of the program's first dialog, for screenshots made from the command line.

#include "WinTypes.h"

// After the first modal dialog has been shown and painted, renders it to a PNG file and
// closes it with IDCANCEL. For screenshots of the program on any display, offscreen too, and
// without one: the toolkit then draws offscreen. The run is unattended, so message boxes are
// not shown: their text goes to stderr and they take their Cancel (or OK). A file that cannot
// be written is reported on stderr, and AfxWinMain then returns 1. Call before AfxWinMain.
void AfxScreenshotFirstDialog(const char* pngPath);

// Whether AfxScreenshotFirstDialog was called: nobody is there, so a dialog that only offers
// choices should not be run but take its OK as it would open.
BOOL AfxUnattendedRun();
