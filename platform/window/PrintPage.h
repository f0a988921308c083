#pragma once
// A4 pages described as positioned lines of text and rules, in millimetres from the top left
// corner of the sheet, written to a PDF file or sent to a printer by the layer. Callers
// build the page without the toolkit, so what it says can be tested on its own.

#include "Wnd.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

enum class PageAlign { Left, Centre, Right };

struct PageText {
    double x = 0;     // left edge of the text's box
    double y = 0;     // top edge of the line
    double width = 0; // the box the alignment works in
    double points = 10;
    bool bold = false;
    PageAlign align = PageAlign::Left;
    std::string text; // UTF-8, one line
};

struct PageRule {
    double x1 = 0;
    double y1 = 0;
    double x2 = 0;
    double y2 = 0;
};

struct PageLayout {
    std::string title; // the document's title (PDF metadata, print job name)
    std::vector<PageText> texts;
    std::vector<PageRule> rules;
};

inline constexpr double kA4WidthMm = 210;
inline constexpr double kA4HeightMm = 297;

enum class PageOutputResult { Done, Cancelled, Failed };

struct PageOutput {
    PageOutputResult result = PageOutputResult::Done;
    std::string reason; // why it failed, in the user's words
};

// A document: its pages in order; the first page's title names it.
using PageDocument = std::vector<PageLayout>;

// Writes the pages as an A4 PDF, replacing the file only once it is complete.
PageOutput WritePagePdf(const PageDocument& pages, const std::string& path);

// Shows the print dialog over the parent and prints the pages on the printer chosen there.
PageOutput PrintPageWithDialog(const PageDocument& pages, CWnd* parent);

// For tests: answers the print dialog instead of showing it, with a PDF file to print into,
// or nothing to cancel. An empty hook shows the dialog again.
using PrintDialogHook = std::function<std::optional<std::string>(const std::string& documentName)>;
void SetPrintDialogHook(PrintDialogHook hook);
