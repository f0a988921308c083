// The application object and the program's start on QApplication. AfxWinMain registers the
// resources, creates the QApplication (each dialog sets its template's font on its own
// window, so the application font stays Qt's) and runs InitInstance. The layer has only
// modal dialogs, whose loops are QDialog::exec, so there is no application loop to run
// afterwards, whatever InitInstance returns; the exit code is 0 unless a screenshot asked for
// could not be written. The application title is the executable's
// name without extension unless the constructor is given one.

#include "WinApp.h"

#include "ResourceTable.h"
#include "internal/AppRun.h"
#include "internal/IconHandle.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <cerrno>
#include <string>

namespace {

CWinApp* g_app = nullptr;
bool g_screenshotFailed = false;
QTranslator* g_toolkitTranslator = nullptr;

std::string ExecutableTitle() {
    std::string name = program_invocation_short_name;
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0)
        name.resize(dot);
    return name;
}

} // namespace

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
    ON_COMMAND(ID_HELP, &ThisClass::OnHelp)
END_MESSAGE_MAP()

CWinApp::CWinApp(const char* appName) : m_appName(appName ? CString(appName) : CString(ExecutableTitle())) {
    g_app = this;
}

CWinApp::~CWinApp() {
    if (g_app == this)
        g_app = nullptr;
}

BOOL CWinApp::InitInstance() {
    return TRUE;
}

HICON CWinApp::LoadIcon(UINT id) const {
    return LoadIconResource(id);
}

void CWinApp::OnHelp() {} // there is no help file to open

CWinApp* AfxGetApp() {
    return g_app;
}

int AfxWinMain(int argc, char** argv, const ResourceTable& resources) {
    AfxSetResourceTable(&resources);
    QApplication application(argc, argv);
    CWinApp* app = AfxGetApp();
    if (!app)
        return 1;
    app->InitInstance();
    return g_screenshotFailed ? 1 : 0;
}

void MarkScreenshotFailed() {
    g_screenshotFailed = true;
}

void RemoveToolkitTranslations() {
    if (g_toolkitTranslator)
        QCoreApplication::removeTranslator(g_toolkitTranslator);
}

bool AfxDisplayAvailable() {
    // The first platform named, without its options ("xcb:option=value;wayland").
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM").split(';').constFirst().split(':').constFirst().trimmed();
    const bool needsDisplay = platform.isEmpty() || platform == "xcb" || platform.startsWith("wayland");
    return !needsDisplay || !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

bool AfxLoadToolkitTranslations(const char* language) {
    QCoreApplication* application = QCoreApplication::instance();
    if (!application || !language)
        return false;
    auto* translator = new QTranslator(application);
    if (!translator->load(QStringLiteral("qtbase_") + QString::fromLatin1(language),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    if (!QCoreApplication::installTranslator(translator))
        return false;
    g_toolkitTranslator = translator;
    return true;
}
