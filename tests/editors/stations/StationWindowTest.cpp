// The station window and the station and conflict dialogs, driven through
// their named controls.
#include "StationWindowFixture.h"

#include "editors/stations/StationLine.h"

#include <QHeaderView>
#include <QLabel>
#include <QScopeGuard>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

using StationWindow = StationWindowFixture;

TEST_F(StationWindow, ShowsEveryBoardAndEnablesOnlyTheFittedOnes)
{
    store(1, u"100"_s, u"Front desk"_s);
    // Station 96 is the last line of tab 3. Its caller ID has 16 characters, and padding to 15
    // does not shorten it, so the line below shows it cut to its first 15.
    store(96, u"9999"_s, u"O'Hara \"50%\" Zoë"_s);
    ctx().state.ExpansionBoards = 1;
    frmClid *w = open();
    EXPECT_EQ(w->windowTitle(), u"Architectural Number and CLID Programming"_s);
    for (int tab = 0; tab < 4; ++tab)
        EXPECT_EQ(w->lines(tab).size(), 24);
    // A line is the station right-aligned in two places, a tab, the arch number padded to 4, a
    // tab, and the caller ID padded to 15.
    EXPECT_EQ(w->lines(0).at(0), u" 1\t100 \tFront desk     "_s);
    EXPECT_EQ(w->lines(3).at(23), u"96\t9999\tO'Hara \"50%\" Zo"_s);
    EXPECT_EQ(w->selectedLine(0), 0);

    const bool fitted[] = {true, true, false, false};
    for (int tab = 0; tab < 4; ++tab) {
        const QString n = QString::number(tab);
        EXPECT_EQ(control(w, u"lstClid"_s + n)->isEnabled(), fitted[tab]) << tab;
        EXPECT_EQ(control(w, u"lblStations"_s + n)->isEnabled(), fitted[tab]) << tab;
        // Only the active tab's Edit button is enabled, even on a fitted board.
        EXPECT_EQ(control(w, u"cmdEdit"_s + n)->isEnabled(), tab == 0) << tab;
    }
    w->setActiveTab(1);
    EXPECT_FALSE(control(w, u"cmdEdit0"_s)->isEnabled());
    EXPECT_TRUE(control(w, u"cmdAuto1"_s)->isEnabled());
    EXPECT_EQ(w->selectedLine(1), 0);
    w->setActiveTab(2);
    // On an unfitted tab, and on tab 1 once it is no longer active, Edit, Delete and Auto are all
    // disabled.
    for (const char *b : {"cmdEdit", "cmdDelete", "cmdAuto"}) {
        EXPECT_FALSE(control(w, QString::fromLatin1(b) + u"1"_s)->isEnabled());
        EXPECT_FALSE(control(w, QString::fromLatin1(b) + u"2"_s)->isEnabled());
    }
}

// At the window's own size every caller ID is shown whole, even fifteen of
// the widest letters in a desktop's larger font.
TEST_F(StationWindow, TheCallerIdColumnShowsWholeTexts)
{
    store(1, u"1234"_s, u"WWWWWWWWWWWWWWW"_s);
    store(2, u"100"_s, u"Reception desk"_s);
    const QFont usual = QApplication::font();
    QFont larger = usual;
    larger.setPointSizeF(usual.pointSizeF() * 1.5);
    QApplication::setFont(larger);
    // The guard puts back the usual font even when an assertion below ends the test early, so
    // later tests keep their layout.
    const auto restore = qScopeGuard([&usual] { QApplication::setFont(usual); });
    frmClid *w = open();
    // Column widths are only laid out once the window is shown, so the checks wait for that.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    auto *list = control<QTreeWidget>(w, u"lstClid0"_s);
    const QHeaderView *header = list->header();
    const QAbstractItemView *view = list; // where the size of a column's texts is public
    for (int c = 0; c < 3; ++c) {
        EXPECT_GE(header->sectionSize(c), view->sizeHintForColumn(c)) << c;
        // Each column's right edge must fall inside the viewport; otherwise part of a text would
        // sit off the visible list.
        EXPECT_LE(header->sectionViewportPosition(c) + header->sectionSize(c), list->viewport()->width()) << c;
    }
}

