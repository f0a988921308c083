#pragma once
// Drag and drop in tests: files dragged from a file manager and dropped on the active dialog.

#include "Afx.h"

#include <string>
#include <vector>

namespace kio::testing {

// Drags the URLs (file:///..., https://...) to the point of the active dialog's client area
// (pixels) and drops them there, as a file manager does: with the URLs as text beside them,
// to the widget under the point that takes drops. The drop follows only when the drag was
// accepted. Pending messages are delivered before it returns. Returns whether the drag was
// accepted.
bool DropUrls(POINT client, const std::vector<std::string>& urls);
// The same with local paths.
bool DropFiles(POINT client, const std::vector<std::string>& paths);

} // namespace kio::testing
