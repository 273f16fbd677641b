#include "app/ToolHandOver.h"
#include "app/ToolLink.h"
#include "app/ToolModem.h"
#include "app/ToolStore.h"
#include "app/ToolTools.h"
#include "config/FileLifecycle.h"
#include "core/AppContext.h"
#include "core/AppIdentity.h"
#include "core/ErrorLog.h"
#include "core/Variant.h"
#include "editors/EditorsRegistration.h"
#include "modemui/ModemWindowsRegistration.h"
#include "platform/InstanceChannel.h"
#include "platform/Registry.h"
#include "platform/UnixSignals.h"
#include "shell/MessageBoxPrompter.h"
#include "shell/frmMenu.h"
#include "store/StoreFileCommands.h"
#include "store/StoreUploader.h"
#include "ui/WindowRegistry.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QMessageBox>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {
// The tool's command line, for both the run without a display (--help,
// --version) and the run with windows.
struct ToolOptions {
    QCommandLineParser parser;
    const QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Print the version and end.")};
    const QCommandLineOption appDir{QStringLiteral("app-dir"),
                                    QStringLiteral("Application folder (settings, errors log, templates)."),
                                    QStringLiteral("DIR")};
    const QCommandLineOption noSplash{QStringLiteral("no-splash"), QStringLiteral("Skip the splash window.")};
    const QCommandLineOption device{
        QStringLiteral("device"),
        QStringLiteral("Serial device to talk to the controller on, whatever the Com Port setting (a simulator's "
                       "pseudo-terminal, /dev/ttyUSB0...)."),
        QStringLiteral("PATH")};
    const QCommandLineOption port{QStringLiteral("port"),
                                  QStringLiteral("Port number 1-16 to use for this run instead of the Com Port "
                                                 "setting."),
                                  QStringLiteral("N")};

    ToolOptions()
    {
        parser.setApplicationDescription(QStringLiteral("Programming tool for Linnet paging and intercom controllers"));
        parser.addHelpOption();
        parser.addOptions({version, appDir, noSplash, device, port});
        parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("Configuration file to open."),
                                     QStringLiteral("[FILE.mdb]"));
    }
};

void setApplicationNames()
{
    // The default application folder is ~/.local/share/linnet-tool/linnet-tool;
    // the application name is also the windows' class (the desktop entry's
    // StartupWMClass) and the desktop file name their Wayland app id.
    QCoreApplication::setOrganizationName(AppIdentity::applicationName());
    QCoreApplication::setApplicationName(AppIdentity::applicationName());
    QGuiApplication::setDesktopFileName(AppIdentity::desktopFileName());
}

// --help and --version answer without windows, so they work without a display
// (in a terminal over ssh, in a package check): the command line is read with
// Qt Core only. Any other run needs the display and reads it again below.
bool answersWithoutWindows(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i)
        for (const char *option : {"-h", "--help", "-?", "--help-all", "-v", "--version"})
            if (std::strcmp(argv[i], option) == 0)
                return true;
    return false;
}
} // namespace

