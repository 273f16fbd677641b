#pragma once

#include <QString>

#include <atomic>
#include <functional>

class Clock;
class ErrorLog;
class ModComm;

// The search for the port on which the controller (or a modem) answers: every
// port number 1-16 in turn, stopping at the first that answers. Synchronous,
// on the link thread; the selected port (CommPort) is the same afterwards as
// before, whatever was found. The model name (for the result line) is a copy
// the caller takes on its own thread.
class PortSearch {
public:
    // A controller that keeps answering with an impossible date and time is
    // asked this many times, then taken for no controller.
    static constexpr int kInvalidReplyLimit = 3;
    // Each port number moves the bar by this much (16 ports: 96 %).
    static constexpr int kPercentPerPort = 6;

    // port: the port being tried, 0 before the first and after the last.
    using Progress = std::function<void(int port, int percent, const QString &text)>;
    // True when a modem answers on the open port (an AT command answered OK).
    using ModemCheck = std::function<bool()>;

    struct Result {
        int port = -1; // the port found, -1 for none
        QString text;  // the result line shown to the user
    };

    PortSearch(ModComm &comm, QString modelName, ErrorLog &log, const Clock &clock);

    // Whether a device path is worth a probe; by default it must exist.
    void setDeviceExists(std::function<bool(const QString &)> exists) { m_exists = std::move(exists); }
    // Checked before each port: once set, the search ends with what it has.
    void setStopFlag(const std::atomic_bool *stop) { m_stop = stop; }

    Result AutoFindComm(const Progress &progress);
    Result AutoFindModem(const ModemCheck &checkForModem, const Progress &progress);

    // The controller probe on the current port: opens it without handshaking
    // and asks for the date and time; true when a possible date and time comes back.
    bool CheckDate();

private:
    Result search(bool modem, const ModemCheck &checkForModem, const Progress &progress);
    bool probeModem(const ModemCheck &checkForModem);
    void logOpenFailure(const QString &procedure);

    ModComm &m_comm;
    const QString m_modelName;
    ErrorLog &m_log;
    const Clock &m_clock;
    std::function<bool(const QString &)> m_exists;
    const std::atomic_bool *m_stop = nullptr;
};
