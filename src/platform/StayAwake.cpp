#include "platform/StayAwake.h"

#include "platform/SessionBuses.h"

#include <QCoreApplication>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QLoggingCategory>
#include <QMutex>

#include <optional>

// Why there is no lock is a debug line, shown when asked for with
// QT_LOGGING_RULES="linnet.awake.debug=true": a machine without logind is no fault.
Q_LOGGING_CATEGORY(lcStayAwake, "linnet.awake", QtInfoMsg)

namespace {
// logind answers at once; a bus that does not must not hold up an exchange.
constexpr int kCallTimeoutMs = 2000;

struct Inhibition {
    QMutex mutex;
    int scopes = 0;
    std::optional<QDBusUnixFileDescriptor> lock; // closed when reset
    bool unavailable = false;                    // no bus or no logind: not asked again
};

Inhibition &inhibition()
{
    static Inhibition instance;
    return instance;
}

// Asks logind for the lock; the descriptor, or nothing with why.
std::optional<QDBusUnixFileDescriptor> inhibit(const QString &why, QString *failure)
{
    QDBusConnection bus = SessionBuses::system();
    if (!bus.isConnected()) {
        *failure = QStringLiteral("no system bus (%1)").arg(bus.lastError().message());
        return std::nullopt;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("Inhibit"));
    QString who = QCoreApplication::applicationName();
    if (who.isEmpty())
        who = QStringLiteral("linnet");
    call << QStringLiteral("sleep:idle") << who << why << QStringLiteral("block");
    const QDBusMessage reply = bus.call(call, QDBus::Block, kCallTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        *failure = reply.errorName() + QStringLiteral(": ") + reply.errorMessage();
        return std::nullopt;
    }
    const auto fd = qvariant_cast<QDBusUnixFileDescriptor>(reply.arguments().constFirst());
    if (!fd.isValid()) {
        *failure = QStringLiteral("logind's answer holds no file descriptor");
        return std::nullopt;
    }
    return fd;
}
} // namespace

StayAwake::StayAwake(const QString &why)
{
    Inhibition &state = inhibition();
    const QMutexLocker lock(&state.mutex);
    if (state.scopes++ > 0 || state.unavailable)
        return;
    QString failure;
    state.lock = inhibit(why, &failure);
    if (!state.lock) {
        state.unavailable = true;
        qCDebug(lcStayAwake).noquote() << "no inhibitor lock against sleep:" << failure;
    }
}

StayAwake::~StayAwake()
{
    Inhibition &state = inhibition();
    const QMutexLocker lock(&state.mutex);
    if (--state.scopes == 0)
        state.lock.reset();
}

bool StayAwake::held()
{
    Inhibition &state = inhibition();
    const QMutexLocker lock(&state.mutex);
    return state.lock.has_value();
}

void StayAwake::retry()
{
    Inhibition &state = inhibition();
    const QMutexLocker lock(&state.mutex);
    state.unavailable = false;
}
