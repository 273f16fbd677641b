#pragma once

// The event editor opened on schedule 1 of a working copy, and what its tests
// read from it.
#include "ScheduleWindowFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

class EventEditor : public ScheduleWindowFixture {
protected:
    // Opens schedule 1 and its editor by Add (or Edit).
    frmEvent *editorOn(int command = frmSched::kAdd)
    {
        sched = openSchedule(1);
        return sched ? openEditor(sched, command) : nullptr;
    }

    QString lastPrompt() { return prompter().asked().isEmpty() ? QString() : prompter().asked().last().text; }
    QString lastTitle() { return prompter().asked().isEmpty() ? QString() : prompter().asked().last().title; }
    static bool checked(QWidget *w, const QString &name) { return control<QAbstractButton>(w, name)->isChecked(); }
    static QString visibleModeLabel(frmEvent *e)
    {
        QStringList visible;
        for (const QString &name : {u"lblViewEvent"_s, u"lblAddEvent"_s, u"lblEditEvent"_s})
            if (control<QLabel>(e, name)->isVisibleTo(e))
                visible << control<QLabel>(e, name)->text();
        return visible.join(u'|');
    }

    frmSched *sched = nullptr;
};
