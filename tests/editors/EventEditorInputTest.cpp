// The event editor against what is typed, pasted and pressed, and against a
// working copy that fails.
#include "EventEditorFixture.h"

TEST_F(EventEditor, AddAfterACancelledEditStartsWithTheDefaultRelayTypeAndDuration)
{
    addEvent(1, u"07:30"_s, 3, 20, {2});
    frmEvent *e = editorOn(frmSched::kEdit);
    ASSERT_TRUE(e);
    click(e, u"cmdCancel"_s);
    click(e, u"cmdAdd"_s);
    EXPECT_EQ(startTime(e)->text(), u"07:30"_s);
    EXPECT_TRUE(checked(e, u"optTone1"_s));
    EXPECT_EQ(duration(e)->text(), u"1"_s);
    typeInto(startTime(e), u"0731"_s);
    click(e, u"chkPageGroup3"_s);
    click(e, u"cmdSave"_s);
    EXPECT_EQ(storedEvents(1), (QStringList{u"07:30 3 20 2"_s, u"07:31 1 1 4"_s}));
}

// Whatever is typed or pasted into the boxes, only valid rows are ever stored.
TEST_F(EventEditor, AnyTypedOrPastedTextNeverStoresAnInvalidRow)
{
    frmEvent *e = editorOn();
    ASSERT_TRUE(e);
    QRandomGenerator rng(20240501);
    const QString alphabet = u"0123456789012345678901234567890123456789::::  abcXYZ-+.,;'\"%_*\t\u00e9\u0663"_s;
    auto randomText = [&] {
        const int length = rng.bounded(4) == 0 ? rng.bounded(101) : rng.bounded(7);
        QString text;
        for (int i = 0; i < length; ++i)
            text += alphabet[rng.bounded(int(alphabet.size()))];
        return text;
    };
    for (int round = 0; round < 300; ++round) {
        ASSERT_TRUE(e->isVisible());
        if (e->mode() == frmEvent::Mode::View)
            click(e, u"cmdAdd"_s);
        QLineEdit *box = rng.bounded(3) == 0 ? duration(e) : startTime(e);
        switch (rng.bounded(4)) {
        case 0:
            QGuiApplication::clipboard()->setText(randomText());
            box->setFocus(Qt::MouseFocusReason);
            box->selectAll();
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
            QTest::keyClick(box, Qt::Key_Tab);
            break;
        case 1: click(e, u"chkPageGroup%1"_s.arg(rng.bounded(16))); break;
        default: typeInto(box, randomText()); break;
        }
        if (rng.bounded(3) == 0)
            click(e, u"cmdSave"_s);
    }
    click(e, u"cmdCancel"_s);

    static const QRegularExpression time(u"^([01][0-9]|2[0-3]):[0-5][0-9]$"_s);
    const auto rows = db->rows(u"SELECT StartTime, Tone, Duration, PageGroup1 + PageGroup2 + PageGroup3 + PageGroup4, "
                               "PageGroup5 + PageGroup6 + PageGroup7 + PageGroup8 + PageGroup9 + PageGroup10 + "
                               "PageGroup11 + PageGroup12 + PageGroup13 + PageGroup14 + PageGroup15 + PageGroup16 "
                               "FROM Event WHERE Schedule = 1"_s)
                          .value();
    EXPECT_GE(rows.size(), 5); // the run stored events, not only refused them
    QSet<QString> times;
    for (const QVariantList &r : rows) {
        EXPECT_TRUE(time.match(r[0].toString()).hasMatch()) << r[0].toString().toStdString();
        EXPECT_TRUE(r[1].toInt() >= 1 && r[1].toInt() <= 4);
        EXPECT_TRUE(r[2].toInt() >= 1 && r[2].toInt() <= 59);
        EXPECT_GT(r[3].toInt(), 0);
        EXPECT_EQ(r[4].toInt(), 0); // no expansion board
        EXPECT_FALSE(times.contains(r[0].toString()));
        times.insert(r[0].toString());
    }
    EXPECT_EQ(ctx().state.ScheduleEventCount[0], rows.size());
    EXPECT_EQ(ctx().state.TotalEvents, rows.size());
}

TEST_F(EventEditor, AFailedWriteIsLoggedAndKeepsTheEntry)
{
    frmEvent *e = editorOn();
    ASSERT_TRUE(e);
    click(e, u"chkPageGroup1"_s);
    ASSERT_TRUE(db->exec(u"CREATE TRIGGER refuse BEFORE INSERT ON Event BEGIN SELECT RAISE(ABORT, 'refused'); END"_s));
    click(e, u"cmdSave"_s);
    EXPECT_EQ(e->mode(), frmEvent::Mode::Add); // nothing stored: the entry stays to be saved again
    EXPECT_EQ(startTime(e)->text(), u"00:00"_s);
    EXPECT_EQ(ctx().state.TotalEvents, 0);
    EXPECT_TRUE(sched->lines().isEmpty());
    EXPECT_EQ(loggedErrors(), 1);

    ASSERT_TRUE(db->exec(u"DROP TRIGGER refuse"_s));
    click(e, u"cmdSave"_s);
    EXPECT_EQ(e->mode(), frmEvent::Mode::View);
    EXPECT_EQ(storedEvents(1), QStringList{u"00:00 1 1 2"_s});
}

