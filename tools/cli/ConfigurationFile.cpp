/*
 * Prepares the working database for commands that take a configuration file, and checks output
 * paths before any work is done. openConfiguration refuses an unreadable file and logs it as File
 * > Open does, then fills the working copy by Jet import, by old-format conversion or by a plain
 * copy, and runs the open steps. Import checks workingCopyHoldsUnsavedWork before it overwrites
 * the working copy. unwritableTarget gives in plain words why a path cannot take an output.
 */
#include "ConfigurationFile.h"

#include "CliSession.h"
#include "config/ConfigFileProbe.h"
#include "config/JetOpen.h"
#include "config/OldFileConversion.h"
#include "config/OpenSteps.h"
#include "config/UnsavedMarker.h"
#include "config/ValidityCheck.h"
#include "config/WorkingCopy.h"
#include "core/FileProblems.h"
#include "platform/Database.h"

#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace {
// A refused open goes to the errors database as the tool's File > Open logs it.
void logOpenFailure(AppContext &context, int number, const QString &description)
{
    const QString form = QStringLiteral("frmMenu");
    context.log.LogError(number, description, form, form, QStringLiteral("OpenDatabase"));
}
} // namespace

bool openConfiguration(CliSession &session, const QString &argument)
{
    AppContext &context = session.context();
    const QString file = QFileInfo(argument).absoluteFilePath();
    if (const QString why = FileProblems::whyNotReadable(file); !why.isEmpty()) {
        if (FileProblems::isMissing(why)) {
            session.err() << file << " does not exist." << Qt::endl;
            logOpenFailure(context, ErrNo::FileNotFound,
                           ErrorLog::standardMessage(ErrNo::FileNotFound) + QStringLiteral(": ") + file);
        } else {
            session.err() << "File " << file << " did not open: " << why << Qt::endl;
            logOpenFailure(context, ErrNo::PermissionDenied, file + QStringLiteral(": ") + why);
        }
        return false;
    }
    const QString working = context.paths.TempDbPath();
    // Armed before anything is written to the working copy, so an interrupt or any early return
    // below leaves no working copy behind, unless the unsaved marker exists.
    session.useWorkingCopy();
    WorkingCopy copy(context);
    OpenSteps steps(context);
    // Jet is tested first, then the older format; only a file of neither kind is copied as it is.
    if (ConfigFileProbe::probe(file) == ConfigFileProbe::Kind::Jet) {
        if (!JetOpen(context).ImportJetToWorkingDatabase(file))
            return false;
        session.err() << file << " is a Jet (Access) file: it was imported for this run and left unchanged."
                      << Qt::endl;
    } else if (steps.OldAccess(file)) {
        if (!OldFileConversion(context, copy, steps).ConvertToWorkingDatabase(file))
            return false;
        session.err() << file << " is of an older format: it was converted for this run and left unchanged."
                      << Qt::endl;
    } else if (!context.files.fcnCopyFile(file, working)) {
        session.err() << "cannot copy " << file << " to " << working << Qt::endl;
        logOpenFailure(context, ErrNo::PathFileAccessError, QStringLiteral("cannot copy ") + file);
        return false;
    }
    // A copied file can keep a read-only source's mode; the owner gets write permission because
    // the open steps and later commands work on this file.
    QFile::setPermissions(working, QFile::permissions(working) | QFile::WriteOwner);
    if (!steps.apply()) {
        // Opened read-only only to list the validity problems for the message; the refused copy is
        // still removed when the session ends, as at any other end.
        Database db(working, Database::Mode::ReadOnly);
        const QString problems = ValidityCheck::check(db).problems.join(u"; ");
        session.err() << file << " is not a valid configuration file: " << problems << Qt::endl;
        logOpenFailure(context, ErrNo::DatabaseError,
                       file + QStringLiteral(" is not a valid configuration file: ") + problems);
        return false;
    }
    // Set only after every step passed, so a refused file never becomes the current file name.
    context.state.CurrentFileName = file;
    return true;
}

bool workingCopyHoldsUnsavedWork(CliSession &session)
{
    const AppPaths &paths = session.context().paths;
    // Only the marker is tested, not the copy's content, so a marker without any working copy
    // still holds the command back.
    if (!UnsavedMarker(paths.UnsavedMarkerPath()).exists())
        return false;
    session.err() << "The working copy " << paths.TempDbPath()
                  << " holds changes the Programming Tool has not saved. Start the tool to recover or discard them, "
                     "then try again."
                  << Qt::endl;
    return true;
}

QString unwritableTarget(const QString &path)
{
    const QFileInfo info(path);
    const QFileInfo folder(info.absolutePath());
    // The checks go from the folder to the file, so the most basic reason wins; for example
    // out/a.mdb with no folder out gives "the folder /abs/out does not exist.".
    if (!folder.exists())
        return QStringLiteral("the folder %1 does not exist.").arg(folder.absoluteFilePath());
    if (!folder.isDir())
        return QStringLiteral("%1 is not a folder.").arg(folder.absoluteFilePath());
    if (info.isDir())
        return QStringLiteral("it is a folder.");
    if (info.exists() && !info.isFile())
        return QStringLiteral("it is not a regular file.");
    // Creating or replacing an entry needs both write and search permission on the folder;
    // access() tests them for the real user.
    if (::access(QFile::encodeName(folder.absoluteFilePath()).constData(), W_OK | X_OK) != 0)
        return QStringLiteral("permission denied in the folder %1.").arg(folder.absoluteFilePath());
    return {};
}
