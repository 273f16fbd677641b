#include "editors/schedules/DurationBox.h"

#include "core/Utility.h"
#include "editors/schedules/EventEditorLayout.h"
#include "editors/schedules/EventValidation.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QTimer>

namespace {
constexpr QChar kDeleteChar = QChar(0x7f);
} // namespace

DurationBox::DurationBox(QLineEdit &box, QScrollBar &bar, QObject *parent) : QObject(parent), m_box(box), m_bar(bar)
{
    m_box.installEventFilter(this);
    connect(&m_box, &QLineEdit::textChanged, this, &DurationBox::txtDuration_Change);
    connect(&m_bar, &QScrollBar::valueChanged, this, &DurationBox::vsbDuration_Change);
}

void DurationBox::writeFromBar()
{
    if (m_box.text() != QString::number(EventEditorLayout::barValue(&m_bar)))
        vsbDuration_Change();
}

void DurationBox::txtDuration_Change()
{
    const QString text = m_box.text();
    m_DurationInvalid = !durationTextValid(text);
    if (!m_DurationInvalid)
        EventEditorLayout::setBarValue(&m_bar, text.toInt());
}

void DurationBox::vsbDuration_Change()
{
    const int seconds = EventEditorLayout::barValue(&m_bar);
    if (m_box.text() == QString::number(seconds))
        return;
    if (!m_DurationInvalid && m_box.text().toInt() == seconds)
        return;
    m_box.setText(QString::number(seconds));
    m_DurationInvalid = false;
    m_box.selectAll();
    m_box.setFocus();
}

bool DurationBox::eventFilter(QObject *watched, QEvent *e)
{
    if (watched != &m_box)
        return QObject::eventFilter(watched, e);
    if (e->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(e);
        // Up and Down step the seconds as the box's bar does (the bar holds
        // the negated value: its step up raises the number).
        if ((key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) && key->modifiers() == Qt::NoModifier) {
            m_bar.triggerAction(key->key() == Qt::Key_Up ? QAbstractSlider::SliderSingleStepSub
                                                         : QAbstractSlider::SliderSingleStepAdd);
            return true;
        }
        // Editing and navigation keys, Backspace and shortcuts pass; any other
        // character but a digit is discarded.
        const QString text = key->text();
        const bool printable = !text.isEmpty() && text.front().unicode() >= 0x20 && text.front() != kDeleteChar;
        if (printable && (text.size() > 1 || Utility::Allow_digits_only(text.front().unicode()) == 0))
            return true;
    } else if (e->type() == QEvent::FocusIn) {
        // Entering the box selects its whole text (after the click that placed the caret).
        QTimer::singleShot(0, &m_box, &QLineEdit::selectAll);
    }
    return QObject::eventFilter(watched, e);
}
