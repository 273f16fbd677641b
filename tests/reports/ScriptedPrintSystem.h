#pragma once

#include "reports/PrintSystem.h"

#include <QStringList>

// A print system whose answers a test sets: the printer a job goes to, the
// printer's refusal before the job and the job's failure after it ("" for
// none), and every question it was asked, in order.
class ScriptedPrintSystem : public PrintSystem {
public:
    QString printerOf(const QPrinter &) const override { return printer; }
    QString refusal(const QString &printer) const override
    {
        asked << QStringLiteral("refusal ") + printer;
        return refusing.isEmpty() || printer == refusing ? refuse : QString();
    }
    int jobMark(const QString &printer) const override
    {
        asked << QStringLiteral("mark ") + printer;
        return mark;
    }
    QString jobFailure(const QString &printer, const QString &title, int since) const override
    {
        asked << QStringLiteral("job %1 \"%2\" after %3").arg(printer, title).arg(since);
        return fail;
    }

    QString printer = QStringLiteral("office"); // "" for a job to a file
    QString refuse;
    QString refusing; // the one printer refuse is for; empty: every printer
    QString fail;
    int mark = 41;
    mutable QStringList asked;
};