int main(int argc, char **argv)
{
    if (answersWithoutWindows(argc, argv)) {
        QCoreApplication app(argc, argv);
        setApplicationNames();
        ToolOptions options;
        options.parser.process(app); // --help prints and ends here
        if (options.parser.isSet(options.version)) {
            std::fputs(qPrintable(Variant::versionText(AppIdentity::applicationName())), stdout);
            return 0;
        }
    }

    QApplication app(argc, argv);
    setApplicationNames();
    ToolOptions options;
    QCommandLineParser &parser = options.parser;
    parser.process(app);
    const QCommandLineOption &appDirOption = options.appDir;
    const QCommandLineOption &noSplashOption = options.noSplash;
    const QCommandLineOption &deviceOption = options.device;
    const QCommandLineOption &portOption = options.port;

    ToolLink::Options linkOptions;
    linkOptions.device = parser.value(deviceOption);
    if (parser.isSet(portOption)) {
        bool ok = false;
        linkOptions.port = parser.value(portOption).toInt(&ok);
        if (!ok || linkOptions.port < PortMap::kFirstPort || linkOptions.port > PortMap::kLastPort) {
            std::fprintf(stderr, "linnet-tool: --port takes a number from 1 to 16\n");
            return 2;
        }
    }

    const AppPaths paths(parser.isSet(appDirOption) ? parser.value(appDirOption) : AppPaths::defaultAppDir());
    // A file opened from the file manager while the tool runs on the same
    // application folder goes to that tool, which opens it as File > Open does.
    const QString channelName = InstanceChannel::serverName(paths.appDir());
    if (const QStringList files = parser.positionalArguments();
        !files.isEmpty() && InstanceChannel::handOver(channelName, files.first()))
        return 0;
    QString error;
    if (!paths.seedFromTemplates(&error)) {
        std::fprintf(stderr, "linnet-tool: %s\n", qPrintable(error));
        QMessageBox::critical(nullptr, QStringLiteral("linnet-tool"), error);
        return 1;
    }

    MessageBoxPrompter prompter;
    QtRegistry registry;
    AppContext context(paths, prompter, registry);

    WindowRegistry windows;
    registerEditorWindows(windows);
    registerModemWindows(windows);
    // A programming window registered with a slip is a fault of this build:
    // say which and stop, rather than run with a window missing from the menus.
    if (!windows.refusals().isEmpty()) {
        const QString error = QStringLiteral("Windows refused by the registry:\n") + windows.refusals().join(u'\n');
        std::fprintf(stderr, "linnet-tool: %s\n", qPrintable(error));
        QMessageBox::critical(nullptr, QStringLiteral("linnet-tool"), error);
        return 1;
    }

    frmMenu menu(context, windows);
    prompter.setParent(&menu);

    FileLifecycle fileLifecycle(context);
    // The File commands with the team store around them (exactly the
    // lifecycle's while no store is set).
    StoreFileCommands storeFiles(context, fileLifecycle);
    menu.setFileCommands(&storeFiles);

    linkOptions.updateData = [&context] { OpenSteps(context).UpdateData(); };
    ToolLink link(context, menu, windows, &storeFiles, linkOptions);
    ToolModem modem(context, menu, windows, link);
    ToolTools tools(context, menu, link, &storeFiles);
    ToolStore store(context, menu, storeFiles);
    QObject::connect(&store, &ToolStore::storeChanged, &tools.uploader(), &StoreUploader::trigger);

    // A termination signal (logging out, kill, Ctrl+C, a closed terminal) runs
    // the shut-down without questions, from the first message start-up may
    // wait on (the splash, a recovery offer, a file that does not open). The
    // process then ends at once, so that nothing the signal interrupted (a
    // dialog, a wait on the serial link) carries on after the port is closed
    // and the working copy set aside. Before start-up owns the application
    // folder there is nothing of this run's to keep, and nothing is written.
    UnixSignals termination({SIGTERM, SIGINT, SIGHUP});
    QObject::connect(&termination, &UnixSignals::received, &menu, [&menu] {
        if (menu.ownsApplicationFolder())
            menu.shutDownWithoutQuestions();
        std::fflush(nullptr);
        ::_exit(0);
    });

    if (!menu.Load(!parser.isSet(noSplashOption)))
        return 1;
    menu.show();
    // The folder is ours from here: later starts with a file hand it to us.
    InstanceChannel channel;
    if (!channel.listen(channelName))
        context.log.LogError(ErrNo::PathFileAccessError,
                             QStringLiteral("Files opened while the tool runs cannot be received: ") +
                                 channel.errorString(),
                             QStringLiteral("frmMenu"), QStringLiteral("frmMenu"), QStringLiteral("Load"));
    // A file handed over waits while anything is under way with the
    // controller or the modem.
    ToolHandOver handOver(channel, menu, storeFiles, [&context] { return context.state.Busy.value() != BusyState(); });
    // After the single-instance check of Load: the working copy is ours.
    const bool recovered = fileLifecycle.offerRecovery();
    // Nothing of the team store's is open yet: what the last run left waiting is done now, off the UI thread.
    store.startUp();
    // A file named on the command line (a file manager's "Open") opens as
    // File > Open opens it, unless recovered changes now hold the working copy.
    if (const QStringList files = parser.positionalArguments(); !files.isEmpty()) {
        if (recovered)
            prompter.message(files.first() + QStringLiteral(" was not opened: the recovered changes are open as "
                                                            "Untitled. Save them, then open it with File > Open."),
                             QStringLiteral("linnet-tool"), Prompter::Exclamation);
        else
            storeFiles.OpenDatabase(files.first());
    }

    return app.exec();
}
