#pragma once
// The one place where the layer's byte strings meet the toolkit's QString.

#include <QString>

#include <string>
#include <string_view>

// Bytes as shown on screen: UTF-8, or GB18030 when they are not valid UTF-8, so that texts
// brought from older GBK installations display.
QString DecodeText(std::string_view bytes);

// Text typed or shown on screen, back as bytes: UTF-8, the locale's encoding.
std::string EncodeText(const QString& text);

// The first maxChars characters (code points, not UTF-16 units) of a text.
QString LeadingChars(const QString& text, int maxChars);

// A text set on a control, remembered with what it showed: reading it back gives the bytes
// that were set, unchanged, as long as the screen still shows them; once the user has
// edited it, the screen's text as UTF-8.
class ShownText {
public:
    QString Set(std::string_view bytes);
    std::string Read(const QString& onScreen) const;

private:
    std::string m_bytes;
    QString m_shown;
};
