/*
 * Parses the simulator's command line into SimOptions. parse walks the arguments once and takes
 * each option's value from the next argument. It hands revisions to parseRevision and each --fault
 * to applyFault, which sets fields of SimCore::Faults. Every failure returns false and leaves a
 * message in *error when error is non-null; fields already set on out stay set. Options not given
 * keep whatever out already held. A repeated option's later value wins, and --fault and
 * --modem-answer add one entry per use, a repeated key replacing the earlier entry.
 */
#include "SimOptions.h"

#include "SimModem.h"

#include <QRegularExpression>

bool SimOptions::parseRevision(const QString &text, int &major, int &minor)
{
    // One or two digits on each side of the dot, so "2.5" gives minor 5 rather than 50, and
    // "2.005" is refused. On failure, major and minor are left untouched.
    static const QRegularExpression re(QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})$"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return false;
    major = m.captured(1).toInt();
    minor = m.captured(2).toInt();
    return true;
}

bool SimOptions::applyFault(const QString &fault, SimCore::Faults &faults, QString *error)
{
    // nak- and drop-record= take one ASCII letter, stored uppercase as the key: nak-h=5 sets
    // naks['H'] to 5.
    static const QRegularExpression nak(QStringLiteral("^nak-([a-zA-Z])=(\\d+)$"));
    static const QRegularExpression delay(QStringLiteral("^delay=(\\d+)$"));
    static const QRegularExpression drop(QStringLiteral("^drop-record=([a-zA-Z])(?::(\\d+))?$"));
    if (fault == QLatin1String("silent")) {
        faults.silent = true;
    } else if (fault == QLatin1String("blank-ack")) {
        faults.blankAck = true;
    } else if (fault == QLatin1String("bad-checksum")) {
        faults.badChecksum = true;
    } else if (fault == QLatin1String("unknown-type")) {
        faults.unknownType = true;
    } else if (fault == QLatin1String("no-dst")) {
        faults.noDaylight = true;
    } else if (fault == QLatin1String("invalid-date")) {
        faults.lostClock = true;
    } else if (const auto m = delay.match(fault); m.hasMatch()) {
        // delay=0 is accepted and means no delay. A number too large for toInt converts to 0.
        faults.delay = std::chrono::milliseconds(m.captured(1).toInt());
    } else if (const auto d = drop.match(fault); d.hasMatch()) {
        // Without :N the first record is dropped. :0 is refused here, and so is a count too large
        // for toInt, since it converts to 0.
        const int which = d.captured(2).isEmpty() ? 1 : d.captured(2).toInt();
        if (which < 1) {
            if (error)
                *error = QStringLiteral("drop-record counts records from 1: ") + fault;
            return false;
        }
        // One drop per letter: a second drop-record for the same letter replaces the earlier
        // count.
        faults.drops[d.captured(1).toUpper().at(0).toLatin1()] = which;
    } else if (const auto n = nak.match(fault); n.hasMatch()) {
        // A second nak fault for the same letter replaces the earlier count rather than adding to
        // it.
        faults.naks[n.captured(1).toUpper().at(0).toLatin1()] = n.captured(2).toInt();
    } else {
        if (error)
            *error = QStringLiteral("unknown fault: ") + fault;
        return false;
    }
    return true;
}

QString SimOptions::usage()
{
    // The 62 bytes named here match AdapterHold::kPacketPayload.
    return QStringLiteral(
        "usage: linnet-sim [--device PATH | --listen HOST:PORT [--rfc2217]] [--pace BAUD] [--reply-latency MS] [--rev "
        "M.mm] [--main-rev M.mm] "
        "[--third-rev M.mm]\n"
        "                  [--option-card 1|2] [--clock-card] [--fault NAME]... [--verbose]\n"
        "                  [--modem [--connect-delay MS] [--modem-answer NUMBER=RESULT]...]\n"
        "       linnet-sim --help | --version\n"
        "Without --device, opens a pseudo-terminal and prints \"PTY <path>\" as its first line.\n"
        "--listen serves one network client at a time, as a serial device server (raw TCP, or Telnet\n"
        "        Com Port Control with --rfc2217), and prints \"LISTEN <host>:<port>\" (port 0: any free one).\n"
        "--rev is the second CPU's revision (the one a transfer checks).\n"
        "--reply-latency holds the replies as a USB-serial adapter with that latency timer holds what it\n"
        "        reads (16 is an FTDI adapter's default): up to MS per batch, or until 62 bytes are held.\n"
        "Faults: silent, blank-ack, bad-checksum, unknown-type, delay=MS, nak-<type>=N (e.g. nak-h=5),\n"
        "        no-dst (no daylight-saving support), invalid-date (the clock reports month 13 until set),\n"
        "        drop-record=<type>[:N] (acknowledges the Nth record of that type, default the first, and does\n"
        "        not store it; e.g. drop-record=c:12)\n"
        "--modem puts a Hayes modem in front of the controller: it answers AT commands, and a dial\n"
        "        (ATDT<number>, or ATX1D) after --connect-delay MS (default 1500) with CONNECT 9600, or\n"
        "        with the result --modem-answer NUMBER=RESULT gives that number: BUSY, NO DIAL TONE,\n"
        "        NO CARRIER, CONNECT <speed>, CARRIER <speed> or SILENT (no answer). Once connected,\n"
        "        bytes pass to the controller until \"+++\" returns to command mode.\n");
}

