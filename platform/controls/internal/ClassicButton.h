#pragma once
// Check boxes and radio buttons that behave as the classic ones: the whole control takes
// clicks, a click always selects a radio button (the group is cleared by the caller) and
// toggles a check box between clear and ticked, and the text sits the classic 3 pixels right
// of the indicator (narrower than Qt's gap, so captions fit the widths templates give them),
// centred in the space there with BS_CENTER unless it does not fit.

#include <QCheckBox>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

#include <type_traits>

template <typename Base> class ClassicButton final : public Base {
public:
    ClassicButton(bool centred, QWidget* parent) : Base(parent), m_centred(centred) {}

protected:
    bool hitButton(const QPoint& pos) const override { return this->rect().contains(pos); }

    void nextCheckState() override {
        if constexpr (std::is_same_v<Base, QRadioButton>) {
            this->setChecked(true);
        } else {
            this->setCheckState(this->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
            this->setTristate(false);
        }
    }

    void paintEvent(QPaintEvent*) override {
        constexpr bool radio = std::is_same_v<Base, QRadioButton>;
        constexpr int kGap = 3;
        QStylePainter painter(this);
        QStyleOptionButton option;
        this->initStyleOption(&option);
        QStyleOptionButton indicator = option;
        indicator.rect = this->style()->subElementRect(
            radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &option, this);
        painter.drawPrimitive(radio ? QStyle::PE_IndicatorRadioButton : QStyle::PE_IndicatorCheckBox, indicator);
        QRect textArea = option.rect;
        textArea.setLeft(indicator.rect.right() + 1 + kGap);
        const bool fits = this->fontMetrics().horizontalAdvance(this->text()) <= textArea.width();
        const int flags =
            ((m_centred && fits) ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter | Qt::TextShowMnemonic;
        painter.drawItemText(textArea, flags, option.palette, this->isEnabled(), this->text(), QPalette::WindowText);
        if (this->hasFocus()) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            focus.rect =
                this->fontMetrics().boundingRect(textArea, flags, this->text()).adjusted(-1, 0, 1, 0) & option.rect;
            painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
        }
    }

private:
    bool m_centred;
};
