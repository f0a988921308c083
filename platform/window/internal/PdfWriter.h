#pragma once
// The layer's own PDF writer, without the toolkit, so that every system writes the same pages.
// Text is set in Adobe's STSong-Light, a Chinese CID font every PDF reader knows by name, and is
// not embedded: the file stays small and the reader draws it with its own Song face. Widths of
// the proportional Latin letters are declared, so a line measured here is as wide in the reader.

#include "PrintPage.h"

#include <string>

// The whole PDF file for the pages, A4 portrait each; an empty document gets one blank page.
std::string PdfDocumentBytes(const PageDocument& pages);
