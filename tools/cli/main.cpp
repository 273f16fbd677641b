// linnet-cli: the tool's link and transfer procedures from the command line,
// for scripts and tests. It never asks anything on the terminal.
#include "CliCommands.h"
#include "CliInterrupt.h"
#include "CliModem.h"
#include "CliSession.h"
#include "StoreUploadCli.h"
#include "core/Variant.h"

#include <QGuiApplication>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include <cstdio>

namespace {
QString usage(const std::vector<std::unique_ptr<CliCommand>> &commands)
{
    QString text = QStringLiteral("usage: linnet-cli [--app-dir DIR] [--port N | --device PATH] [--trace] [--no-pause] "
                                  "[--modem NUMBER] [--store URI] COMMAND [ARGS]\n"
                                  "       linnet-cli --help | -h | --version\n"
                                  "  --no-pause  skip the one-second pause before a transfer (for a simulator)\n"
                                  "  --modem NUMBER  dial NUMBER through the modem on the port first, run the\n"
                                  "              command over the call, then hang up\n"
                                  "  --store URI  the team store's PostgreSQL connection string, in place of\n"
                                  "              settings.ini's [Linnet Tools] SiteStore\n"
                                  "commands:\n");
    for (const auto &c : commands)
        text += QStringLiteral("  ") + c->name().leftJustified(12) + c->summary() + QLatin1Char('\n');
    return text;
}

// One command's usage: its arguments after the options, then what it does.
QString commandUsage(const CliCommand &command)
{
    const QString summary = command.summary();
    const qsizetype split = summary.indexOf(QLatin1String("  "));
    const QString arguments = split < 0 ? QString() : summary.left(split);
    const QString what = split < 0 ? summary : summary.mid(split + 2);
    return QStringLiteral("usage: linnet-cli [--app-dir DIR] [--port N | --device PATH] [--trace] [--no-pause] "
                          "[--modem NUMBER] [--store URI] %1%2\n  %3\n")
        .arg(command.name(), arguments.isEmpty() ? QString() : QLatin1Char(' ') + arguments, what);
}

bool isHelp(const QString &arg)
{
    return arg == QLatin1String("--help") || arg == QLatin1String("-h");
}

// The command's name: the first argument that is neither an option nor an
// option's value; "" when there is none.
std::string commandName(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (argv[i][0] != '-')
            return argv[i];
        for (const char *withValue : {"--app-dir", "--device", "--port", "--modem", "--store"})
            if (std::strcmp(argv[i], withValue) == 0)
                ++i;
    }
    return {};
}
} // namespace