TEST_F(StationWindow, DeleteAsksNothingAndCancelPutsEverythingBack)
{
    store(3, u"30"_s, u"Lab"_s);
    frmClid *w = open();
    selectStation(w, 3);
    // Delete blanks the station in the table right away and asks nothing.
    click(w, u"cmdDelete0"_s);
    EXPECT_TRUE(prompter().asked().isEmpty());
    EXPECT_EQ(w->lines(0).at(2), u" 3\t    \t               "_s);
    EXPECT_EQ(archnum(3), u"    "_s);
    EXPECT_EQ(clid(3), QString(15, u' '));
    EXPECT_TRUE(w->UncommittedChanges());
    EXPECT_TRUE(host.saveEnabled());

    // Cancel restores every station as it was when the window opened, and it leaves the
    // configuration unmarked.
    w->cmdCancel_Click();
    EXPECT_EQ(archnum(3), u"30  "_s);
    EXPECT_EQ(clid(3), u"Lab            "_s);
    EXPECT_FALSE(w->UncommittedChanges());
    EXPECT_FALSE(ctx().state.UnsavedChanges);
    EXPECT_EQ(host.updateFileSaveOptCalls, 1);
}

TEST_F(StationWindow, OkKeepsTheChangesAndMarksTheConfiguration)
{
    frmClid *w = open();
    click(w, u"cmdDelete0"_s); // nothing to lose, but a change
    // Writing to the table after the delete stands in for a change made through the window; OK
    // must keep it rather than restore it.
    store(1, u"77"_s);         // as if written by the window
    click(w, u"cmdOK"_s);
    EXPECT_TRUE(ctx().state.UnsavedChanges);
    EXPECT_EQ(archnum(1), u"77  "_s);
    EXPECT_FALSE(w->isVisible());
}

TEST_F(StationWindow, EditWritesTheStationAndItsLineOnOk)
{
    frmClid *w = open();
    selectStation(w, 2);
    // The handler has to be queued before the click, because Edit opens the dialog modally and the
    // click returns only after the dialog closes.
    onModal<frmStation>([](frmStation *d) {
        EXPECT_EQ(d->windowTitle(), u"Station 2"_s);
        typeInto(d, u"txtArchnum"_s, u"4x5"_s); // the letter is refused
        // Three leading blanks and the 11 characters up to the closing quote, plus one space, fill
        // the 15 places, so " desk!" never reaches the box.
        typeInto(d, u"txtClid"_s, u"   Zoë's \"50%\" desk!"_s);
        click(d, u"cmdOK"_s);
    });
    click(w, u"cmdEdit0"_s);
    EXPECT_EQ(archnum(2), u"45  "_s);
    // The box holds 15 characters, the typed blanks among them; they are not stored.
    EXPECT_EQ(clid(2), u"Zoë's \"50%\"    "_s);
    EXPECT_EQ(w->lines(0).at(1), u" 2\t45  \tZoë's \"50%\"    "_s);
    EXPECT_TRUE(w->UncommittedChanges());
    // After the edit, the selection stays on station 2's line.
    EXPECT_EQ(w->selectedLine(0), 1);
}

TEST_F(StationWindow, ACharacterTheLineCannotCarryIsRefusedWithItsName)
{
    frmClid *w = open();
    onModal<frmStation>([this](frmStation *d) {
        // Ł and ź are refused one by one as they are typed, and each gets its own message. Only
        // "ód" remains.
        typeInto(d, u"txtClid"_s, u"Łódź"_s);
        EXPECT_EQ(control<QLineEdit>(d, u"txtClid"_s)->text(), u"ód"_s);
        ASSERT_EQ(prompter().asked().size(), 2);
        EXPECT_TRUE(prompter().texts().at(0).startsWith(u"The character \"Ł\" (U+0141)"_s));
        EXPECT_TRUE(prompter().texts().at(1).startsWith(u"The character \"ź\" (U+017A)"_s));
        // A paste goes through the same check.
        auto *box = control<QLineEdit>(d, u"txtClid"_s);
        box->selectAll();
        box->insert(u"Ωmega"_s);
        // insert() does not emit textEdited, so the test emits it to run the same check that
        // typing does.
        emit box->textEdited(box->text());
        EXPECT_EQ(box->text(), u"ód"_s);
        // The paste brings one more message, for Ω, and the box goes back wholly to "ód".
        EXPECT_EQ(prompter().asked().size(), 3);
        click(d, u"cmdOK"_s);
    });
    click(w, u"cmdEdit0"_s);
    EXPECT_EQ(clid(1), u"ód             "_s);
}

