/*
 * Tests frmComPort as the registry creates it. registerPortWindows wires it to the fixture's comm
 * and to a LinkExecutor that runs each job at once and counts it. The tests check that the window
 * writes settings.CommPort only on OK, labels each port's device, and marks missing ones. They
 * also check that Auto Find runs the wizard pages through a WizardDriver, which answers each
 * window shown, by name, with the control given. The port found is left in the list, and OK takes
 * it.
 */
#include "PortFixture.h"
#include "WindowControls.h"
#include "WizardDriver.h"

#include "modemui/ports/PortWindows.h"
#include "modemui/ports/frmComPort.h"
#include "modemui/ports/frmCommWarning.h"
#include "ui/WindowRegistry.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryFile>
#include <QTest>

#include <memory>

namespace {
// The port window as the main window opens it, on a link whose jobs run at
// once on this thread (the fake port needs no other).
class PortWindowTest : public PortFixture, public WindowControls {
protected:
    PortWindowTest()
    {
        PortLink link;
        link.comm = &comm;
        // linkJobs shows whether the window sent work to the link: one job on OK, none when the
        // wizard is cancelled.
        link.link = LinkExecutor([this](const std::function<void()> &job) {
            ++linkJobs;
            job();
        });
        link.deviceExists = [this](const QString &path) { return exists(path); };
        registerPortWindows(registry, link);
    }

    frmComPort *open()
    {
        // qobject_cast yields null if the registered window is not a frmComPort, which the check
        // below catches.
        window.reset(qobject_cast<frmComPort *>(registry.create(QStringLiteral("frmComPort"), app.context(), nullptr)));
        EXPECT_NE(window, nullptr);
        return window.get();
    }
    QComboBox *list() { return control<QComboBox>(window.get(), QStringLiteral("cboPort")); }
    // A reference, so tests set the setting before opening and read what the window wrote.
    qint16 &commPort() { return app.context().state.settings.CommPort; }

    // Runs Auto Find while the driver works the wizard's pages.
    void autoFind(WizardDriver &driver)
    {
        // The window is shown first so the click reaches a visible button.
        window->show();
        click(window.get(), QStringLiteral("cmdAuto"));
        EXPECT_TRUE(driver.finished()) << driver.windowsSeen.join(QLatin1Char(' ')).toStdString();
    }

    WindowRegistry registry;
    std::unique_ptr<frmComPort> window;
    int linkJobs = 0;
};
} // namespace

TEST_F(PortWindowTest, OpeningWithPortZeroShowsPortOne)
{
    // Port 0 is not in the list; opening shows 1 and writes it back to the setting.
    commPort() = 0;
    open();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Communications Setup:"));
    // Sixteen entries, "1" to "16", so index i stands for port i + 1.
    EXPECT_EQ(list()->count(), 16);
    EXPECT_EQ(list()->itemText(15), QStringLiteral("16"));
    EXPECT_EQ(list()->currentText(), QStringLiteral("1"));
    EXPECT_EQ(commPort(), 1);
    EXPECT_EQ(window->oldPort(), 1);
}

TEST_F(PortWindowTest, OkTakesTheChosenPortAndClosesTheOldOne)
{
    commPort() = 2;
    // Opens the link on COM2, so OK can be seen closing it.
    ASSERT_TRUE(comm.Init_Comm(0));
    open();
    // Index 10 is port 11.
    list()->setCurrentIndex(10);
    EXPECT_EQ(commPort(), 2); // nothing changes before OK
    click(window.get(), QStringLiteral("cmdOK"));
    EXPECT_EQ(commPort(), 11);
    EXPECT_FALSE(port.isOpen());
    // Closing the old port on OK runs as a single link job.
    EXPECT_EQ(linkJobs, 1);
    EXPECT_TRUE(window->closedWithOK());
    EXPECT_EQ(window->result(), QDialog::Accepted);
}

TEST_F(PortWindowTest, CancelEscapeAndEnterChangeNothing)
{
    // One round with the Cancel button and one with Escape; both must leave the setting unchanged.
    for (const bool escape : {false, true}) {
        commPort() = 4;
        open();
        window->show();
        list()->setCurrentIndex(8);
        if (escape)
            QTest::keyClick(window.get(), Qt::Key_Escape);
        else
            click(window.get(), QStringLiteral("cmdCancel"));
        EXPECT_EQ(commPort(), 4);
        EXPECT_FALSE(window->closedWithOK());
        EXPECT_FALSE(window->isVisible());
    }
    // No button is the default: Enter on the list takes nothing and closes nothing.
    commPort() = 4;
    open();
    window->show();
    list()->setCurrentIndex(8);
    // Return goes to the list, since no button is the default.
    QTest::keyClick(list(), Qt::Key_Return);
    EXPECT_EQ(commPort(), 4);
    EXPECT_FALSE(window->closedWithOK());
    EXPECT_TRUE(window->isVisible());
}

TEST_F(PortWindowTest, OkWithoutAPortAsksForOne)
{
    open();
    window->show();
    // Index -1 leaves the list with no selection, which OK refuses.
    list()->setCurrentIndex(-1);
    click(window.get(), QStringLiteral("cmdOK"));
    EXPECT_EQ(app.prompter().texts(), QStringList{"Must select a COM Port."});
    EXPECT_EQ(app.prompter().asked().value(0).title, QStringLiteral("Communications Setup"));
    EXPECT_EQ(app.prompter().asked().value(0).icon, Prompter::Exclamation);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->closedWithOK());
    EXPECT_EQ(commPort(), 1);
}

