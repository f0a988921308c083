// Decoding of the layer's bytes for Qt. The core decides how bytes read (UTF-8, else GB18030),
// so the window and the command-line tools show an entry the same way.
// Nothing is converted on a data path: ShownText hands back the bytes that were set.

#include "TextCodec.h"

#include "EntryText.h"

#include <QStringDecoder>

QString DecodeText(std::string_view bytes) {
    const std::string text = kio::EntryDisplayText(bytes);
    // A leading byte-order mark is part of the entry and shows.
    QStringDecoder utf8(QStringConverter::Utf8,
                        QStringConverter::Flag::ConvertInitialBom | QStringConverter::Flag::Stateless);
    return utf8.decode(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
}

std::string EncodeText(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return {utf8.constData(), static_cast<std::size_t>(utf8.size())};
}

QString LeadingChars(const QString& text, int maxChars) {
    qsizetype end = 0;
    for (int taken = 0; taken < maxChars && end < text.size(); ++taken)
        end += (text.at(end).isHighSurrogate() && end + 1 < text.size()) ? 2 : 1;
    return text.left(end);
}

QString ShownText::Set(std::string_view bytes) {
    m_bytes = bytes;
    m_shown = DecodeText(bytes);
    return m_shown;
}

std::string ShownText::Read(const QString& onScreen) const {
    return onScreen == m_shown ? m_bytes : EncodeText(onScreen);
}
