#pragma once
// The printer's side of the page output lives in a module of its own (libkio_print.so), with
// Qt's print support behind it: the program loads both when it first prints, not when it starts.

#include "PrintPage.h"

#include <QFont>
#include <QString>

#include <optional>
#include <string_view>

class QWidget;

struct PrintJob {
    const PageDocument* pages = nullptr;
    QFont font;                                    // the pages' base font, sized per text
    QString (*decode)(std::string_view) = nullptr; // the layer's byte strings to text
    QString title;                                 // the print job's name
    QWidget* owner = nullptr;                      // the print dialog's parent
    std::optional<QString> pdfFile;                // print into this PDF file without the dialog (tests)
};

// The module's one entry point, found by this name.
inline constexpr const char* kPrintModuleFile = "libkio_print.so";
inline constexpr const char* kPrintEntryName = "KioPrintPages";
using PrintPagesFunction = void (*)(const PrintJob& job, PageOutput& output);