TEST_F(PortWindowTest, EachPortShowsItsDeviceAndMissingOnesAreMarked)
{
    // COM6 is mapped to a file that exists on disk, while COM3 keeps its /fake path.
    QTemporaryFile present;
    ASSERT_TRUE(present.open());
    ports.setDevice(6, present.fileName());
    commPort() = 6;
    open();
    auto *shown = control<QLabel>(window.get(), QStringLiteral("lblDevice"));
    EXPECT_EQ(shown->text(), present.fileName());
    EXPECT_TRUE(shown->isEnabled());
    list()->setCurrentIndex(2);
    // Index 2 is COM3, whose device is missing: the label says so and is disabled.
    EXPECT_EQ(shown->text(), device(3) + QStringLiteral(" (not present)"));
    EXPECT_FALSE(shown->isEnabled());
    EXPECT_EQ(list()->itemData(2, Qt::ToolTipRole).toString(), device(3) + QStringLiteral(" (not present)"));
    // Missing ports get a foreground colour in the list; present ones keep the default.
    EXPECT_TRUE(list()->itemData(2, Qt::ForegroundRole).isValid());
    EXPECT_FALSE(list()->itemData(5, Qt::ForegroundRole).isValid());

    // A device given on the command line takes every number: the window says so.
    ports.setOverride(present.fileName());
    // A new window is opened so the override is read when it is built.
    open();
    EXPECT_TRUE(control<QLabel>(window.get(), QStringLiteral("lblDevice"))
                    ->text()
                    .endsWith(QStringLiteral("This run uses %1, given on the command line, whatever number is "
                                             "chosen here.")
                                  .arg(present.fileName())));
}

TEST_F(PortWindowTest, WarningPageNamesTheSystemOrTheModem)
{
    VariantRecord variant;
    variant.BrandName = QStringLiteral("Linnet");
    variant.ModelName = QStringLiteral("LN-96");
    // The system text names brand and model; the modem text names neither.
    EXPECT_EQ(
        frmCommWarning::warningText(false, variant),
        QStringLiteral("Please make sure the Linnet LN-96 system is plugged in and properly connected to the PC."));
    EXPECT_EQ(frmCommWarning::warningText(true, variant),
              QStringLiteral("Please make sure you have already installed your modem.  If your modem is external, "
                             "please make sure it is turned on and properly connected to the PC."));
}

TEST_F(PortWindowTest, CancelOnTheFirstPageLeavesTheSelection)
{
    commPort() = 5;
    open();
    // Escape on the type page cancels the whole wizard.
    WizardDriver driver({{QStringLiteral("frmCommType"), QStringLiteral("Escape")}});
    autoFind(driver);
    EXPECT_EQ(driver.windowsSeen, QStringList{"frmCommType"});
    EXPECT_EQ(list()->currentText(), QStringLiteral("5"));
    EXPECT_EQ(commPort(), 5);
    // A cancelled wizard sends no work to the link.
    EXPECT_EQ(linkJobs, 0);
}

TEST_F(PortWindowTest, ModemChoiceIsRememberedByTheNextWindow)
{
    open();
    // Ticks the modem box, goes on to the warning page to read its text, then cancels there.
    WizardDriver first({{"frmCommType", "chkModem"}, {"frmCommType", "cmdNext"}, {"frmCommWarning", "cmdCancel"}});
    QString warning;
    first.onShown = [&](QWidget *w) {
        if (auto *label = w->findChild<QLabel *>(QStringLiteral("Label1"));
            label && w->objectName() == "frmCommWarning")
            warning = label->text();
    };
    autoFind(first);
    EXPECT_TRUE(warning.startsWith(QStringLiteral("Please make sure you have already installed your modem.")));

    // A new window from the same registration still sees the modem choice, so the choice outlives
    // the window that made it.
    open(); // a new window from the same registration
    bool modemChecked = false;
    WizardDriver second({{QStringLiteral("frmCommType"), QStringLiteral("cmdCancel")}});
    second.onShown = [&](QWidget *w) {
        if (auto *modem = w->findChild<QAbstractButton *>(QStringLiteral("chkModem")))
            modemChecked = modem->isChecked();
    };
    autoFind(second);
    EXPECT_TRUE(modemChecked);
}

TEST_F(PortWindowTest, SearchAgainAfterPreviousAndFinishSelectsTheFoundPort)
{
    // The controller answers only on COM2, so each search stops there.
    existing = {1, 2, 3};
    controllerOn(2);
    commPort() = 9;
    open();
    WizardDriver driver({{"frmCommType", "cmdNext"},
                         {"frmCommWarning", "cmdNext"},
                         {"frmCommResults", "cmdPrev"},
                         {"frmCommWarning", "cmdNext"},
                         {"frmCommResults", "cmdFinish"}});
    autoFind(driver);
    EXPECT_EQ(driver.windowsSeen,
              (QStringList{"frmCommType", "frmCommWarning", "frmCommResults", "frmCommWarning", "frmCommResults"}));
    // The controller is asked once per visit of the results page, so going back and forward
    // searches twice.
    EXPECT_EQ(dateRequests, 2); // one search per visit of the results page
    EXPECT_EQ(list()->currentText(), QStringLiteral("2"));
    // Finish only selects the found port in the list; the setting changes on OK.
    EXPECT_EQ(commPort(), 9); // until OK
    click(window.get(), QStringLiteral("cmdOK"));
    EXPECT_EQ(commPort(), 2);
}
