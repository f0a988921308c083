#pragma once
// Files dropped on a window from a file manager. A window that accepts them gets WM_DROPFILES
// once the drop is over, with the local paths of the files, and answers it at its own pace: a
// handler may show a message box, as the drag has ended by then.

#include "MessageMap.h"
#include "WinTypes.h"

// The files of one drop; the layer frees it once the handler has returned.
struct DropFilesInfo;
using HDROP = const DropFilesInfo*;

// wParam: the HDROP.
inline constexpr UINT WM_DROPFILES = 0x0233;

// clang-format off
// void OnDropFiles(HDROP hDropInfo)
#define ON_WM_DROPFILES()                                                                                              \
    {WM_DROPFILES, 0, 0, 0, KIO_THUNK(self->OnDropFiles(MessageParamAs<HDROP>(wParam)); return 0;)},
// clang-format on

// Lets the window and everything inside it take dragged files (TRUE) or refuses them again
// (FALSE). Only a drag of local files is taken: any other drag (text, a web address) is
// left to the controls as before, so an edit still takes dragged text. While the window is
// disabled (a dialog of its own runs above it) dragged files are refused.
void DragAcceptFiles(HWND hWnd, BOOL accept);

// With index 0xFFFFFFFF: the number of files. Otherwise the length in bytes of the path of
// file index, without the terminating null; with a buffer, the path is also copied into it,
// cut to size - 1 bytes and null-terminated, and the bytes copied are returned. 0 for an
// index beyond the last file. Paths are the file system's own bytes.
UINT DragQueryFile(HDROP hDrop, UINT index, char* buffer, UINT size);
