// The toolkit's floor for the start-up figure: the least a plain Qt program does to show a
// form like kio's and grab it. A QDialog as big as the main form, in the form's font, under a
// menu bar of two menus, holds the same controls as the form at the same places: the same
// kinds (editable combo boxes, edits, labels, buttons, a group box with radio buttons, a check
// box, and a list of twenty rows of speeds under a header, drawn as plain text in an area with
// scroll bars) with the same texts, so that both draw the same glyphs. It is shown modally,
// grabbed to the PNG file named on the command line once its first paint is due, and the
// program quits. It loads the toolkit's Chinese translations and writes the file as kio does,
// so that the ratio measures kio's own cost. This is the one file in bench/ that uses Qt
// directly: it is the baseline that kio's own start-up is measured against (bench/startup.sh).

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFont>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <QTranslator>
#include <QVBoxLayout>

#include <cstdio>
#include <utility>
#include <vector>

namespace {

// The size of kio's main form with its menu bar, so that both pictures cost the same to encode.
constexpr int kWidth = 743;
constexpr int kHeight = 427;

enum class Kind { Combo, Edit, ReadOnly, Label, Button, Group, Radio, Check, List };

// The main form's controls in its own units; the form's font makes a unit 1.5 pixels each way.
struct Control {
    Kind kind;
    const char* text;
    int x, y, width, height;
};

constexpr Control kControls[] = {
    {Kind::Combo, "DK-A", 64, 12, 48, 12},      {Kind::Combo, "0.18", 152, 12, 48, 12},
    {Kind::Combo, "钢", 299, 12, 48, 12},       {Kind::Group, "", 13, 30, 195, 21},
    {Kind::Edit, "0", 277, 35, 40, 14},         {Kind::Edit, "0", 388, 35, 40, 14},
    {Kind::Combo, "2", 64, 62, 48, 12},         {Kind::Edit, "0", 163, 62, 64, 12},
    {Kind::Combo, "60", 273, 62, 48, 12},       {Kind::Edit, "2.1", 64, 82, 48, 14},
    {Kind::Edit, "4.2", 65, 100, 47, 14},       {Kind::Edit, "5.25", 64, 120, 48, 14},
    {Kind::Edit, "0", 64, 139, 48, 14},         {Kind::Edit, "0", 64, 160, 49, 14},
    {Kind::Edit, "0", 64, 181, 48, 14},         {Kind::Edit, "0", 64, 200, 48, 14},
    {Kind::Edit, "0", 64, 220, 48, 14},         {Kind::Edit, "0", 64, 238, 48, 14},
    {Kind::Button, "计算", 285, 240, 50, 14},   {Kind::Button, "确定", 361, 240, 50, 14},
    {Kind::Button, "取消", 425, 240, 50, 14},   {Kind::Label, "机  台", 7, 14, 37, 10},
    {Kind::Label, "线经", 110, 11, 44, 13},     {Kind::Label, "工件材料", 223, 10, 54, 14},
    {Kind::Radio, "close", 28, 35, 36, 10},     {Kind::Radio, "open U", 84, 35, 40, 10},
    {Kind::Radio, "open all", 152, 35, 48, 10}, {Kind::Label, "转角", 223, 35, 40, 16},
    {Kind::Label, "孔数", 348, 35, 34, 14},     {Kind::Label, "修刀", 7, 62, 33, 12},
    {Kind::Label, "线长", 117, 62, 42, 12},     {Kind::Label, "厚度", 243, 62, 27, 12},
    {Kind::Label, "第一刀", 13, 80, 49, 16},    {Kind::Label, "第二刀", 13, 100, 51, 14},
    {Kind::Label, "第三刀", 13, 120, 51, 14},   {Kind::Label, "第四刀", 13, 139, 51, 15},
    {Kind::Label, "第五刀", 13, 160, 51, 16},   {Kind::Label, "第六刀", 13, 181, 51, 13},
    {Kind::Label, "第七刀", 13, 200, 51, 14},   {Kind::Label, "第八刀", 13, 219, 51, 15},
    {Kind::Label, "第九刀", 13, 240, 51, 12},   {Kind::ReadOnly, "0", 117, 82, 44, 14},
    {Kind::ReadOnly, "0", 117, 100, 44, 14},    {Kind::ReadOnly, "0", 117, 120, 44, 14},
    {Kind::ReadOnly, "0", 117, 140, 44, 14},    {Kind::ReadOnly, "0", 117, 160, 44, 14},
    {Kind::ReadOnly, "0", 117, 181, 44, 14},    {Kind::ReadOnly, "0", 117, 200, 44, 14},
    {Kind::ReadOnly, "0", 117, 219, 44, 14},    {Kind::ReadOnly, "0", 117, 240, 44, 14},
    {Kind::Label, "工时", 161, 240, 48, 12},    {Kind::ReadOnly, "0", 215, 240, 58, 14},
    {Kind::Check, "Hour", 347, 62, 66, 12},     {Kind::Button, "导入数据库", 167, 82, 50, 14},
    {Kind::List, "", 174, 100, 313, 134},       {Kind::Label, "DK-A钢0.18.dat", 365, 10, 123, 14},
};

// Twenty rows of a speed table under a header: the thickness and nine passes' speeds, drawn
// as text cell by cell, the least a list of them takes.
class SpeedList final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        const int rowHeight = fontMetrics().height() + 2;
        for (int pass = 0; pass <= 9; ++pass) {
            const QRect cell(pass * 66, 0, 66, rowHeight);
            painter.drawRect(cell.adjusted(0, 0, -1, -1));
            painter.drawText(cell.adjusted(3, 0, 0, 0), Qt::AlignVCenter,
                             pass ? QStringLiteral("%1rd").arg(pass) : QStringLiteral("厚度"));
        }
        for (int row = 1; row <= 20; ++row) {
            for (int pass = 0; pass <= 9; ++pass) {
                const QString text = pass == 0   ? QString::number(10 * row)
                                     : pass <= 3 ? QString::number(125.0 / (row * pass + 4), 'f', 1)
                                                 : QStringLiteral("0.0");
                painter.drawText(QRect(pass * 66 + 3, row * rowHeight, 63, rowHeight), Qt::AlignVCenter, text);
            }
        }
    }
};

