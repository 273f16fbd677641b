#include "modem/ports/PortSearch.h"

#include "core/ErrorLog.h"
#include "link/ModComm.h"
#include "link/datetime/DateTimeEngine.h"
#include "modem/ports/PortNames.h"
#include "platform/serial/PortMap.h"
#include "platform/serial/SerialPort.h"

namespace {
const QString kForm = QStringLiteral("frmComport");
const QString kResults = QStringLiteral("frmCommResults");

QString percentText(int percent)
{
    return QString::number(percent) + QStringLiteral(" %");
}
} // namespace

PortSearch::PortSearch(ModComm &comm, QString modelName, ErrorLog &log, const Clock &clock)
    : m_comm(comm), m_modelName(std::move(modelName)), m_log(log), m_clock(clock), m_exists(&PortNames::deviceExists)
{
}

void PortSearch::logOpenFailure(const QString &procedure)
{
    // A device that is there but cannot be opened (busy, or no permission)
    // counts as one without a controller; the log says why, for the technician.
    const QString cause = m_comm.openFailure();
    m_log.LogError(ErrNo::DeviceNotAvailable, cause.isEmpty() ? m_comm.settings().device(m_comm.ports()) : cause, kForm,
                   kForm, procedure);
}

bool PortSearch::CheckDate()
{
    DateTimeEngine engine(m_comm, m_clock);
    if (!engine.openPort()) {
        logOpenFailure(QStringLiteral("CheckDate"));
        return false;
    }
    for (int reply = 0; reply < kInvalidReplyLimit; ++reply) {
        const DateTimeEngine::Reading r = engine.queryDateTime();
        if (!r.queryAccepted || !r.replied)
            return false;
        if (r.valid)
            return true;
    }
    return false;
}

bool PortSearch::probeModem(const ModemCheck &checkForModem)
{
    if (!m_comm.Init_Comm(SerialPort::HandshakeRtsCts)) {
        logOpenFailure(QStringLiteral("AutoFindMdem"));
        return false;
    }
    return checkForModem && checkForModem();
}

PortSearch::Result PortSearch::AutoFindComm(const Progress &progress)
{
    return search(false, {}, progress);
}

PortSearch::Result PortSearch::AutoFindModem(const ModemCheck &checkForModem, const Progress &progress)
{
    return search(true, checkForModem, progress);
}

PortSearch::Result PortSearch::search(bool modem, const ModemCheck &checkForModem, const Progress &progress)
{
    const QString procedure = modem ? QStringLiteral("AutoFindMdem") : QStringLiteral("AutoFinDComm");
    const auto report = [&progress](int port, int percent) {
        if (progress)
            progress(port, percent, percentText(percent));
    };
    // Each port is probed with the link's settings for that port; the
    // application's settings are left to the caller, which keeps the result.
    const LinkSettings restore = m_comm.settings();

    m_comm.files().closeCommLog();
    if (!m_comm.files().createCommLog())
        m_log.LogError(ErrNo::PathFileAccessError, m_comm.files().commLogPath(), kForm, kResults, procedure);

    report(0, 0);
    m_comm.Exit_Comm();

    int found = -1;
    for (int p = PortMap::kFirstPort; p <= PortMap::kLastPort; ++p) {
        if (m_stop && m_stop->load())
            break;
        // The search is over the numbered ports, never the network port.
        LinkSettings probe = restore;
        probe.commPort = p;
        probe.networkPort.clear();
        m_comm.useSettings(probe);
        report(p, kPercentPerPort * p);
        // A port without a device is passed over at once: opening it could
        // only fail, and it is not worth the probe's time-outs.
        if (!m_exists(m_comm.ports().devicePath(p)))
            continue;
        if (modem ? probeModem(checkForModem) : CheckDate()) {
            found = p;
            break;
        }
        m_comm.Exit_Comm();
    }

    m_comm.Exit_Comm();
    report(0, 100);

    Result result;
    result.port = found;
    if (found > 0)
        result.text =
            modem ? QStringLiteral("Modem found on Com") + QString::number(found) + QLatin1Char(':')
                  : m_modelName + QStringLiteral(" System found on Com") + QString::number(found) + QLatin1Char(':');
    else
        result.text =
            modem ? QStringLiteral("Modem not found.") : QStringLiteral("Can't communcate with system on any port");

    m_comm.files().closeCommLog();
    m_comm.useSettings(restore);
    return result;
}