TEST_F(EventEditor, MissingWorkingDatabaseOpensAnEmptyScheduleWithoutStoring)
{
    db.reset();
    ASSERT_TRUE(QFile::remove(ctx().paths.TempDbPath()));
    frmEvent *e = editorOn();
    ASSERT_TRUE(e);
    EXPECT_TRUE(sched->lines().isEmpty());
    click(e, u"chkPageGroup0"_s);
    click(e, u"cmdSave"_s); // the duplicate look-up fails: counted as a duplicate
    EXPECT_EQ(e->mode(), frmEvent::Mode::Add);
    EXPECT_EQ(ctx().state.TotalEvents, 0);
    EXPECT_GT(loggedErrors(), 0);
    EXPECT_FALSE(QFile::exists(ctx().paths.TempDbPath())); // never created by opening
}

TEST_F(EventEditor, EnterInABoxPressesNoButton)
{
    frmEvent *e = editorOn(); // an empty schedule: no page group ticked
    ASSERT_TRUE(e);
    for (QLineEdit *box : {duration(e), startTime(e)}) {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Return);
        QTest::keyClick(box, Qt::Key_Enter);
    }
    for (int i = 0; i < 16; ++i)
        EXPECT_FALSE(checked(e, u"chkPageGroup%1"_s.arg(i))) << i;
    EXPECT_EQ(e->mode(), frmEvent::Mode::Add);
    EXPECT_TRUE(storedEvents(1).isEmpty());
    EXPECT_TRUE(prompter().asked().isEmpty());
}

TEST_F(EventEditor, ATypedTimeIsCompletedBeforeABarStepsIt)
{
    const struct {
        const char *typed;
        int bar;
        bool up;
        const char *to;
    } cases[] = {
        {"0930", 1, true, "09:31"}, {"930", 0, false, "08:30"}, {"7:5", 1, false, "07:04"}, {"2359", 1, true, "23:59"}};
    frmEvent *e = editorOn();
    ASSERT_TRUE(e);
    // Typed without leaving the box: the bars are the next thing clicked.
    auto typeOnly = [&](const QString &text) {
        startTime(e)->setFocus();
        startTime(e)->selectAll();
        QTest::keyClick(startTime(e), Qt::Key_Backspace);
        sendText(startTime(e), text);
    };
    for (const auto &c : cases) {
        typeOnly(QString::fromUtf8(c.typed));
        pressArrow(control<QScrollBar>(e, u"vsbStartTime%1"_s.arg(c.bar)), c.up);
        EXPECT_EQ(startTime(e)->text(), QString::fromUtf8(c.to)) << c.typed;
        EXPECT_EQ(barNumber(control<QScrollBar>(e, u"vsbStartTime1"_s)),
                  StartTime::parse(QString::fromUtf8(c.to))->minute);
    }
    EXPECT_TRUE(prompter().asked().isEmpty());

    // An entry that is no time is refused, not stepped over.
    typeOnly(u"2460"_s);
    pressArrow(control<QScrollBar>(e, u"vsbStartTime1"_s), true);
    EXPECT_EQ(lastPrompt(), u"Invalid 'Start Time' entry"_s);
    EXPECT_EQ(startTime(e)->text(), u"24:60"_s);
    EXPECT_TRUE(startTime(e)->hasFocus());
}

