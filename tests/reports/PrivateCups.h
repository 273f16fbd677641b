#pragma once

#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <unistd.h>

// A CUPS scheduler of the test's own: cupsd in a temporary folder, listening
// on a socket there, with no other client; stopped when the object goes (also
// when the test fails). Every libcups call of this process, Qt's included,
// goes to it through CUPS_SERVER, so a test must start it before anything
// asks the print system. error() says why it did not start.
class PrivateCups {
public:
    PrivateCups()
    {
        const QString cupsd = QStandardPaths::findExecutable(QStringLiteral("cupsd"), {QStringLiteral("/usr/sbin")});
        if (cupsd.isEmpty() || lpadmin().isEmpty()) {
            m_error = QStringLiteral("cupsd and lpadmin are not installed (packages cups-daemon, cups-client)");
            return;
        }
        const QString root = m_dir.path();
        for (const char *sub : {"spool", "cache", "state", "log"})
            QDir(root).mkpath(QString::fromLatin1(sub));
        // Run as root, the scheduler refuses to stay root: it works as lp,
        // which must reach its folders.
        const bool asRoot = ::geteuid() == 0;
        const QString user = asRoot ? QStringLiteral("lp") : QString::fromLocal8Bit(qgetenv("USER"));
        if (asRoot) {
            QFile::setPermissions(root, QFile::permissions(root) | QFile::ExeOther | QFile::ReadOther);
            for (const char *sub : {"spool", "cache", "state"})
                QProcess::execute(QStringLiteral("chown"), {user, root + u'/' + QLatin1String(sub)});
        }
        write(QStringLiteral("cupsd.conf"),
              QStringLiteral("Listen %1\nLogLevel warn\nWebInterface No\nBrowsing No\nDefaultAuthType None\n"
                             "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                             "<Location /admin>\n  Order allow,deny\n  Allow all\n</Location>\n"
                             "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n")
                  .arg(socket()));
        write(QStringLiteral("cups-files.conf"),
              QStringLiteral("ServerRoot %1\nRequestRoot %1/spool\nCacheDir %1/cache\nStateDir %1/state\n"
                             "TempDir %1/spool\nErrorLog %1/log/error_log\nAccessLog %1/log/access_log\n"
                             "PageLog %1/log/page_log\nFileDevice Yes\n%2")
                  .arg(root, asRoot ? QStringLiteral("User lp\nGroup lp\nSystemGroup root\n") : QString()));
        pointAt(QFile::encodeName(socket()));
        m_scheduler.setProcessChannelMode(QProcess::MergedChannels);
        m_scheduler.start(cupsd, {QStringLiteral("-f"), QStringLiteral("-c"), root + QStringLiteral("/cupsd.conf"),
                                  QStringLiteral("-s"), root + QStringLiteral("/cups-files.conf")});
        m_scheduler.waitForStarted(5000);
        for (int i = 0; i < 100 && m_scheduler.state() == QProcess::Running; ++i) {
            if (run(QStringLiteral("lpstat"), {QStringLiteral("-r")}).contains("is running"))
                return;
            QThread::msleep(50);
        }
        m_error = QStringLiteral("cupsd did not start: ") + QString::fromLocal8Bit(m_scheduler.readAll()) + log();
    }
    ~PrivateCups()
    {
        m_scheduler.terminate();
        if (!m_scheduler.waitForFinished(5000))
            m_scheduler.kill();
        m_scheduler.waitForFinished(3000);
        pointAt({});
    }
    PrivateCups(const PrivateCups &) = delete;
    PrivateCups &operator=(const PrivateCups &) = delete;

    bool running() const { return m_error.isEmpty(); }
    const QString &error() const { return m_error; }
    QString socket() const { return m_dir.filePath(QStringLiteral("cups.sock")); }

    // A printer whose jobs go nowhere (a raw queue on /dev/null), taking jobs.
    bool addPrinter(const QString &name)
    {
        return admin(lpadmin(), {QStringLiteral("-p"), name, QStringLiteral("-v"), QStringLiteral("file:///dev/null"),
                                 QStringLiteral("-E")});
    }
    bool removePrinter(const QString &name) { return admin(lpadmin(), {QStringLiteral("-x"), name}); }
    bool reject(const QString &name)
    {
        return admin(QStandardPaths::findExecutable(QStringLiteral("cupsreject"), {QStringLiteral("/usr/sbin")}),
                     {name});
    }
    // The jobs of every state the scheduler holds for name, one line each.
    QStringList jobs(const QString &name)
    {
        return QString::fromLocal8Bit(run(QStringLiteral("lpstat"),
                                          {QStringLiteral("-W"), QStringLiteral("all"), QStringLiteral("-o"), name}))
            .split(u'\n', Qt::SkipEmptyParts);
    }
    QString log() const
    {
        QFile f(m_dir.filePath(QStringLiteral("log/error_log")));
        return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
    }

private:
    // libcups keeps the server it first found for the rest of the process;
    // cupsSetServer changes it (null: the default again). The programs this
    // object runs find it through the environment.
    static void pointAt(const QByteArray &server)
    {
        if (server.isEmpty())
            qunsetenv("CUPS_SERVER");
        else
            qputenv("CUPS_SERVER", server);
        using SetServer = void (*)(const char *);
        if (auto set = reinterpret_cast<SetServer>(QLibrary::resolve(QStringLiteral("cups"), 2, "cupsSetServer")))
            set(server.isEmpty() ? nullptr : server.constData());
    }
    static QString lpadmin()
    {
        return QStandardPaths::findExecutable(QStringLiteral("lpadmin"), {QStringLiteral("/usr/sbin")});
    }
    void write(const QString &name, const QString &text)
    {
        QFile f(m_dir.filePath(name));
        if (f.open(QIODevice::WriteOnly))
            f.write(text.toUtf8());
    }
    QByteArray run(const QString &program, const QStringList &args)
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(program, args);
        p.waitForFinished(10000);
        return p.readAll();
    }
    bool admin(const QString &program, const QStringList &args)
    {
        QProcess p;
        p.start(program, args);
        return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

    QTemporaryDir m_dir;
    QProcess m_scheduler;
    QString m_error;
};