QWidget* MakeControl(const Control& control, QWidget* parent) {
    const QString text = QString::fromUtf8(control.text);
    switch (control.kind) {
    case Kind::Combo: {
        auto* combo = new QComboBox(parent);
        combo->setEditable(true);
        combo->addItems({text, QStringLiteral("铝"), QStringLiteral("硬质合金")});
        return combo;
    }
    case Kind::Edit:
        return new QLineEdit(text, parent);
    case Kind::ReadOnly: {
        auto* edit = new QLineEdit(text, parent);
        edit->setReadOnly(true);
        return edit;
    }
    case Kind::Label:
        return new QLabel(text, parent);
    case Kind::Button:
        return new QPushButton(text, parent);
    case Kind::Group:
        return new QGroupBox(parent);
    case Kind::Radio:
        return new QRadioButton(text, parent);
    case Kind::Check:
        return new QCheckBox(text, parent);
    case Kind::List: {
        // Wider and taller than its place, as the form's list is: both scroll bars show.
        auto* area = new QScrollArea(parent);
        auto* rows = new SpeedList;
        rows->setFixedSize(10 * 66, 21 * 18);
        area->setWidget(rows);
        return area;
    }
    }
    return nullptr;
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
    auto* layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* menuBar = new QMenuBar(&dialog);
    const std::pair<const char*, std::vector<const char*>> menus[] = {
        {"文件 ", {"打开旧文件", "新建文件", "保存", "另存为"}}, {"系统", {"密码", "管理员"}}};
    for (const auto& [title, items] : menus) {
        QMenu* menu = menuBar->addMenu(QString::fromUtf8(title));
        for (const char* item : items)
            menu->addAction(QString::fromUtf8(item));
    }
    layout->setMenuBar(menuBar);
    auto* client = new QWidget(&dialog);
    layout->addWidget(client);
    for (const Control& control : kControls) {
        QWidget* widget = MakeControl(control, client);
        widget->setGeometry(control.x * 3 / 2, control.y * 3 / 2, control.width * 3 / 2, control.height * 3 / 2);
    }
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
