#pragma once
// Printing a document on Windows: the system's print dialog and the pages drawn with GDI on
// the chosen printer. The one source behind this header includes <windows.h>; the layer hands
// it the pages as plain values, texts in UTF-16 and positions in millimetres from the top left
// corner of the sheet.

#include <string>
#include <vector>

namespace native {

enum class PrintAlign { Left, Centre, Right };

struct PrintText {
    double x = 0;
    double y = 0;
    double width = 0;
    double points = 10;
    bool bold = false;
    PrintAlign align = PrintAlign::Left;
    std::wstring text;
};

struct PrintRule {
    double x1 = 0;
    double y1 = 0;
    double x2 = 0;
    double y2 = 0;
};

struct PrintSheet {
    std::vector<PrintText> texts;
    std::vector<PrintRule> rules;
};

// Draws the sheet on a device context (an HDC) whose origin is the corner of the printable
// area; false when the system refused a pen or a font. Tests draw on a bitmap.
bool DrawSheet(void* dc, const PrintSheet& sheet);

enum class PrintOutcome { Done, Cancelled, Failed };

// Shows the print dialog over the owner (a window handle, or null) and prints the sheets on
// A4 under the job name; reason says why it failed, in the user's words.
PrintOutcome PrintSheets(void* owner, const std::wstring& jobName, const std::vector<PrintSheet>& sheets,
                         std::string& reason);

} // namespace native