// Station 5 holds 12; station 9 is given 1, which conflicts with it.
TEST_F(StationWindow, TheConflictAnswerDecidesWhatIsWritten)
{
    // Yes clears station 5 and writes station 9. No closes the dialog with nothing written. Cancel
    // returns to the still-open station dialog.
    const struct {
        const char *button;
        bool dialogCloses;
        const char *station9, *station5;
    } cases[] = {
        {"cmdYes", true, "1   ", "    "},
        {"cmdNo", true, "    ", "12  "},
        {"cmdCancel", false, "    ", "12  "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.button);
        store(5, u"12"_s, u"Keep me"_s);
        // Each round resets both stations, because the previous round committed its result through
        // OK.
        store(9, {});
        frmClid *w = open();
        selectStation(w, 9);
        bool stillOpen = false;
        onModal<frmStation>([&](frmStation *d) {
            typeInto(d, u"txtArchnum"_s, u"1"_s);
            // The conflict dialog opens modally from within the station dialog's OK, so it is
            // queued before that click.
            onModal<frmConflict>([&](frmConflict *conflict) {
                EXPECT_EQ(conflict->windowTitle(), u"Arch Number Conflicts"_s);
                EXPECT_EQ(control<QLabel>(conflict, u"lblStation"_s)->text(), u" 9"_s);
                EXPECT_EQ(control<QLabel>(conflict, u"lblArchnum"_s)->text(), u"1"_s);
                EXPECT_EQ(conflict->lines(), QStringList{u" 5\t12  "_s});
                click(conflict, QString::fromLatin1(c.button));
            });
            click(d, u"cmdOK"_s);
            // The state is read before Cancel, because Cancel is what lets the outer click return
            // in the cmdCancel case.
            stillOpen = d->isVisible();
            if (stillOpen)
                click(d, u"cmdCancel"_s);
        });
        click(w, u"cmdEdit0"_s);
        EXPECT_EQ(stillOpen, !c.dialogCloses);
        EXPECT_EQ(archnum(9), QString::fromLatin1(c.station9));
        EXPECT_EQ(archnum(5), QString::fromLatin1(c.station5));
        EXPECT_EQ(clid(5), u"Keep me        "_s);
        EXPECT_EQ(w->lines(0).at(4), StationLine::format(5, QString::fromLatin1(c.station5), u"Keep me"_s));
        // Only Yes writes anything, so only Yes leaves the window with uncommitted changes.
        EXPECT_EQ(w->UncommittedChanges(), c.button == std::string("cmdYes"));
        w->cmdOk_Click();
    }
}

TEST_F(StationWindow, OkWithoutTypingStillFindsAnExistingConflict)
{
    // As received: station 2 holds 1 and station 3 holds 12. Accepting the
    // clearing counts as a change even though station 2 ends as it began.
    store(2, u"1"_s);
    store(3, u"12"_s);
    frmClid *w = open();
    selectStation(w, 2);
    onModal<frmStation>([](frmStation *d) {
        // Station 2's unchanged 1 is checked again on OK, so station 3's 12 is offered for
        // clearing.
        onModal<frmConflict>([](frmConflict *c) { click(c, u"cmdYes"_s); });
        click(d, u"cmdOK"_s);
    });
    click(w, u"cmdEdit0"_s);
    EXPECT_EQ(archnum(3), u"    "_s);
    EXPECT_EQ(w->lines(0).at(2), u" 3\t    \t               "_s);
    EXPECT_TRUE(w->UncommittedChanges());
    w->cmdCancel_Click();
    EXPECT_EQ(archnum(3), u"12  "_s);
}