int main(int argc, char **argv)
{
    // The print command lays out pages, which needs Qt's GUI part (on the
    // offscreen platform without a display); the other commands keep to Qt Core.
    std::unique_ptr<QCoreApplication> application;
    if (commandName(argc, argv) == "print") {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        application = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        application = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication &app = *application;
    // The tool's names, so that without --app-dir both use the same
    // application folder (~/.local/share/linnet-tool/linnet-tool) and settings.
    QCoreApplication::setOrganizationName(QStringLiteral("linnet-tool"));
    QCoreApplication::setApplicationName(QStringLiteral("linnet-tool"));
    const auto commands = allCliCommands();
    const QStringList args = app.arguments().mid(1);

    CliSession::Options options;
    std::optional<QString> modemNumber;
    qsizetype i = 0;
    for (; i < args.size() && args.at(i).startsWith(QLatin1Char('-')); ++i) {
        const QString &arg = args.at(i);
        const bool hasValue = i + 1 < args.size();
        if (arg == QLatin1String("--trace")) {
            options.trace = true;
        } else if (arg == QLatin1String("--no-pause")) {
            options.pause = false;
        } else if (arg == QLatin1String("--app-dir") && hasValue) {
            options.appDir = args.at(++i);
        } else if (arg == QLatin1String("--modem") && hasValue) {
            modemNumber = args.at(++i).trimmed();
            if (modemNumber->isEmpty()) {
                // As the Dial button refuses an empty number box.
                std::fprintf(stderr, "linnet-cli: Please enter the number to dial.\n");
                return CliExit::Usage;
            }
        } else if (arg == QLatin1String("--store") && hasValue) {
            options.store = args.at(++i);
        } else if (arg == QLatin1String("--device") && hasValue) {
            options.device = args.at(++i);
        } else if (arg == QLatin1String("--port") && hasValue) {
            bool ok = false;
            options.port = args.at(++i).toInt(&ok);
            if (!ok || options.port < 1 || options.port > 16) {
                std::fprintf(stderr, "linnet-cli: --port takes a number from 1 to 16\n");
                return CliExit::Usage;
            }
        } else if (isHelp(arg)) {
            std::fputs(qPrintable(usage(commands)), stdout);
            return CliExit::Ok;
        } else if (arg == QLatin1String("--version")) {
            std::fputs(qPrintable(Variant::versionText(QStringLiteral("linnet-cli"))), stdout);
            return CliExit::Ok;
        } else {
            std::fprintf(stderr, "linnet-cli: unknown option %s\n%s", qPrintable(arg), qPrintable(usage(commands)));
            return CliExit::Usage;
        }
    }
    if (i >= args.size()) {
        std::fputs(qPrintable(usage(commands)), stderr);
        return CliExit::Usage;
    }
    const QString name = args.at(i);
    for (const auto &command : commands) {
        if (command->name() != name)
            continue;
        // Help on a command touches nothing: no folder is made or locked.
        const QStringList commandArgs = args.mid(i + 1);
        if (std::any_of(commandArgs.cbegin(), commandArgs.cend(), isHelp)) {
            std::fputs(qPrintable(commandUsage(*command)), stdout);
            return CliExit::Ok;
        }
        if (command->onlyReads() && modemNumber) {
            // It neither talks to the controller nor opens the port.
            std::fprintf(stderr,
                         "linnet-cli: %s does not use the modem: --modem is for the commands that talk "
                         "to the controller\n",
                         qPrintable(name));
            return CliExit::Usage;
        }
        CliSession::Options sessionOptions = options;
        sessionOptions.readingOnly = command->onlyReads();
        // Ctrl+C and the termination signals remove the working copy a
        // command made (CliSession::useWorkingCopy).
        if (!command->onlyReads())
            CliInterrupt::install();
        CliSession session(sessionOptions);
        QString error;
        if (!session.prepare(&error)) {
            if (!error.isEmpty())
                std::fprintf(stderr, "linnet-cli: %s\n", qPrintable(error));
            return CliExit::Setup;
        }
        // The snapshots a transfer queued for the team store go up once its
        // result is printed (and a modem call is down); the store never
        // changes the exit status.
        const int waitingBefore = command->onlyReads() ? 0 : StoreUploadCli::waiting(session);
        const auto uploaded = [&](int status) {
            if (!command->onlyReads())
                StoreUploadCli::afterCommand(session, waitingBefore);
            return status;
        };
        if (!modemNumber)
            return uploaded(command->run(session, args.mid(i + 1)));
        // Over a modem: the port the dial opened stays open for the command.
        CliModem modem(session);
        if (!modem.dial(*modemNumber)) {
            std::fprintf(stderr, "linnet-cli: no modem connection to %s\n", qPrintable(*modemNumber));
            return CliExit::NoModemLink;
        }
        const int status = command->run(session, args.mid(i + 1));
        if (!modem.release()) {
            // A call left up runs up the bill and keeps the site's line busy.
            std::fprintf(stderr, "linnet-cli: the modem did not hang up: the call to %s may still be up\n",
                         qPrintable(*modemNumber));
            return uploaded(CliExit::NoModemLink);
        }
        return uploaded(status);
    }
    std::fprintf(stderr, "linnet-cli: unknown command %s\n%s", qPrintable(name), qPrintable(usage(commands)));
    return CliExit::Usage;
}
