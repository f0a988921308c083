/*
 * Runs the whole program from InitInstance: settles the folder, remembers it and shows the form on
 * it. main fills the fields of theApp before it calls AfxWinMain, and they decide whether the user
 * is asked and whether the folder is remembered. The two helpers join the toolkit's dialogs to
 * AskForDataFolder.
 */
#include "kio.h"

#include "DataFolder.h"
#include "LastDataFolder.h"
#include "StandardStreams.h"
#include "StartupMessages.h"
#include "kioDlg.h"

#include <cstring>

BEGIN_MESSAGE_MAP(CKioApp, CWinApp)
    ON_COMMAND(ID_HELP, &CWinApp::OnHelp)
END_MESSAGE_MAP()

CKioApp::CKioApp() = default;

CKioApp theApp;

namespace {

std::optional<std::string> ChooseFolder() {
    CString folder;
    if (!AfxChooseFolder(kio::ChooseDataFolderTitle().c_str(), "", folder)) {
        return std::nullopt;
    }
    return folder.str();
}

void SayNoStartupFile(const std::string& folder) {
    AfxMessageBox(kio::ChosenFolderLacksStartupFileMessage(folder).c_str(), MB_OK | MB_ICONEXCLAMATION);
}

} // namespace

BOOL CKioApp::InitInstance() {
    AfxEnableControlContainer();
    Enable3dControlsStatic();
    // The form is Chinese whatever the locale, and so are the toolkit's own buttons.
    if (!AfxLoadToolkitTranslations("zh_CN")) {
        kio::StandardError()
            << "kio: Qt's Chinese translations (qtbase_zh_CN.qm, Debian package qt6-translations-l10n) "
               "are not installed; standard buttons stay in English\n";
    }

    std::string folder = m_dataFolder;
    if (folder.empty()) {
        const std::optional<std::string> chosen = kio::AskForDataFolder(ChooseFolder, SayNoStartupFile);
        if (!chosen) {
            return FALSE;
        }
        folder = *chosen;
    }
    // A folder given on the command line may lack a kio.ini and is then not remembered. Reading
    // the old value first spares a write when nothing changed.
    if (!m_lastFolderFile.empty() && kio::HasStartupFile(folder) &&
        kio::ReadLastDataFolder(m_lastFolderFile) != folder) {
        // Failing to remember affects only later starts, so it is reported and the form still
        // opens.
        if (const int error = kio::WriteLastDataFolder(m_lastFolderFile, folder); error != 0) {
            kio::StandardError() << "kio: cannot remember the data folder in '" << m_lastFolderFile
                                 << "': " << std::strerror(error) << '\n';
        }
    }

    CKioDlg dlg(nullptr, folder, m_partFile);
    m_pMainWnd = &dlg;
    dlg.DoModal();

    // The form was the whole program: end without a message loop.
    return FALSE;
}
