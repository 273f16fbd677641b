#pragma once

#include <QObject>

class QLineEdit;
class QScrollBar;

// The event editor's duration box and its up/down bar, kept in step: the box
// takes digits only; a valid number typed moves the bar, and a bar step
// rewrites the box (unless it already reads that number), selects it and puts
// the focus there; Up and Down in the box step the bar. Entering the box
// selects its whole text.
class DurationBox : public QObject {
    Q_OBJECT
public:
    DurationBox(QLineEdit &box, QScrollBar &bar, QObject *parent = nullptr);

    // Rewrites the box from the bar where the two differ (the editor being shown).
    void writeFromBar();

protected:
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    void txtDuration_Change();
    void vsbDuration_Change();

    QLineEdit &m_box;
    QScrollBar &m_bar;
    bool m_DurationInvalid = false;
};
