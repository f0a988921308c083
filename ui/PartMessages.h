#pragma once
// The words of the form's drop of a part file (a DXF drawing, a 3B or ISO program): what was
// read into 线长, 转角 and 孔数, and why nothing was.

#include "Part.h"
#include "PartReading.h"

#include <string>

namespace kio {

// The length the form shows: to the micrometre, as kio-estimate uses it.
double PartFieldLength(const drawing::PartSummary& part);

// The file, its contours, the three values and the reader's warnings.
std::string PartReadMessage(const drawing::PartSummary& part);
// The file could not be read; the reader's finding says where and what it expected.
std::string PartRefusedMessage(const std::string& path, const drawing::PartError& error);
// The drawing dialog's words: the file and its format; the drawing's own unit as the unit list
// offers it; what the reading found; why there is nothing to fill in.
std::string PartFileWords(const std::string& path, drawing::PartFormat format);
std::string DrawingUnitWords(double unitScale);
std::string PartDialogNote(const drawing::PartSummary& part);
std::string PartDialogProblem(const drawing::PartError& error, const PartChoices& choices);
// More than one file was dropped at once.
std::string PartSeveralFilesMessage(unsigned count);

} // namespace kio
