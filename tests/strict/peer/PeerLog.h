#pragma once

#include <QByteArrayView>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <chrono>

// What the peer saw: the violations of the protocol it found (a test expects
// none) and a transcript of the wire for whoever reads a failure. Written by
// the peer's thread, read by the test's; every call takes the lock.
class PeerLog {
public:
    using Clock = std::chrono::steady_clock;

    PeerLog();

    void violation(const QString &text);
    void note(const QString &text);
    // One chunk of the wire; direction is "tool" or the name of the side that wrote it.
    void wire(const QString &from, QByteArrayView bytes);

    QStringList violations() const;
    QStringList transcript() const;
    // For a failing assertion: the violations, the wire around the first of
    // them, and the wire's last lines.
    QString report() const;

private:
    void add(const QString &line);

    mutable QMutex m_mutex;
    Clock::time_point m_start;
    QStringList m_violations;
    QStringList m_transcript;
    qsizetype m_dropped = 0;         // lines dropped from the transcript's front
    qsizetype m_firstViolation = -1; // its line, counted from the very first
};
