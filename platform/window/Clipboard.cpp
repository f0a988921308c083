/*
 * Puts several forms of one content on Qt's clipboard in a single step, and reads one form back by
 * its MIME type. Both directions start from SystemClipboard, which yields null unless a GUI
 * application object exists; writing then returns FALSE and reading returns nothing.
 */
#include "Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

constexpr const char* kPlainText = "text/plain";

QClipboard* SystemClipboard() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
}

} // namespace

BOOL SetClipboardFormats(const std::vector<ClipboardFormat>& formats) {
    QClipboard* clipboard = SystemClipboard();
    if (!clipboard)
        return FALSE;
    auto* data = new QMimeData;
    for (const ClipboardFormat& format : formats) {
        if (format.mimeType == kPlainText)
            data->setText(QString::fromUtf8(format.bytes.data(), static_cast<qsizetype>(format.bytes.size())));
        else
            data->setData(QString::fromUtf8(format.mimeType.c_str()),
                          QByteArray(format.bytes.data(), static_cast<qsizetype>(format.bytes.size())));
    }
    clipboard->setMimeData(data); // the clipboard owns it
    return TRUE;
}

std::optional<std::string> GetClipboardFormat(const std::string& mimeType) {
    const QClipboard* clipboard = SystemClipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    const QString type = QString::fromUtf8(mimeType.c_str());
    if (!data || !data->hasFormat(type))
        return std::nullopt;
    // Plain text comes back through text() just as it went in through setText(), so both ends
    // convert between UTF-8 and Qt's strings.
    const QByteArray bytes = mimeType == kPlainText ? data->text().toUtf8() : data->data(type);
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}
