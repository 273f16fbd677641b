#pragma once

#include "editors/schedules/ScheduleEvent.h"

#include <QObject>

#include <array>

class ErrorLog;
class QLabel;
class QRadioButton;

// The event editor's relay-type options (1-4) and the hidden label holding
// the chosen type. A type outside 1-4 (a damaged file) clears every option
// and is logged; only the checked option is a tab stop.
class RelayTypeOptions : public QObject {
    Q_OBJECT
public:
    using Options = std::array<QRadioButton *, ScheduleEvent::kRelayTypes + 1>; // 1-4 used

    RelayTypeOptions(const Options &options, QLabel &label, ErrorLog &log, QString windowName,
                     QObject *parent = nullptr);

    int value() const { return m_tone; }
    // Shows a stored event's type.
    void set(int tone);
    // Takes the checked option's type (the first when none is checked).
    void takeChecked();

private:
    void optTone_Click(int tone);
    void keepCheckedToneTabStop();

    Options m_options;
    QLabel &m_label;
    ErrorLog &m_log;
    QString m_windowName;
    int m_tone = 0;
};
