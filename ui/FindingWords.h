#pragma once
// Findings of the readers in the window's language: the form's and the quote dialog's words for
// what a reader found, so that no English sentence of a reader reaches a Chinese message.

#include "Finding.h"

#include <string>

namespace kio {

// The finding's words without its position.
std::string FindingWords(const Finding& finding);

// "第 12 行第 3 列", with the field in brackets; empty when nothing is known. The file is left
// out: the messages name it themselves.
std::string PositionWords(const SourcePosition& position);

// "第 12 行：words", or the words alone when no line is known.
std::string FindingWordsAt(const Finding& finding);

} // namespace kio
