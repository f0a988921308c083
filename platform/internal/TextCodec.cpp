// Decoding of the layer's bytes for Qt. Valid UTF-8 is taken as it is; anything else is
// decoded whole as GB18030 (a superset of GBK and GB2312) through Qt's ICU-backed decoder.
// Nothing is converted on a data path: ShownText hands back the bytes that were set.

#include "TextCodec.h"

#include <QStringDecoder>

QString DecodeText(std::string_view bytes) {
    const QByteArrayView view(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    QString text = utf8.decode(view);
    if (!utf8.hasError())
        return text;
    QStringDecoder gb18030("GB18030");
    if (!gb18030.isValid())
        return text; // no ICU: the replacement characters are the best there is
    return gb18030.decode(view);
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
