#include "FileChooser.h"

#include "internal/TextCodec.h"
#include "internal/WindowHandle.h"

#include <QFile>
#include <QFileDialog>

namespace {

SaveFileHook& Hook() {
    static SaveFileHook hook;
    return hook;
}

} // namespace

std::optional<std::string> ChooseSaveFile(CWnd* parent, const SaveFileRequest& request) {
    if (const SaveFileHook& hook = Hook())
        return hook(request);
    QWidget* owner = parent && parent->GetSafeHwnd() ? parent->GetSafeHwnd()->widget.data() : nullptr;
    const QString chosen =
        QFileDialog::getSaveFileName(owner, DecodeText(request.caption),
                                     QFile::decodeName(request.suggestedName.c_str()), DecodeText(request.filter));
    if (chosen.isEmpty())
        return std::nullopt;
    const QByteArray path = QFile::encodeName(chosen);
    return std::string(path.constData(), static_cast<std::size_t>(path.size()));
}

void SetSaveFileHook(SaveFileHook hook) {
    Hook() = std::move(hook);
}
