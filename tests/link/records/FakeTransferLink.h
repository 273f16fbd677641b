/*
 * Stands in for the record transfer link and its progress display, keeping every call for tests to
 * inspect. Send_Msg records the body before asking `answer`, so a refused body still appears in
 * `sent`. RecordingProgress keeps each WhatToDisplay call in order, and percents() gives just
 * their percentages.
 */
#pragma once

#include "link/records/TransferLink.h"

#include <QList>
#include <QStringList>

#include <functional>

// Records every body sent and every communications-log line; answers with ACK
// unless the scripted answer says otherwise.
class FakeTransferLink : public TransferLink {
public:
    bool Send_Msg(const QString &body) override
    {
        sent << body;
        return answer(body);
    }
    void writeCommLog(const QString &line) override { log << line; }
    void setExceptionsOccurred() override { exceptions = true; }

    // Acknowledges every body by default; a test replaces this to refuse chosen ones.
    std::function<bool(const QString &)> answer = [](const QString &) { return true; };
    QStringList sent;
    QStringList log;
    bool exceptions = false;
};

class RecordingProgress : public TransferProgress {
public:
    struct Shown {
        QString label, text;
        int percent;
    };
    void WhatToDisplay(const QString &label, const QString &text, int percent) override
    {
        shown << Shown{label, text, percent};
    }
    QList<int> percents() const
    {
        QList<int> values;
        for (const Shown &s : shown)
            values << s.percent;
        return values;
    }
    QList<Shown> shown;
};
