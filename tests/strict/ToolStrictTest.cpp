// The tool's main window with its serial link, in-process on the offscreen
// platform, against the strict controller (and modem); commands triggered
// through the menu items, prompts scripted.
#include "StrictSupport.h"

#include "app/ToolLink.h"
#include "app/ToolModem.h"
#include "config/FileLifecycle.h"
#include "core/Variant.h"
#include "editors/datetime/DateTimeWindows.h"
#include "modemui/ModemWindowsRegistration.h"
#include "shell/frmMenu.h"
#include "ui/WindowRegistry.h"

#include "WhenShown.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <memory>

using namespace Qt::StringLiterals;

namespace {
const QString kTitle = u"Linnet Programming Tool"_s;
} // namespace

class StrictTool : public ::testing::Test {
protected:
    void SetUp() override
    {
        AppState &state = app.context().state;
        // The build's variant, as start-up sets it: Close checks the tool's
        // files again, its help file among them, and ends the tool when one
        // is missing, which would leave every later event loop of this
        // process returning at once.
        state.variant = Variant::record(Variant::activeRow(), Variant::kHtmlHelpLevel);
        ASSERT_TRUE(QFile::exists(app.context().paths.file(state.variant.HelpFileName)));
        state.variant.ModelName = u"Linnet"_s;
        state.variant.ProductTitle = kTitle;
        registerDateTimeWindows(registry);
        registerModemWindows(registry);
        menu = std::make_unique<frmMenu>(app.context(), registry);
        files = std::make_unique<FileLifecycle>(app.context());
        menu->setFileCommands(files.get());
        menu->setCaption(kTitle);
        menu->Init_Menu_Options();
        menu->disableModemRelease();
        menu->show();
    }
    void TearDown() override
    {
        modem.reset();
        link.reset();
        menu.reset();
        QCoreApplication::processEvents();
        peer.reset();
    }

    // One peer and one link for the test, as the tool has one link for its life.
    StrictPeer &start(ControllerOptions controller, std::optional<ModemOptions> modemOptions = std::nullopt)
    {
        peer = std::make_unique<StrictPeer>(std::move(controller), std::move(modemOptions));
        ToolLink::Options options;
        options.device = peer->device();
        link = std::make_unique<ToolLink>(app.context(), *menu, registry, files.get(), options);
        modem = std::make_unique<ToolModem>(app.context(), *menu, registry, *link);
        return *peer;
    }
    void trigger(const QString &item) { menu->menuItem(item)->trigger(); }
    bool enabled(const QString &item) const { return menu->menuItem(item)->isEnabled(); }
    QStringList prompts() const { return const_cast<TempAppFolder &>(app).prompter().texts(); }
    void dial(const QString &number)
    {
        const QString list = app.context().paths.file(u"phonelst"_s);
        if (!QFile::exists(list)) {
            ASSERT_TRUE(QFile::copy(app.context().paths.file(u"Dphonelst"_s), list));
            QFile::setPermissions(list, QFile::permissions(list) | QFile::WriteOwner);
        }
        trigger(u"mnuModemConnect"_s);
        QWidget *phoneList = shownWindow(u"frmPhoneList"_s);
        ASSERT_NE(phoneList, nullptr);
        phoneList->findChild<QLineEdit *>(u"txtNumber"_s)->setText(number);
        phoneList->findChild<QPushButton *>(u"cmdDial"_s)->click();
        if (QWidget *still = shownWindow(u"frmPhoneList"_s))
            still->findChild<QPushButton *>(u"cmdClose"_s)->click();
    }
    // Dials number (which the modem answers at 9600), then opens site for a
    // transfer over that link, with the prompts cleared.
    ::testing::AssertionResult dialAndOpen(const QString &number, const QString &site)
    {
        dial(number);
        if (prompts() != QStringList{u"Modem connected successfully."_s})
            return ::testing::AssertionFailure() << "dialling: " << prompts().join(u'|').toStdString();
        if (!files->OpenDatabase(site))
            return ::testing::AssertionFailure() << "opening: " << prompts().join(u'|').toStdString();
        app.prompter().clear();
        return ::testing::AssertionSuccess();
    }

