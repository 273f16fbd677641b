#pragma once

#include "PeerLog.h"
#include "PtyMaster.h"
#include "StrictController.h"
#include "StrictModem.h"

#include <QMutex>

#include <memory>
#include <optional>
#include <thread>

// The strict controller, optionally behind a strict modem, on the master side
// of a pseudo-terminal, run by a thread of the test process. The tool opens
// device() as its serial port. stop() waits for the line to fall quiet, lets
// each side record what was left undone, and ends the thread; the results and
// the violations can be read at any time.
class StrictPeer {
public:
    explicit StrictPeer(ControllerOptions controller, std::optional<ModemOptions> modem = std::nullopt);
    ~StrictPeer();
    StrictPeer(const StrictPeer &) = delete;
    StrictPeer &operator=(const StrictPeer &) = delete;

    bool isValid() const { return m_pty.isValid(); }
    QString device() const { return m_pty.slavePath(); }

    void stop();

    QStringList violations() const { return m_log.violations(); }
    // The violations and the end of the wire transcript, for a failure message.
    std::string report() const { return m_log.report().toStdString(); }
    ControllerResults controller() const;
    ModemResults modem() const;

private:
    void run(std::stop_token stop);
    void write(const QString &who, const QByteArray &bytes);
    bool settled() const;

    PtyMaster m_pty;
    PeerLog m_log;
    std::unique_ptr<StrictController> m_controller;
    std::unique_ptr<StrictModem> m_modem;
    PeerDevice *m_front = nullptr;
    mutable QMutex m_mutex; // guards the devices and m_lastTraffic
    PeerDevice::Clock::time_point m_lastTraffic;
    bool m_stopped = false;
    std::jthread m_thread;
};
