#pragma once
// Drives a list view in tests as a user would: clicks, double-clicks and keys on the real
// widget, the horizontal scroll position, and the pixels of the list's client area. Also a
// drawing context over an image of its own, for owner-draw requests that a test makes.

#include "Afx.h"

#include <memory>
#include <string>

struct DeviceContextHandle;

namespace kio::testing {

class ListDriver {
public:
    enum class Key { Up, Down, Home, End, PageUp, PageDown, Left, Right, Space, F2, Return, Escape };
    enum Modifiers { NoModifier = 0, Shift = 1, Control = 2 };

    explicit ListDriver(CListCtrl& list);

    // A click on the row's label (the middle of its first column); row -1 clicks the empty
    // area below the last row.
    void ClickRow(int row, int modifiers = NoModifier);
    void DoubleClickRow(int row);
    // A click on the row's check box (LVS_EX_CHECKBOXES).
    void ClickCheckBox(int row);
    void ClickAt(POINT client, int modifiers = NoModifier);
    void DoubleClickAt(POINT client);
    // Sent to the widget that has the keyboard focus (the list, or its label editor).
    void PressKey(Key key, int modifiers = NoModifier);
    void TypeText(const char* utf8);
    void SetHorizontalScroll(int pixels);
    // Resizes the list window, frame included, as its dialog's layout would.
    void Resize(int width, int height);
    // Runs the event loop for a while, as a user pausing would.
    static void Wait(int milliseconds);
    // Another window takes the activation, as when the user switches to another program;
    // then the running dialog gets it back.
    static void ActivateAnotherWindow();
    static void ActivateDialogAgain();

    // Lets the event loop deliver what is pending, then paints what is still invalid.
    void ProcessPaints();
    // The client area as painted so far: 0x00BBGGRR.
    COLORREF Pixel(int x, int y) const;
    // The whole list window, frame, header and scroll bars included.
    bool SaveImage(const std::string& pngPath) const;

private:
    CListCtrl& m_list;
};

class TestCanvas {
public:
    // An image filled with the colour; texts use the font of the window, when given.
    TestCanvas(int width, int height, COLORREF fill, const CWnd* fontOf = nullptr);
    ~TestCanvas();
    TestCanvas(const TestCanvas&) = delete;
    TestCanvas& operator=(const TestCanvas&) = delete;

    HDC GetHdc() const;
    COLORREF Pixel(int x, int y) const;
    bool SavePng(const std::string& pngPath) const;

private:
    std::unique_ptr<DeviceContextHandle> m_dc;
};

} // namespace kio::testing