    TempAppFolder app;
    WindowRegistry registry;
    std::unique_ptr<frmMenu> menu;
    std::unique_ptr<FileLifecycle> files;
    std::unique_ptr<StrictPeer> peer;
    std::unique_ptr<ToolLink> link;
    std::unique_ptr<ToolModem> modem;
};

TEST_F(StrictTool, SendCarriesTheOpenFileRecordForRecord)
{
    const QString site = makeSite(app);
    StrictPeer &p = start(withoutPause(holding(site)));
    ASSERT_TRUE(files->OpenDatabase(site)) << prompts().join(u'|').toStdString();
    app.prompter().clear();
    trigger(u"mnuSend"_s);
    p.stop();
    EXPECT_EQ(prompts(), QStringList{u"Send data completed successfully."_s});
    EXPECT_EQ(p.controller().sendsCompleted, 1);
    EXPECT_CLEAN(p);
}

TEST_F(StrictTool, ReceiveMakesTheControllersProgrammingTheWorkingCopy)
{
    const QString site = makeSite(app);
    StrictPeer &p = start(withoutPause(holding(site)));
    trigger(u"mnuRx"_s);
    p.stop();
    EXPECT_EQ(prompts(), QStringList{u"Receive Data completed successfully."_s});
    EXPECT_EQ(p.controller().receivesCompleted, 1);
    EXPECT_TRUE(sameProgramming(app.context().paths.TempDbPath(), site));
    EXPECT_CLEAN(p);
}

// A controller of revision 2.10 sends a message of a type this tool does not
// know in the middle of the Receive: acknowledged, and nothing of it stored.
TEST_F(StrictTool, ReceiveFromANewerControllerIgnoresItsUnknownMessage)
{
    const QString site = makeSite(app);
    ControllerOptions options = withoutPause(holding(site));
    options.revisions = ControllerOptions::revisionsBody(u"02.10"_s);
    options.conflictAfterConfiguration = true;
    StrictPeer &p = start(options);
    trigger(u"mnuRx"_s);
    p.stop();
    EXPECT_EQ(prompts(), QStringList{u"Receive Data completed successfully."_s});
    EXPECT_EQ(p.controller().conflictsAcknowledged, 1);
    EXPECT_TRUE(sameProgramming(app.context().paths.TempDbPath(), site));
    EXPECT_CLEAN(p);
}

// The same file opened again and sent again, in one session of the tool.
TEST_F(StrictTool, SendTwiceInOneSession)
{
    const QString site = makeSite(app);
    StrictPeer &p = start(withoutPause(holding(site)));
    for (int run = 0; run < 2; ++run) {
        ASSERT_TRUE(files->OpenDatabase(site));
        trigger(u"mnuSend"_s);
    }
    p.stop();
    EXPECT_EQ(p.controller().sendsCompleted, 2);
    EXPECT_CLEAN(p);
}

// S and R come no sooner than a second after the revisions were acknowledged;
// twice each, as a pause that ends on the next tick of a seconds clock can
// happen to last long enough.
class StrictToolPause : public StrictTool, public ::testing::WithParamInterface<std::tuple<bool, int>> {};

TEST_P(StrictToolPause, TransferWaitsASecondAfterTheRevisions)
{
    const QString site = makeSite(app);
    StrictPeer &p = start(holding(site));
    const bool send = std::get<0>(GetParam());
    if (send) {
        ASSERT_TRUE(files->OpenDatabase(site));
    }
    trigger(send ? u"mnuSend"_s : u"mnuRx"_s);
    p.stop();
    EXPECT_EQ(p.controller().sendsCompleted + p.controller().receivesCompleted, 1);
    EXPECT_CLEAN(p);
}

INSTANTIATE_TEST_SUITE_P(Transfers, StrictToolPause, ::testing::Combine(::testing::Bool(), ::testing::Range(0, 2)),
                         [](const auto &info) {
                             return std::string(std::get<0>(info.param) ? "Send" : "Receive") + "_run" +
                                    std::to_string(std::get<1>(info.param));
                         });

