/*
 * Recognises the tool's own files by the part of the name before the first dot, upper-cased and
 * looked up in a fixed table, and only inside the application folder. kind compares folders after
 * links and ".." are resolved, trying both the path as given and the file it leads to. role and
 * refusal turn a kind into message text, and anyIn scans a folder's entry names without checking
 * their folder.
 */
#include "core/OwnFiles.h"

#include "core/AppPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

namespace OwnFiles {
namespace {
Kind kindOfName(const QString &fileName)
{
    static const QHash<QString, Kind> kinds{
        {QStringLiteral("~TEMP"), Kind::WorkingCopy},   {QStringLiteral("DEFAULT"), Kind::Template},
        {QStringLiteral("ERRORS"), Kind::ErrorLog},     {QStringLiteral("PHONELST"), Kind::PhoneList},
        {QStringLiteral("DPHONELST"), Kind::PhoneList}, {QStringLiteral("MODEM"), Kind::ModemList},
        {QStringLiteral("DMODEM"), Kind::ModemList},    {QStringLiteral("HISTORY"), Kind::History},
    };
    // "errors.bak" gives "ERRORS" and so ErrorLog; a name with no dot is used whole, and a name
    // starting with "." gives an empty key and so None.
    return kinds.value(fileName.section(QLatin1Char('.'), 0, 0).toUpper(), Kind::None);
}

// The folder as the file system knows it (links and ".." resolved) when it exists.
QString realFolder(const QString &folder)
{
    const QFileInfo info(folder);
    const QString canonical = info.canonicalFilePath();
    // A folder that does not exist has no canonical path, so its cleaned absolute path stands in.
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}
} // namespace

Kind kind(const AppPaths &paths, const QString &path)
{
    if (path.isEmpty())
        return Kind::None;
    const QString appDir = realFolder(paths.appDir());
    // The path as given keeps a link's own name, and the canonical path names its target. A link
    // named DEFAULT in the application folder therefore counts, as does a link elsewhere to a file
    // in that folder.
    QStringList candidates{QFileInfo(path).absoluteFilePath()};
    if (const QString target = QFileInfo(path).canonicalFilePath(); !target.isEmpty())
        candidates << target;
    for (const QString &candidate : std::as_const(candidates)) {
        const QFileInfo info(candidate);
        // Folders are compared as exact strings after resolving; letter case is not ignored here.
        if (realFolder(info.absolutePath()) != appDir)
            continue;
        if (const Kind k = kindOfName(info.fileName()); k != Kind::None)
            return k;
    }
    return Kind::None;
}

QString role(Kind kind)
{
    switch (kind) {
    case Kind::WorkingCopy: return QStringLiteral("the tool's working copy of the open configuration");
    case Kind::Template: return QStringLiteral("the tool's template for new configurations");
    case Kind::ErrorLog: return QStringLiteral("the tool's error log");
    case Kind::PhoneList: return QStringLiteral("the tool's phone list");
    case Kind::ModemList: return QStringLiteral("the tool's list of modem commands");
    case Kind::History: return QStringLiteral("the tool's site history");
    case Kind::None: break;
    }
    // None has no role and gives an empty text.
    return {};
}

QString refusal(const AppPaths &paths, const QString &path, const QString &action)
{
    const Kind k = kind(paths, path);
    if (k == Kind::None)
        return {};
    // For the template and action "sent" this reads "<path> is the tool's template for new
    // configurations, not a configuration file of your own, and cannot be sent."
    return QStringLiteral("%1 is %2, not a configuration file of your own, and cannot be %3.")
        .arg(QDir::toNativeSeparators(path), role(k), action);
}

bool anyIn(const QString &folder)
{
    // Hidden entries are included; any entry whose name matches, file or folder, counts.
    const QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString &entry : entries)
        if (kindOfName(entry) != Kind::None || entry.compare(QLatin1String("settings.ini"), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}
} // namespace OwnFiles
