#pragma once
// Typing as a user does: Latin text key by key; other characters arrive committed by an input
// method, as Chinese text does.

#include <QApplication>
#include <QInputMethodEvent>
#include <QString>
#include <QTest>
#include <QWidget>

namespace kio::testing {

inline void TypeInto(QWidget* target, const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClick(target, c.toLatin1());
        } else {
            QInputMethodEvent event;
            event.setCommitString(QString(c));
            QApplication::sendEvent(target, &event);
        }
    }
}

} // namespace kio::testing
