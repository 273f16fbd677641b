#pragma once

#include <QString>
#include <QStringList>

// What the record senders and readers need from the serial link: send one body
// and wait for its acknowledgement, write a line to the communications log
// (log_file.txt), and flag that an exception was logged. The link binds it to
// its framing and files; tests use a recording fake.
class TransferLink {
public:
    // Why a body was not acknowledged after every attempt.
    enum class Unacknowledged {
        Refused,     // the controller answered each attempt with NAK
        NoAnswer,    // nothing answered any attempt: the controller or the line fell silent
        Unclear,     // answers that were neither an ACK nor five NAKs
        LineDropped, // the modem reported NO CARRIER: the call is gone
    };

    virtual ~TransferLink() = default;

    // Frames, sends and waits for ACK; true when the body was acknowledged.
    virtual bool Send_Msg(const QString &body) = 0;
    // Why the last Send_Msg returned false.
    virtual Unacknowledged lastUnacknowledged() const { return Unacknowledged::Refused; }
    // One line of the communications log.
    virtual void writeCommLog(const QString &line) = 0;
    // Sets ExceptionsOccurred for the current transfer.
    virtual void setExceptionsOccurred() = 0;
};

// Where a transfer shows how far it got (the progress window, or the CLI).
class TransferProgress {
public:
    virtual ~TransferProgress() = default;
    virtual void WhatToDisplay(const QString &label, const QString &text, int percent) = 0;
};

// The transfer flags shared by the senders, the readers and the sequences.
struct TransferFlags {
    bool AllDone = false;      // the transfer reached its end
    bool AbortSession = false; // a record was not delivered (or not received)
    // Records the controller refused after every attempt (five NAKs), in the
    // order sent. A send that goes on past them has still not delivered the
    // programming.
    QStringList Refused;
    // Records nothing answered, and records answered by neither an ACK nor
    // five NAKs, in the order sent.
    QStringList NotAnswered;
    QStringList NotAcknowledged;
    // The modem line dropped (NO CARRIER): the transfer stopped there.
    bool LineDropped = false;
    // The record being sent when it dropped ("" when it was no record).
    QString DroppedWhileSending;
    // A record could not be built from the configuration, so it was never sent.
    bool RecordMissing = false;

    void clear()
    {
        AllDone = AbortSession = RecordMissing = LineDropped = false;
        Refused.clear();
        NotAnswered.clear();
        NotAcknowledged.clear();
        DroppedWhileSending.clear();
    }
    // The controller holds everything that was to be sent.
    bool delivered() const
    {
        return AllDone && Refused.isEmpty() && NotAnswered.isEmpty() && NotAcknowledged.isEmpty() && !LineDropped &&
               !RecordMissing;
    }
};
