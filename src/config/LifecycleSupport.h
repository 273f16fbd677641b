#pragma once

// What the classes of a configuration's life (the File commands, Save, the
// open steps, the conversion of older files, the Jet open, the recovery of
// unsaved work) share: their message texts and small file helpers. Internal
// to the config layer.
#include "core/AppContext.h"
#include "core/MainWindowHost.h"
#include "core/WindowlessHost.h"

#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <algorithm>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace LifecycleSupport {
inline const QString kCrLf = QStringLiteral("\r\n");
inline const QString kLfCr = QStringLiteral("\n\r");
inline const QString kFilter = QStringLiteral("Database Files (*.mdb)|*.mdb");
inline const QString kOpenTitle = QStringLiteral("Open database");
inline const QString kSaveAsTitle = QStringLiteral("Save As");
inline const QString kSaveFormsTitle = QStringLiteral("Save File");
inline const QString kFrmMenu = QStringLiteral("frmMenu");
inline const QString kRequired = QStringLiteral(" is required by the Programming Tool and cannot be selected.");
inline const QString kInvalid = QStringLiteral(" is an invalid database.");

// Errors of the file commands are logged as the main window's.
inline void log(AppContext &context, int number, const QString &description, const QString &procedure)
{
    context.log.LogError(number, description, kFrmMenu, kFrmMenu, procedure);
}

inline QString title(const AppContext &context)
{
    return context.state.variant.ProductTitle;
}

// The main window, or one without widgets while there is none (the command
// line, tests).
inline MainWindowHost &host(const AppContext &context)
{
    static WindowlessHost none;
    return context.host ? *context.host : none;
}

// Open refuses file as not a sound configuration: the problems and the
// refusal are logged, and the user is told. Always true (refused).
inline bool refuseInvalid(AppContext &context, const QString &file, const QStringList &problems)
{
    for (const QString &problem : problems)
        log(context, ErrNo::DatabaseError, problem, QStringLiteral("ValidDatabase"));
    log(context, ErrNo::DatabaseError, file + kInvalid, QStringLiteral("OpenDatabase"));
    context.prompter.message(file + kCrLf + kInvalid, kOpenTitle, Prompter::Exclamation);
    return true;
}

// The file has the read-only attribute: its owner may not write it, or we may not.
// The owner's write bit is read directly, so the attribute holds for root too.
inline bool isReadOnly(const QString &path)
{
    struct stat st {};
    const QByteArray native = QFile::encodeName(path);
    if (::stat(native.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    return (st.st_mode & S_IWUSR) == 0 || ::access(native.constData(), W_OK) != 0;
}

// A copy made before the user's file is replaced must be on disk first.
inline bool syncFile(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

inline QString nameOf(const QString &path)
{
    return path.mid(std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\'))) + 1);
}

// Same file, compared the way the tool names files: without regard to letter
// case, after resolving "..", "." and links.
inline bool sameFile(const QString &a, const QString &b)
{
    const QFileInfo fa(a), fb(b);
    if (fa.absoluteFilePath().compare(fb.absoluteFilePath(), Qt::CaseInsensitive) == 0)
        return true;
    const QString ca = fa.canonicalFilePath(), cb = fb.canonicalFilePath();
    return !ca.isEmpty() && ca.compare(cb, Qt::CaseInsensitive) == 0;
}

// The hourglass pointer for the life of a step, released early where a dialog follows.
class BusyCursor {
public:
    explicit BusyCursor(MainWindowHost &host) : m_host(host) { m_host.setBusyCursor(true); }
    ~BusyCursor() { release(); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
    void release()
    {
        if (m_on)
            m_host.setBusyCursor(false);
        m_on = false;
    }

private:
    MainWindowHost &m_host;
    bool m_on = true;
};
} // namespace LifecycleSupport
