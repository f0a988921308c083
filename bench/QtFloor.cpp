// The toolkit's floor for the start-up figure: the least a Qt program does to show a dialog
// like kio's and grab it. A QDialog with 56 plain widgets (labels, edits, buttons and combo
// boxes, as many as the main form has controls, with Chinese texts as its have) under a menu
// bar of two menus, as big as the form and in the form's font, is shown modally, grabbed to
// the PNG file named on the command line once its first paint is due, and the program quits.
// It loads the toolkit's Chinese translations and writes the file as kio does, so that the
// ratio measures kio's own cost. This is the one file in bench/ that uses Qt directly: it is
// the baseline that kio's own start-up is measured against (bench/startup.sh).

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFont>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QTimer>
#include <QTranslator>

#include <cstdio>
#include <utility>
#include <vector>

namespace {

constexpr int kWidgetCount = 56;
constexpr int kColumns = 8;
// The size of kio's main form with its menu bar, so that both pictures cost the same to encode.
constexpr int kWidth = 743;
constexpr int kHeight = 427;

QWidget* MakeWidget(int index, QWidget* parent) {
    const QString text = QStringLiteral("速度 %1").arg(index + 1);
    switch (index % 4) {
    case 0:
        return new QLabel(text, parent);
    case 1:
        return new QLineEdit(QString::number(12.5 * index), parent);
    case 2:
        return new QPushButton(text, parent);
    default: {
        auto* combo = new QComboBox(parent);
        combo->addItems({QStringLiteral("钢"), QStringLiteral("铝"), QStringLiteral("硬质合金")});
        return combo;
    }
    }
}

// The form's font: 宋体 9 pt, or the first installed of the stand-ins kio takes for it, in
// whole pixels. Naming one installed family is the cheapest way for Qt to find the font.
QFont FormFont() {
    QFont font;
    font.setStyleHint(QFont::Serif);
    const QStringList installed = QFontDatabase::families();
    for (const QString& family : {QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("AR PL UMing CN")}) {
        if (installed.contains(family)) {
            font.setFamily(family);
            break;
        }
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int dpi = screen ? qRound(screen->logicalDotsPerInchY()) : 96;
    font.setPixelSize((9 * dpi + 36) / 72);
    return font;
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s PNG-FILE\n", argv[0]);
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    QTranslator translator;
    if (translator.load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&translator);

    QDialog dialog;
    dialog.setFont(FormFont());
    dialog.setWindowTitle(QStringLiteral("kio"));
    auto* layout = new QGridLayout(&dialog);
    auto* menuBar = new QMenuBar(&dialog);
    const std::pair<const char*, std::vector<const char*>> menus[] = {
        {"文件 ", {"打开旧文件", "新建文件", "保存", "另存为"}}, {"系统", {"密码", "管理员"}}};
    for (const auto& [title, items] : menus) {
        QMenu* menu = menuBar->addMenu(QString::fromUtf8(title));
        for (const char* item : items)
            menu->addAction(QString::fromUtf8(item));
    }
    layout->setMenuBar(menuBar);
    for (int i = 0; i < kWidgetCount; ++i)
        layout->addWidget(MakeWidget(i, &dialog), i / kColumns, i % kColumns);
    dialog.resize(kWidth, kHeight);

    bool saved = false;
    QTimer::singleShot(0, &dialog, [&] {
        QCoreApplication::processEvents(); // let pending layout and paint requests settle
        // Written as kio writes its screenshot: whole or not at all (QSaveFile flushes it to disk).
        QSaveFile file(path);
        saved = file.open(QIODevice::WriteOnly) && dialog.grab().save(&file, "PNG") && file.commit();
        dialog.reject();
    });
    dialog.exec();
    if (!saved)
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
    return saved ? 0 : 1;
}