TEST_F(StationWindow, MovesStayWithinTheTabAndWriteOnlyAChangedStation)
{
    store(25, u"250"_s);
    store(48, u"480"_s, u"Last"_s);
    ctx().state.ExpansionBoards = 1;
    frmClid *w = open();
    selectStation(w, 25);
    onModal<frmStation>([&](frmStation *d) {
        auto *lbl = control<QLabel>(d, u"lblStation"_s);
        // The test expects "<" on station 25, the first line of tab 1, to stay on 25, and the
        // far-right button to jump to 48, the tab's last line.
        click(d, u"cmdMove1"_s); // "<" on the first station of the tab
        EXPECT_EQ(lbl->text(), u"25"_s);
        click(d, u"cmdMove3"_s);
        EXPECT_EQ(lbl->text(), u"48"_s);
        EXPECT_EQ(d->windowTitle(), u"Station 48"_s);
        EXPECT_EQ(control<QLineEdit>(d, u"txtClid"_s)->text(), u"Last"_s);
        // The index counts within the tab: station 48 is the 24th station of tab 1, so 23, and the
        // window's selection follows it.
        EXPECT_EQ(d->ClidIndex, 23);
        EXPECT_EQ(w->selectedLine(1), 23);
        typeInto(d, u"txtClid"_s, u"Changed"_s);
        // On the last station, ">" still writes the typed text and clears the change flag, but it
        // does not move.
        click(d, u"cmdMove2"_s); // ">" on the last: writes, stays
        EXPECT_EQ(lbl->text(), u"48"_s);
        EXPECT_FALSE(d->ChangeClid);
        EXPECT_EQ(clid(48), u"Changed        "_s);
        click(d, u"cmdMove0"_s);
        EXPECT_EQ(lbl->text(), u"25"_s);
        EXPECT_EQ(d->ClidIndex, 0);
        click(d, u"cmdCancel"_s);
    });
    click(w, u"cmdEdit1"_s);
    // Moving through station 25 without changing it writes nothing there.
    EXPECT_EQ(archnum(25), u"250 "_s);
    EXPECT_EQ(w->lines(1).at(23), u"48\t480 \tChanged        "_s);
}

TEST_F(StationWindow, MovedWritesStayUntilTheWindowIsCancelled)
{
    store(3, u"30"_s, u"Three"_s);
    store(4, u"40"_s, u"Four"_s);
    frmClid *w = open();
    selectStation(w, 3);
    onModal<frmStation>([](frmStation *d) {
        typeInto(d, u"txtArchnum"_s, u"31"_s);
        // Each move writes the station being left into the table and marks the window changed.
        click(d, u"cmdMove2"_s); // writes 3, shows 4
        typeInto(d, u"txtArchnum"_s, u"41"_s);
        typeInto(d, u"txtClid"_s, u"Vier"_s);
        click(d, u"cmdMove1"_s); // writes 4, back to 3
        EXPECT_EQ(control<QLineEdit>(d, u"txtArchnum"_s)->text(), u"31"_s);
        click(d, u"cmdCancel"_s);
    });
    click(w, u"cmdEdit0"_s);
    EXPECT_EQ(archnum(3), u"31  "_s);
    EXPECT_EQ(archnum(4), u"41  "_s);
    EXPECT_EQ(clid(4), u"Vier           "_s);
    EXPECT_EQ(w->lines(0).at(3), u" 4\t41  \tVier           "_s);
    EXPECT_TRUE(w->UncommittedChanges());

    // Cancelling the window undoes writes made by moves too, not just those made through OK.
    w->cmdCancel_Click();
    EXPECT_EQ(archnum(3), u"30  "_s);
    EXPECT_EQ(clid(3), u"Three          "_s);
    EXPECT_EQ(archnum(4), u"40  "_s);
    EXPECT_EQ(clid(4), u"Four           "_s);
    EXPECT_FALSE(ctx().state.UnsavedChanges);
}

// The dialog searches the stations as its own moves left them: station 3,
// given 1 on the way, conflicts with the 12 typed into station 4.
TEST_F(StationWindow, AConflictWithAStationWrittenByAMoveIsFound)
{
    store(3, u"30"_s);
    store(4, u"40"_s);
    frmClid *w = open();
    selectStation(w, 3);
    onModal<frmStation>([](frmStation *d) {
        typeInto(d, u"txtArchnum"_s, u"1"_s);
        click(d, u"cmdMove2"_s);
        typeInto(d, u"txtArchnum"_s, u"12"_s);
        onModal<frmConflict>([](frmConflict *c) {
            // Station 3's 1 comes from the move above, not from the stored 30. This shows the
            // search uses the table as the moves left it.
            EXPECT_EQ(c->lines(), QStringList{u" 3\t1   "_s});
            click(c, u"cmdYes"_s);
        });
        click(d, u"cmdOK"_s);
    });
    click(w, u"cmdEdit0"_s);
    EXPECT_EQ(archnum(3), u"    "_s);
    EXPECT_EQ(archnum(4), u"12  "_s);
    EXPECT_EQ(w->lines(0).at(2), u" 3\t    \t               "_s);
    EXPECT_EQ(w->selectedLine(0), 3);
}

