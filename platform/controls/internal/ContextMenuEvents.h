#pragma once
// Delivery of WM_CONTEXTMENU for a dialog (ContextMenu.h).

class QWidget;

// Context menu events that reach the dialog's client area (none of its controls took them)
// become WM_CONTEXTMENU to the window's handle.
void DeliverContextMenus(QWidget* client, QWidget* window);
