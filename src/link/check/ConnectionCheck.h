#pragma once

#include "link/LinkSettings.h"
#include "link/Revisions.h"
#include "link/check/ConnectionFinding.h"
#include "platform/serial/SerialDeviceFacts.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class ModComm;

// Checks the configured port step by step and says, for each step, what it
// found and what to do: does the device exist (with its by-id name and
// description), may this session open it (the device's group, and whether a
// fresh login is needed), is it busy and by which process, are programs known
// to take USB serial adapters present (brltty, ModemManager), does a USB
// adapter hold short replies back (its latency timer), and does a
// controller answer the revision request. Synchronous: it runs on the link
// thread (or the command line's only thread), like every exchange.
class ConnectionCheck {
public:
    // What the check asks the system, replaceable in tests.
    struct System {
        std::function<SerialDeviceFacts::Access(const QString &device)> access;
        std::function<SerialDeviceFacts::OpenProbe(const QString &device)> probeOpen;
        std::function<QList<SerialDeviceFacts::Holder>(const QString &device)> holders;
        std::function<QString(const QString &device)> byIdName;
        std::function<QString(const QString &device)> description;
        std::function<QStringList()> byIdEntries;
        std::function<QList<qint64>(const QString &command)> running;
        std::function<bool(const QString &package)> installed;
        std::function<QStringList(const QString &pattern)> udevRules;
        std::function<std::optional<int>(const QString &device)> latencyTimer;
        std::function<QString(const QString &device)> driver;

        static System real();
    };

    // settings: the link settings the check runs with, a copy taken on the
    // thread that owns the application state.
    ConnectionCheck(ModComm &comm, LinkSettings settings, System system = System::real());

    // The device the link opens for the configured port ("" when none is configured).
    QString device() const;
    // Runs every step. The link's port is closed first (so the check sees
    // other programs, not the tool itself) and again at the end.
    QList<ConnectionFinding> run();

    // After run(): the revision the controller reported, none when it did not answer.
    const std::optional<QString> &controllerRevision() const { return m_revision; }
    const Revisions &revisions() const { return m_revisions; }

private:
    ConnectionFinding networkFinding(const QString &device) const;
    ConnectionFinding deviceFinding(const QString &device, bool exists) const;
    ConnectionFinding accessFinding(const QString &device, const SerialDeviceFacts::Access &access) const;
    ConnectionFinding busyFinding(const QString &device) const;
    std::optional<ConnectionFinding> latencyFinding(const QString &device) const;
    ConnectionFinding grabberFinding(const QString &key, const QString &program, const QString &package,
                                     const QString &rulePattern, const QString &stop) const;
    ConnectionFinding controllerFinding(const QString &device);

    ModComm &m_comm;
    LinkSettings m_settings;
    System m_system;
    std::optional<QString> m_revision;
    Revisions m_revisions;
};