// Alone, the dialog writes nothing: a move hands out the station typed into,
// with the conflicts the user agreed to clear, and OK ends with the shown
// station; any other end gives no edit.
TEST_F(StationWindow, TheDialogAloneHandsOutItsEditsAndWritesNothing)
{
    const QList<StationEntry> rows = {{1, 1, u"1   "_s, QString(15, u' ')},
                                      {2, 2, u"20  "_s, QString(15, u' ')},
                                      {3, 3, u"12  "_s, QString(15, u' ')}};
    store(1, u"1"_s);
    store(3, u"12"_s);
    for (const bool ok : {true, false}) {
        SCOPED_TRACE(ok);
        // The dialog opens on station 2 with "20", using the rows given here rather than the
        // table.
        frmStation d(ctx(), 0, rows, 2, u"20"_s, {});
        QList<StationEdit> moved;
        QList<int> shown;
        QObject::connect(&d, &frmStation::stationEdited, [&](const StationEdit &e) { moved << e; });
        QObject::connect(&d, &frmStation::stationShown, [&](int s) { shown << s; });
        d.show();
        typeInto(&d, u"txtArchnum"_s, u"1"_s);
        onModal<frmConflict>([](frmConflict *c) { click(c, u"cmdYes"_s); });
        click(&d, u"cmdMove2"_s);
        ASSERT_EQ(moved.size(), 1);
        EXPECT_EQ(moved[0].station, 2);
        EXPECT_EQ(moved[0].archnum, u"1"_s);
        // The typed 1 conflicts with both station 1's 1 and station 3's 12, so the move carries
        // two clearings.
        ASSERT_EQ(moved[0].cleared.size(), 2);
        EXPECT_EQ(shown, QList<int>{3});
        // Station 3 held 12, which the move cleared: it shows no number now.
        EXPECT_EQ(control<QLineEdit>(&d, u"txtArchnum"_s)->text(), QString());
        click(&d, ok ? u"cmdOK"_s : u"cmdCancel"_s);
        EXPECT_FALSE(d.isVisible());
        // OK hands out the shown station, here station 3 with its number cleared. Cancel hands out
        // nothing, yet the move's edit was already emitted.
        EXPECT_EQ(d.edit().has_value(), ok);
        if (ok) {
            EXPECT_EQ(d.edit()->station, 3);
            EXPECT_EQ(d.edit()->archnum, QString());
            EXPECT_TRUE(d.edit()->cleared.isEmpty());
        }
        EXPECT_EQ(archnum(2), u"    "_s); // the table was not touched
        EXPECT_EQ(archnum(3), u"12  "_s);
    }
}

TEST_F(StationWindow, EnterPressesNothingAndEscapeCancels)
{
    store(1, u"10"_s);
    frmClid *w = open();
    onModal<frmStation>([](frmStation *d) {
        typeInto(d, u"txtArchnum"_s, u"11"_s);
        // Return in a box does not act as a default button, so the dialog stays open.
        QTest::keyClick(control(d, u"txtArchnum"_s), Qt::Key_Return);
        EXPECT_TRUE(d->isVisible());
        // Escape closes the dialog as Cancel would, and nothing typed is written.
        QTest::keyClick(d, Qt::Key_Escape);
        EXPECT_FALSE(d->isVisible());
    });
    click(w, u"cmdEdit0"_s);
    EXPECT_EQ(archnum(1), u"10  "_s);
    EXPECT_FALSE(w->UncommittedChanges());

    click(w, u"cmdDelete0"_s);
    QTest::keyClick(control(w, u"lstClid0"_s), Qt::Key_Return);
    EXPECT_TRUE(w->isVisible());
    QTest::keyClick(control(w, u"lstClid0"_s), Qt::Key_Escape);
    // Escape on the window cancels it, which also restores the station that Delete had blanked.
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(archnum(1), u"10  "_s);
}
