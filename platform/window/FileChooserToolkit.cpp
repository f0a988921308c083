// The save chooser on Qt: QFileDialog's, paths in the file system's spelling.

#include "internal/SaveChooser.h"
#include "internal/TextCodec.h"
#include "internal/WindowHandle.h"

#include <QFile>
#include <QFileDialog>

std::optional<std::string> ShowSaveFileChooser(CWnd* parent, const SaveFileRequest& request) {
    // A null parent, or one without a window, gives a chooser with no owner.
    QWidget* owner = parent && parent->GetSafeHwnd() ? parent->GetSafeHwnd()->widget.data() : nullptr;
    const QString chosen =
        QFileDialog::getSaveFileName(owner, DecodeText(request.caption),
                                     QFile::decodeName(request.suggestedName.c_str()), DecodeText(request.filter));
    // Qt reports a cancelled chooser as an empty string.
    if (chosen.isEmpty())
        return std::nullopt;
    // encodeName undoes the decodeName used for the suggestion, so the path returns in the file
    // system's encoding.
    const QByteArray path = QFile::encodeName(chosen);
    return std::string(path.constData(), static_cast<std::size_t>(path.size()));
}
