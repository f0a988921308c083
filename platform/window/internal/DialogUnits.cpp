// Dialog units on Qt. The base units are computed the classic way from the template font
// with QFontMetrics at the screen's logical DPI: the horizontal unit from the average
// advance of the 52 Latin letters, the vertical one from the font height (ascent + descent).
// The font size is set in whole pixels (MulDiv(points, dpi, 72)) as the classic platform
// does, so metrics match the pixel font the controls draw with.

#include "DialogUnits.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QStringList>

QFont DialogFont(const char* faceName, int pointSize) {
    const QStringList installed = QFontDatabase::families();
    QStringList candidates{QString::fromUtf8(faceName ? faceName : ""), QStringLiteral("SimSun"),
                           QStringLiteral("AR PL UMing CN")};
    QFont font;
    font.setStyleHint(QFont::Serif);
    for (const QString& family : candidates) {
        if (!family.isEmpty() && installed.contains(family)) {
            font.setFamily(family);
            break;
        }
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int dpi = screen ? qRound(screen->logicalDotsPerInchY()) : 96;
    font.setPixelSize(MulDiv(pointSize, dpi, 72));
    return font;
}

DialogUnits DialogUnits::ForFont(const QFont& font) {
    QString letters;
    for (char c = 'A'; c <= 'Z'; ++c)
        letters += QLatin1Char(c);
    for (char c = 'a'; c <= 'z'; ++c)
        letters += QLatin1Char(c);
    const QFontMetrics metrics(font);
    return {(metrics.horizontalAdvance(letters) / 26 + 1) / 2, metrics.height()};
}