TEST_F(StrictTool, AboutShowsTheRevisionsItRead)
{
    ControllerOptions options;
    options.revisions = ControllerOptions::revisionsBody(u"02.10"_s, u"02.05"_s);
    StrictPeer &p = start(options);
    QStringList rows;
    whenShown(menu.get(), modalNamed(u"frmAbout"_s), [&rows](QWidget *about) {
        auto *grid = about->findChild<QTableWidget *>(u"flexAbout"_s);
        for (int r = 0; grid && r < grid->rowCount(); ++r)
            rows << grid->item(r, 0)->text() + grid->item(r, 1)->text();
        about->close();
    });
    trigger(u"mnuHelpAbout"_s);
    p.stop();
    EXPECT_TRUE(rows.contains(u"Second CPU: Rev 2.10"_s)) << rows.join(u'|').toStdString();
    EXPECT_TRUE(rows.contains(u"Main CPU: Rev 2.05"_s)) << rows.join(u'|').toStdString();
    EXPECT_CLEAN(p);
}

// Date/Time, then Update in the dialog: Z, Q, then the daylight setting and
// the time go back; with the controller's clock lost, the tool sets it from
// the PC first and reads it again. Five runs of each: an ACK the tool throws
// away before the controller reads it goes missing only now and then.
struct DateCase {
    const char *name;
    bool clockLost;
    QList<QByteArray> requestLetters;
    friend void PrintTo(const DateCase &c, std::ostream *os) { *os << c.name; }
};

class StrictToolDateTime : public StrictTool, public ::testing::WithParamInterface<std::tuple<DateCase, int>> {};

TEST_P(StrictToolDateTime, UpdateFromTheDialog)
{
    const DateCase &c = std::get<0>(GetParam());
    ControllerOptions options;
    options.clockLost = c.clockLost;
    options.repeatAfterMs = 400;
    StrictPeer &p = start(options);
    QString shownMonth;
    whenShown(menu.get(), modalNamed(u"frmDate"_s), [&shownMonth](QWidget *dialog) {
        if (auto *month = dialog->findChild<QLineEdit *>(u"txtDate(0)"_s))
            shownMonth = month->text();
        dialog->findChild<QPushButton *>(u"cmdOK"_s)->click();
    });
    trigger(u"mnuDate"_s);
    p.stop();
    EXPECT_EQ(prompts(), QStringList{});
    // The dialog showed the controller's month: December, or the PC's once set.
    EXPECT_EQ(shownMonth, c.clockLost ? QDate::currentDate().toString(u"MM"_s) : u"12"_s);
    QList<QByteArray> letters;
    for (const QByteArray &request : p.controller().requests)
        letters << request.left(1);
    EXPECT_EQ(letters, c.requestLetters);
    EXPECT_EQ(p.controller().daylightSet, QList<QByteArray>{"U11"});
    EXPECT_CLEAN(p);
}

INSTANTIATE_TEST_SUITE_P(
    Clock, StrictToolDateTime,
    ::testing::Combine(::testing::Values(DateCase{"Kept", false, {"Z", "Q", "U", "T"}},
                                         DateCase{"Lost", true, {"Z", "Q", "T", "Z", "Q", "U", "T"}}),
                       ::testing::Range(0, 5)),
    [](const auto &info) {
        return std::string(std::get<0>(info.param).name) + "_run" + std::to_string(std::get<1>(info.param));
    });

// Modem Connect from the phone list: at 9600 the link carries a Send and is
// released; any other outcome leaves no link and no call, and the tool never
// writes a protocol frame to the modem in command mode.
TEST_F(StrictTool, DialSendOverTheModemThenRelease)
{
    const QString site = makeSite(app);
    ModemOptions modemOptions;
    modemOptions.numbers.insert("5551234", DialOutcome::Connect9600);
    StrictPeer &p = start(withoutPause(holding(site)), modemOptions);
    ASSERT_TRUE(dialAndOpen(u"5551234"_s, site));
    trigger(u"mnuSend"_s);
    EXPECT_EQ(prompts(), QStringList{u"Send data completed successfully."_s});
    trigger(u"mnuModemRelease"_s);
    p.stop();
    EXPECT_FALSE(enabled(u"mnuModemRelease"_s));
    EXPECT_EQ(p.controller().sendsCompleted, 1);
    EXPECT_EQ(p.modem().hangUps, 1);
    EXPECT_CLEAN(p);
}

