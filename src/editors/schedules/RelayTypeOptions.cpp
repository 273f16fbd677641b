#include "editors/schedules/RelayTypeOptions.h"

#include "core/ErrorLog.h"

#include <QLabel>
#include <QRadioButton>

#include <algorithm>

RelayTypeOptions::RelayTypeOptions(const Options &options, QLabel &label, ErrorLog &log, QString windowName,
                                   QObject *parent)
    : QObject(parent), m_options(options), m_label(label), m_log(log), m_windowName(std::move(windowName))
{
    for (int n = 1; n <= ScheduleEvent::kRelayTypes; ++n) {
        connect(m_options[n], &QRadioButton::clicked, this, [this, n] { optTone_Click(n); });
        connect(m_options[n], &QRadioButton::toggled, this, &RelayTypeOptions::keepCheckedToneTabStop);
    }
}

void RelayTypeOptions::optTone_Click(int tone)
{
    m_tone = tone;
    m_label.setText(QString::number(tone));
}

void RelayTypeOptions::takeChecked()
{
    int checked = 1;
    for (int n = 1; n <= ScheduleEvent::kRelayTypes; ++n)
        if (m_options[n]->isChecked())
            checked = n;
    optTone_Click(checked);
}

void RelayTypeOptions::set(int tone)
{
    optTone_Click(tone);
    if (tone >= 1 && tone <= ScheduleEvent::kRelayTypes) {
        m_options[tone]->setChecked(true);
        return;
    }
    if (tone != 0)
        m_log.LogError(ErrNo::InvalidProcedureCall, QStringLiteral("Relay type ") + QString::number(tone), m_windowName,
                       m_windowName, QStringLiteral("lblTone"));
    // No option shows a relay type outside 1-4: clear them all rather than
    // leave the previous event's option ticked.
    for (int n = 1; n <= ScheduleEvent::kRelayTypes; ++n) {
        m_options[n]->setAutoExclusive(false);
        m_options[n]->setChecked(false);
        m_options[n]->setAutoExclusive(true);
    }
}

// Tab into the relay types lands on the checked option, and Tab from it leaves
// them: only the checked one is a tab stop (the arrow keys move between them).
// Qt itself keeps only the last focused option as the tab stop, which is a
// stale one once another event is shown.
void RelayTypeOptions::keepCheckedToneTabStop()
{
    const bool anyChecked =
        std::any_of(m_options.begin() + 1, m_options.end(), [](const QRadioButton *o) { return o->isChecked(); });
    if (!anyChecked)
        return;
    for (int n = 1; n <= ScheduleEvent::kRelayTypes; ++n)
        m_options[n]->setFocusPolicy(m_options[n]->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
}
