#pragma once
// The one place where the layer's byte strings meet the system's UTF-16 texts.

#include <string>
#include <string_view>

// Bytes as shown on screen: UTF-8, or GB18030 when they are not valid UTF-8, so that texts
// brought from older GBK installations display.
std::wstring DecodeText(std::string_view bytes);

// Text typed or shown on screen, back as bytes: UTF-8.
std::string EncodeText(const std::wstring& text);

// The first maxChars characters (code points, not UTF-16 units) of a text.
std::wstring LeadingChars(const std::wstring& text, int maxChars);

// A text set on a control, remembered with what it showed: reading it back gives the bytes
// that were set, unchanged, as long as the screen still shows them; once the user has
// edited it, the screen's text as UTF-8.
class ShownText {
public:
    std::wstring Set(std::string_view bytes);
    std::string Read(const std::wstring& onScreen) const;

private:
    std::string m_bytes;
    std::wstring m_shown;
};