// Up and Down in the boxes step their numbers as the bars do: the start
// time's minutes (Page Up and Page Down its hour), carrying into the hour; a
// typed time is completed first; the duration's seconds within their range.
TEST_F(EventEditor, UpAndDownStepTheNumbersInTheBoxes)
{
    frmEvent *e = editorOn();
    ASSERT_TRUE(e);
    typeInto(startTime(e), u"0759"_s); // left: completed to 07:59
    const struct {
        Qt::Key key;
        const char *to;
    } steps[] = {{Qt::Key_Up, "08:00"},
                 {Qt::Key_Down, "07:59"},
                 {Qt::Key_PageUp, "08:59"},
                 {Qt::Key_PageDown, "07:59"},
                 {Qt::Key_PageDown, "06:59"}};
    for (const auto &s : steps) {
        QTest::keyClick(startTime(e), s.key);
        EXPECT_EQ(startTime(e)->text(), QString::fromUtf8(s.to)) << s.to;
        EXPECT_EQ(QApplication::focusWidget(), startTime(e));
    }
    // Typed and not yet left: completed, then stepped.
    startTime(e)->selectAll();
    sendText(startTime(e), u"930"_s);
    QTest::keyClick(startTime(e), Qt::Key_Up);
    EXPECT_EQ(startTime(e)->text(), u"09:31"_s);
    // No time: refused, not stepped.
    startTime(e)->selectAll();
    sendText(startTime(e), u"2460"_s);
    QTest::keyClick(startTime(e), Qt::Key_Down);
    EXPECT_EQ(lastPrompt(), u"Invalid 'Start Time' entry"_s);
    EXPECT_EQ(startTime(e)->text(), u"24:60"_s);

    typeInto(duration(e), u"%1"_s.arg(ScheduleEvent::kMaxDuration));
    QTest::keyClick(duration(e), Qt::Key_Up); // at the top already
    EXPECT_EQ(duration(e)->text(), QString::number(ScheduleEvent::kMaxDuration));
    QTest::keyClick(duration(e), Qt::Key_Down);
    EXPECT_EQ(duration(e)->text(), QString::number(ScheduleEvent::kMaxDuration - 1));
    QTest::keyClick(duration(e), Qt::Key_Up);
    EXPECT_EQ(duration(e)->text(), QString::number(ScheduleEvent::kMaxDuration));
}

TEST_F(EventEditor, TabIntoTheRelayTypesLandsOnTheCheckedOne)
{
    addEvent(1, u"07:30"_s, 3);
    addEvent(1, u"08:00"_s, 2);
    frmEvent *e = editorOn(frmSched::kEdit);
    ASSERT_TRUE(e);
    auto tabFromStartTime = [&](const char *expected) {
        startTime(e)->setFocus();
        QTest::keyClick(startTime(e), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromUtf8(expected));
    };
    tabFromStartTime("optTone3");
    // Tab leaves the options, Shift+Tab comes back to the checked one.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), duration(e));
    QTest::keyClick(duration(e), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), u"optTone3"_s);

    // Another event shown: its relay type is the one Tab reaches.
    click(e, u"cmdCancel"_s);
    click(e, u"cmdMove2"_s);
    click(e, u"cmdEdit"_s);
    tabFromStartTime("optTone2");
}

// A relay type outside 1-4 (a damaged file) is shown by no option, not by the
// option of the event shown before it, is logged, and is edited as type 1.
TEST_F(EventEditor, ARelayTypeOutsideOneToFourShowsNoOptionAndIsEditedAsTypeOne)
{
    addEvent(1, u"07:30"_s, 3);
    addEvent(1, u"08:00"_s, 7, 10, {2});
    frmEvent *e = editorOn(frmSched::kEdit);
    ASSERT_TRUE(e);
    EXPECT_TRUE(checked(e, u"optTone3"_s));
    click(e, u"cmdCancel"_s);
    click(e, u"cmdMove2"_s);
    for (int n = 1; n <= 4; ++n)
        EXPECT_FALSE(checked(e, u"optTone%1"_s.arg(n))) << n;
    EXPECT_EQ(loggedErrors(), 1);

    click(e, u"cmdEdit"_s);
    EXPECT_TRUE(checked(e, u"optTone1"_s));
    click(e, u"cmdSave"_s);
    EXPECT_EQ(storedEvents(1), (QStringList{u"07:30 3 10 1"_s, u"08:00 1 10 2"_s}));
}

TEST_F(EventEditor, AsAnEditorWindowItReportsAnEntryInProgressAndSavesOrDropsIt)
{
    addEvent(1, u"07:30"_s);
    frmEvent *e = editorOn(frmSched::kEdit);
    ASSERT_TRUE(e);
    EditorWindow &editor = *e;
    EXPECT_FALSE(editor.UncommittedChanges()); // editing, nothing changed yet
    typeInto(startTime(e), u"0745"_s);
    EXPECT_TRUE(editor.UncommittedChanges());
    editor.cmdCancel_Click();
    EXPECT_EQ(e->mode(), frmEvent::Mode::View);
    EXPECT_FALSE(editor.UncommittedChanges());
    EXPECT_EQ(storedEvents(1), QStringList{u"07:30 1 10 1"_s});

    click(e, u"cmdAdd"_s);
    EXPECT_TRUE(editor.UncommittedChanges()); // a new entry is always one
    typeInto(startTime(e), u"0800"_s);
    typeInto(duration(e), u"10"_s);
    setPageGroups(e, {1});
    editor.cmdOk_Click();
    EXPECT_EQ(e->mode(), frmEvent::Mode::View);
    EXPECT_FALSE(editor.UncommittedChanges());
    EXPECT_EQ(storedEvents(1), (QStringList{u"07:30 1 10 1"_s, u"08:00 1 10 1"_s}));
    EXPECT_EQ(sched->lines().size(), 2);
}
