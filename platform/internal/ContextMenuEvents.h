#pragma once
// Delivery of WM_CONTEXTMENU for a dialog (ContextMenu.h).

struct DialogHandle;

// Context menu events that reach the dialog's client area (none of its controls took them)
// become WM_CONTEXTMENU to the dialog.
void DeliverContextMenus(DialogHandle& dialog);