bool SimOptions::parse(const QStringList &args, SimOptions &out, QString *error)
{
    // Returning false from the lambda lets each error exit in a single return statement.
    auto fail = [error](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        // i moves past the value only when one exists, so an option at the end fails instead of
        // reading past args. A value that starts with "--" is taken as is: "--device --verbose"
        // sets the device path to "--verbose".
        auto value = [&](QString &v) {
            if (i + 1 >= args.size())
                return false;
            v = args.at(++i);
            return true;
        };
        QString v;
        if (arg == QLatin1String("--clock-card")) {
            out.revision.clockCard = true;
        } else if (arg == QLatin1String("--rfc2217")) {
            out.rfc2217 = true;
        } else if (arg == QLatin1String("--listen")) {
            if (!value(out.listen))
                return fail(QStringLiteral("--listen needs HOST:PORT"));
        } else if (arg == QLatin1String("--verbose")) {
            out.verbose = true;
        } else if (arg == QLatin1String("--modem")) {
            out.modem = true;
        } else if (arg == QLatin1String("--connect-delay")) {
            bool ok = false;
            int ms = 0;
            // The comma expression converts first and then tests ok. Negative values are refused
            // and zero is accepted.
            if (!value(v) || (ms = v.toInt(&ok), !ok) || ms < 0)
                return fail(QStringLiteral("--connect-delay needs milliseconds"));
            out.connectDelay = std::chrono::milliseconds(ms);
        } else if (arg == QLatin1String("--modem-answer")) {
            // eq < 1 refuses a missing '=' (-1, also when no value follows) and an empty number
            // such as "=BUSY". The split is at the first '=', and the result must pass validAnswer
            // exactly, so "555=connect 9600" fails on letter case.
            const qsizetype eq = value(v) ? v.indexOf(QLatin1Char('=')) : -1;
            if (eq < 1 || !SimModem::validAnswer(v.mid(eq + 1)))
                return fail(QStringLiteral("--modem-answer needs NUMBER=RESULT (BUSY, NO DIAL TONE, NO CARRIER, "
                                           "CONNECT <speed>, CARRIER <speed> or SILENT)"));
            out.modemAnswers.insert(v.left(eq), v.mid(eq + 1));
        } else if (arg == QLatin1String("--device")) {
            if (!value(out.device))
                return fail(QStringLiteral("--device needs a path"));
        } else if (arg == QLatin1String("--reply-latency")) {
            bool ok = false;
            int ms = 0;
            // The same check as --connect-delay, with 255 ms as the upper limit.
            if (!value(v) || (ms = v.toInt(&ok), !ok) || ms < 0 || ms > 255)
                return fail(QStringLiteral("--reply-latency needs milliseconds (0 to 255, as an adapter's timer)"));
            out.replyLatency = std::chrono::milliseconds(ms);
        } else if (arg == QLatin1String("--pace")) {
            bool ok = false;
            // out.pace is written before the check, so a refused value still lands there. 0 is
            // accepted, and setPace treats it as no pacing.
            if (!value(v) || (out.pace = v.toInt(&ok), !ok) || out.pace < 0)
                return fail(QStringLiteral("--pace needs a baud rate"));
        } else if (arg == QLatin1String("--rev") || arg == QLatin1String("--main-rev") ||
                   arg == QLatin1String("--third-rev")) {
            int major = 0, minor = 0;
            if (!value(v) || !parseRevision(v, major, minor))
                return fail(arg + QStringLiteral(" needs a revision such as 2.05"));
            // The comma operator sets both fields in one statement, so each branch stays a single
            // statement without braces.
            if (arg == QLatin1String("--rev"))
                out.revision.secondMajor = major, out.revision.secondMinor = minor;
            else if (arg == QLatin1String("--main-rev"))
                out.revision.mainMajor = major, out.revision.mainMinor = minor;
            else
                out.revision.thirdMajor = major, out.revision.thirdMinor = minor;
        } else if (arg == QLatin1String("--option-card")) {
            // Any single character passes, not only 1 or 2; replyBody copies it into the J reply
            // as it is.
            if (!value(v) || v.size() != 1)
                return fail(QStringLiteral("--option-card needs one character (1 or 2 for a card)"));
            out.revision.optionCard = v.at(0).toLatin1();
        } else if (arg == QLatin1String("--fault")) {
            if (!value(v))
                return fail(QStringLiteral("--fault needs a name"));
            // applyFault writes *error itself, so this returns directly rather than through fail.
            if (!applyFault(v, out.faults, error))
                return false;
        } else {
            return fail(QStringLiteral("unknown argument: ") + arg);
        }
    }
    // These cross-checks run after every argument, so option order does not matter. An empty
    // HOST:PORT counts as no --listen.
    if (out.rfc2217 && out.listen.isEmpty())
        return fail(QStringLiteral("--rfc2217 needs --listen"));
    // A listener and a device path cannot both be given; either one alone, or neither, passes.
    if (!out.listen.isEmpty() && !out.device.isEmpty())
        return fail(QStringLiteral("--listen and --device exclude each other"));
    return true;
}
