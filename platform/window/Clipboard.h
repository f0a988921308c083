#pragma once
// The system clipboard with several formats of one content, such as plain text beside a
// table for spreadsheets. Formats are MIME types; texts are UTF-8.

#include "WinTypes.h"

#include <optional>
#include <string>
#include <vector>

struct ClipboardFormat {
    std::string mimeType; // "text/plain" is offered as the system's text
    std::string bytes;
};

// Replaces the clipboard's content with these formats; FALSE when there is no clipboard.
BOOL SetClipboardFormats(const std::vector<ClipboardFormat>& formats);

// The clipboard's content in that format, or nothing when it has none.
std::optional<std::string> GetClipboardFormat(const std::string& mimeType);
