// Draws the user guide's picture of what kio reads from a part: the cut length of both
// contours, the sharp corners (a tangent rounded corner is none), and one start hole per
// closed contour; and the part as a DXF drawing. Built and run by make-part-picture.sh; not part
// of kio.

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

// The part in mm: a 80 x 50 plate with a chamfer, a rounded corner of radius 10 and a 20 x 15
// window. Outer length 80 + 40 + 5 pi + 50 + 20 sqrt 2 + 30, window 70.
constexpr double kScale = 5;         // pixels per mm
constexpr QPointF kOrigin{150, 320}; // where (0, 0) mm is drawn

QPointF At(double x, double y) {
    return {kOrigin.x() + x * kScale, kOrigin.y() - y * kScale};
}

QPainterPath Outer() {
    QPainterPath path(At(0, 0));
    path.lineTo(At(80, 0));
    path.lineTo(At(80, 40));
    path.arcTo(QRectF(At(60, 50), At(80, 30)), 0, 90); // centre (70, 40), counter-clockwise
    path.lineTo(At(20, 50));
    path.lineTo(At(0, 30));
    path.closeSubpath();
    return path;
}

QPainterPath Window() {
    QPainterPath path(At(30, 15));
    path.lineTo(At(50, 15));
    path.lineTo(At(50, 30));
    path.lineTo(At(30, 30));
    path.closeSubpath();
    return path;
}

void Label(QPainter& p, QPointF at, const QString& text, const QColor& colour) {
    p.setPen(colour);
    p.drawText(at, text);
}

void Corner(QPainter& p, QPointF at) {
    p.setPen(QPen(QColor(200, 30, 30), 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(at, 7, 7);
}

void StartHole(QPainter& p, QPointF hole, QPointF onContour) {
    const QColor blue(20, 90, 200);
    p.setPen(QPen(blue, 1.5, Qt::DashLine));
    p.drawLine(hole, onContour);
    p.setPen(QPen(blue, 1.5));
    p.setBrush(blue);
    p.drawEllipse(hole, 4.5, 4.5);
}

// The same part as a DXF drawing, to drop on the form and to check the numbers above with.
bool WriteDxf(const char* path) {
    std::FILE* file = std::fopen(path, "w");
    if (!file)
        return false;
    std::fputs("0\nSECTION\n2\nENTITIES\n", file);
    const auto line = [file](double x1, double y1, double x2, double y2) {
        std::fprintf(file, "0\nLINE\n8\n0\n10\n%g\n20\n%g\n11\n%g\n21\n%g\n", x1, y1, x2, y2);
    };
    line(0, 0, 80, 0);
    line(80, 0, 80, 40);
    std::fputs("0\nARC\n8\n0\n10\n70\n20\n40\n40\n10\n50\n0\n51\n90\n", file);
    line(70, 50, 20, 50);
    line(20, 50, 0, 30);
    line(0, 30, 0, 0);
    line(30, 15, 50, 15);
    line(50, 15, 50, 30);
    line(50, 30, 30, 30);
    line(30, 30, 30, 15);
    std::fputs("0\nENDSEC\n0\nEOF\n", file);
    return std::fclose(file) == 0;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s OUT.png OUT.dxf\n", argv[0]);
        return 2;
    }
    QImage image(820, 460, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QFont font;
    font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("AR PL UMing CN")});
    font.setPointSize(10);
    p.setFont(font);

    const QColor cut(30, 30, 30);
    const QColor grey(120, 120, 120);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(225, 228, 232));
    p.drawPath(Outer().subtracted(Window()));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(cut, 3));
    p.drawPath(Outer());
    p.drawPath(Window());

    for (const QPointF corner :
         {At(0, 0), At(80, 0), At(20, 50), At(0, 30), At(30, 15), At(50, 15), At(50, 30), At(30, 30)})
        Corner(p, corner);
    StartHole(p, At(-14, 12), At(0, 12));
    StartHole(p, At(40, 22.5), At(40, 15));

    const QPointF arcMiddle = At(70 + 10 * std::numbers::sqrt2 / 2, 40 + 10 * std::numbers::sqrt2 / 2);
    p.setPen(QPen(grey, 1));
    p.drawLine(arcMiddle, At(88, 52) + QPointF(-4, 4));
    Label(p, At(88, 52) + QPointF(0, 4), QStringLiteral("圆角 R10：相切，不算转角"), grey);
    Label(p, At(88, 52) + QPointF(0, 22), QStringLiteral("rounded, tangent: no corner"), grey);
    Label(p, At(-27, 18), QStringLiteral("起割孔 start hole"), QColor(20, 90, 200));
    Label(p, At(34, 11), QStringLiteral("起割孔"), QColor(20, 90, 200));
    Label(p, At(30, 34), QStringLiteral("内孔 hole 20 × 15"), cut);
    Label(p, At(-27, 58), QStringLiteral("○ 转角 corner（方向变化大于 30°）"), QColor(200, 30, 30));

    const double outer = 80 + 40 + 5 * std::numbers::pi + 50 + 20 * std::numbers::sqrt2 + 30;
    const QString legend[] = {
        QStringLiteral("线长 length = 外轮廓 outer %1 mm + 内孔 hole 70.000 mm = %2 mm")
            .arg(outer, 0, 'f', 3)
            .arg(outer + 70, 0, 'f', 3),
        QStringLiteral("转角 corners = 4 + 4 = 8        孔数 holes = 闭合轮廓 closed contours = 2"),
        QStringLiteral("图纸不画引入线；3B、ISO 程序的引入线照切割计入 (a program's lead-in is cut and counted)"),
    };
    double y = 380;
    for (const QString& line : legend) {
        Label(p, QPointF(30, y), line, cut);
        y += 24;
    }
    p.end();
    return image.save(QString::fromLocal8Bit(argv[1])) && WriteDxf(argv[2]) ? 0 : 1;
}
