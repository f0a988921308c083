// Decoding of the layer's bytes for the system's UTF-16 calls. The core decides how bytes
// read (UTF-8, else GB18030), so the window and the command-line tools show an entry the
// same way. Nothing is converted on a data path: ShownText hands back the bytes that were set.

#include "internal/TextCodec.h"

#include "EntryText.h"
#include "Utf8Path.h"

std::wstring DecodeText(std::string_view bytes) {
    return kio::WideFromUtf8(kio::EntryDisplayText(bytes));
}

std::string EncodeText(const std::wstring& text) {
    return kio::Utf8FromWide(text);
}

std::wstring LeadingChars(const std::wstring& text, int maxChars) {
    std::size_t end = 0;
    for (int taken = 0; taken < maxChars && end < text.size(); ++taken) {
        const bool high = text[end] >= 0xD800 && text[end] <= 0xDBFF;
        end += (high && end + 1 < text.size()) ? 2 : 1;
    }
    return text.substr(0, end);
}

std::wstring ShownText::Set(std::string_view bytes) {
    m_bytes = bytes;
    m_shown = DecodeText(bytes);
    return m_shown;
}

std::string ShownText::Read(const std::wstring& onScreen) const {
    return onScreen == m_shown ? m_bytes : EncodeText(onScreen);
}