// The modem line drops while the stations go out: the tool stops at once,
// hangs up as Modem Release does (the menus show no link afterwards) before
// it shows that the line dropped, and writes nothing more to the modem but the
// hang-up.
TEST_F(StrictTool, DialSendWhoseLineDropsIsHungUp)
{
    const QString site = makeSite(app);
    QByteArray station;
    for (const ProgrammingBody &b : ProgrammingBodies::read(site))
        if (station.isEmpty() && b.body.startsWith('C'))
            station = b.body;
    ModemOptions modemOptions;
    modemOptions.numbers.insert("5551234", DialOutcome::Connect9600);
    modemOptions.dropAt = station;
    StrictPeer &p = start(withoutPause(holding(site)), modemOptions);
    ASSERT_TRUE(dialAndOpen(u"5551234"_s, site));
    trigger(u"mnuSend"_s);
    p.stop();
    EXPECT_EQ(prompts(), QStringList{u"Error sending data to Linnet.\r\nThe modem line dropped (NO CARRIER) while "
                                     u"sending "_s +
                                     QString::fromLatin1(station) + u"."_s});
    EXPECT_FALSE(enabled(u"mnuModemRelease"_s));
    EXPECT_TRUE(enabled(u"mnuModemConnect"_s));
    EXPECT_EQ(p.modem().drops, 1);
    EXPECT_EQ(p.modem().afterDrop, (QList<QByteArray>{"AT", "ATH"}));
    EXPECT_CLEAN(p);
}

// Manual Connect: the user dialled on the telephone, the tool takes the line
// with ATX1D, and Modem Release hangs it up.
TEST_F(StrictTool, ManualConnectThenRelease)
{
    ModemOptions modemOptions;
    modemOptions.manualDial = DialOutcome::Connect9600;
    StrictPeer &p = start(ControllerOptions{}, modemOptions);
    bool pressed = false;
    whenShown(menu.get(), shownNamed(u"frmManConnect"_s), [&pressed](QWidget *window) {
        pressed = true;
        window->findChild<QPushButton *>(u"cmdConnect"_s)->click();
    });
    trigger(u"mnuManualConnect"_s);
    ASSERT_TRUE(pressed);
    EXPECT_EQ(prompts(), QStringList{u"Modem connected succesfully"_s});
    EXPECT_TRUE(enabled(u"mnuModemRelease"_s));
    trigger(u"mnuModemRelease"_s);
    p.stop();
    EXPECT_FALSE(enabled(u"mnuModemRelease"_s));
    EXPECT_EQ(p.modem().dialled, QList<QByteArray>{""});
    EXPECT_EQ(p.modem().hangUps, 1);
    EXPECT_CLEAN(p);
}

struct FailedDial {
    const char *name;
    DialOutcome outcome;
    QString message;
    friend void PrintTo(const FailedDial &c, std::ostream *os) { *os << c.name; }
};

class StrictToolFailedDial : public StrictTool, public ::testing::WithParamInterface<FailedDial> {};

TEST_P(StrictToolFailedDial, LeavesNoLinkAndNoCall)
{
    ModemOptions modemOptions;
    modemOptions.numbers.insert("5550000", GetParam().outcome);
    StrictPeer &p = start(ControllerOptions{}, modemOptions);
    dial(u"5550000"_s);
    p.stop();
    EXPECT_EQ(prompts().value(0), GetParam().message);
    EXPECT_FALSE(enabled(u"mnuModemRelease"_s));
    EXPECT_FALSE(p.modem().callUp);
    EXPECT_CLEAN(p);
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, StrictToolFailedDial,
    ::testing::Values(FailedDial{"NoCarrier", DialOutcome::NoCarrier, u"Modem connection failed."_s},
                      FailedDial{"Connect2400", DialOutcome::Connect2400, u"Modem connect error."_s},
                      FailedDial{"NoDialTone", DialOutcome::NoDialTone, u"No dial tone."_s}),
    [](const auto &info) { return std::string(info.param.name); });
