#pragma once
// The words of the speed list's paste: why a block from the clipboard is refused, and the
// question that lists the records it would change.

#include "SliceText.h"
#include "UnusualSpeed.h"

#include <string>
#include <vector>

namespace kio {

// The clipboard holds no text at all.
std::string NoSliceTextMessage();
// Where and why the block does not fit the list; line and cell as the problem counts them.
std::string SliceRefusedMessage(const SliceTextProblem& problem);
// A changed speed is unusual: not a finite number (the form could neither show it as a number
// it reads back nor compute with it), negative, or above the limit. Row and pass count from 1.
std::string SliceUnusualSpeedMessage(int row, int pass, UnusualSpeed kind, double speed);
// The block equals the slice: there is nothing to store.
std::string SliceUnchangedMessage();

// What the question needs to name the slice and its rows.
struct SlicePasteView {
    std::string trimEntry;
    std::string openingName;
    std::vector<std::string> thicknessEntries; // the list's first column, row by row
    // The first row whose pasted thickness differs from the list's, said in words; empty when all agree.
    std::string thicknessMismatch;
};

// Asks before the changed records are stored into the table in memory.
std::string SlicePasteQuestion(const SlicePasteView& view, const std::vector<SliceRowChange>& changes);

} // namespace kio
