/*
 * Exercises the event editor that a schedule window opens, through the fixture's helpers. Each
 * test seeds schedule 1 with addEvent, opens the editor in add or edit mode, drives its controls
 * with click and typeInto, then checks the prompts recorded by the fake prompter, the stored rows,
 * the schedule's list lines and the shared state counters. The editor moves between Add, Edit and
 * View modes. Saving checks the start time, the duration and the page groups, and reports every
 * failure in one message. A stored row reads as time, tone, seconds and one-based page groups, for
 * example "07:30 2 10 1,3".
 */
#include "EventEditorFixture.h"

TEST_F(EventEditor, AddOnAnEmptyScheduleStartsFromTheDefaultEventAndNeedsAPageGroup)
{
    // With no mode given the editor opens in Add mode on schedule 1, and an empty schedule gives
    // the defaults: 00:00, tone 1, 1 second and no page group.
    frmEvent *e = editorOn();
    ASSERT_TRUE(e);
    EXPECT_EQ(e->windowTitle(), u"Events - Schedule  - 1"_s);
    EXPECT_EQ(visibleModeLabel(e), u"Add New Event :"_s);
    EXPECT_EQ(startTime(e)->text(), u"00:00"_s);
    EXPECT_TRUE(checked(e, u"optTone1"_s));
    EXPECT_EQ(duration(e)->text(), u"1"_s);
    for (int i = 0; i < 16; ++i)
        EXPECT_FALSE(checked(e, u"chkPageGroup%1"_s.arg(i)));
    // The navigation buttons stay hidden while adding.
    EXPECT_FALSE(control(e, u"cmdMove0"_s)->isVisibleTo(e));

    // The default time and duration pass validation, so the only failure is the missing page
    // group, and nothing is stored.
    click(e, u"cmdSave"_s);
    EXPECT_EQ(lastPrompt(), u"Cannot save current event:\r\n- Must select a 'Page Group'."_s);
    EXPECT_EQ(lastTitle(), u"Event"_s);
    EXPECT_EQ(e->mode(), frmEvent::Mode::Add);
    EXPECT_TRUE(storedEvents(1).isEmpty());

    // Box 0 is stored as page group 1, which gives the row "00:00 1 1 1".
    click(e, u"chkPageGroup0"_s);
    click(e, u"cmdSave"_s);
    EXPECT_EQ(e->mode(), frmEvent::Mode::View);
    EXPECT_EQ(visibleModeLabel(e), u"View Events :"_s);
    EXPECT_FALSE(enabled(e, u"fraEvent"_s));
    EXPECT_EQ(storedEvents(1), QStringList{u"00:00 1 1 1"_s});
    // A list line is tab-separated: the time, "Relay" plus the tone, the seconds, then the groups.
    EXPECT_EQ(sched->lines(), QStringList{u"00:00\tRelay 1\t1 sec\t1"_s});
    EXPECT_EQ(sched->selectedLine(), 0);
    // A successful add raises both the total and the schedule's own count, marks the file unsaved
    // and enables the host's Save.
    EXPECT_EQ(ctx().state.TotalEvents, 1);
    EXPECT_EQ(ctx().state.ScheduleEventCount[0], 1);
    EXPECT_TRUE(ctx().state.UnsavedChanges);
    EXPECT_TRUE(host.saveEnabled());

    click(e, u"cmdClose"_s);
    // The editor is deleted later, so deferred deletes are flushed before checking that the
    // schedule dropped its pointer.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(sched->editor(), nullptr);
    EXPECT_TRUE(enabled(sched, u"cmdEvent1"_s));
    EXPECT_EQ(loggedErrors(), 0);
}

TEST_F(EventEditor, CopyAtTheSameTimeIsRefusedUntilItsTimeChanges)
{
    // Add mode starts from the event shown last, so its time, tone 2, 10 seconds and group 3 (box
    // 2) are copied into the form.
    addEvent(1, u"07:30"_s, 2, 10, {1, 3});
    frmEvent *e = editorOn();
    ASSERT_TRUE(e);
    EXPECT_EQ(startTime(e)->text(), u"07:30"_s);
    EXPECT_TRUE(checked(e, u"optTone2"_s));
    EXPECT_EQ(duration(e)->text(), u"10"_s);
    EXPECT_TRUE(checked(e, u"chkPageGroup2"_s));

    // An unchanged copy collides with the 07:30 event, and the stored rows stay at one.
    click(e, u"cmdSave"_s);
    EXPECT_EQ(lastPrompt(), u"Cannot save current event:\r\n- An event at this 'Start Time' is already scheduled."_s);
    EXPECT_EQ(storedEvents(1).size(), 1);

    // Moving the time one minute later removes the clash, and the new row sorts after the
    // original.
    typeInto(startTime(e), u"07:31"_s);
    click(e, u"cmdSave"_s);
    EXPECT_EQ(storedEvents(1), (QStringList{u"07:30 2 10 1,3"_s, u"07:31 2 10 1,3"_s}));
    EXPECT_EQ(sched->lines().value(1), u"07:31\tRelay 2\t10 sec\t1,3"_s);
    EXPECT_EQ(sched->selectedLine(), 1);
    click(e, u"cmdClose"_s);
    EXPECT_EQ(sched->selectedLine(), 1); // the rebuilt list reselects the event last shown
}

TEST_F(EventEditor, EditSkipsTheDuplicateRuleUnlessTheTimeChanges)
{
    addEvent(1, u"07:30"_s);
    addEvent(1, u"09:00"_s);
    // Edit mode opens on the selected line, the 07:30 event.
    frmEvent *e = editorOn(frmSched::kEdit);
    ASSERT_TRUE(e);
    EXPECT_EQ(visibleModeLabel(e), u"Edit Event :"_s);
    typeInto(duration(e), u"25"_s);
    click(e, u"optTone3"_s);
    // The time is unchanged, so the duplicate rule is skipped and no prompt appears.
    click(e, u"cmdSave"_s);
    EXPECT_TRUE(prompter().asked().isEmpty());
    EXPECT_EQ(storedEvents(1).value(0), u"07:30 3 25 1"_s);

    click(e, u"cmdEdit"_s);
    // "900" is completed to 09:00, which is the other event's time, so this save is refused.
    typeInto(startTime(e), u"900"_s);
    click(e, u"cmdSave"_s);
    EXPECT_EQ(lastPrompt(), u"Cannot save current event:\r\n- An event at this 'Start Time' is already scheduled."_s);
    typeInto(startTime(e), u"10:00"_s);
    click(e, u"cmdSave"_s);
    EXPECT_EQ(storedEvents(1), (QStringList{u"09:00 1 10 1"_s, u"10:00 3 25 1"_s}));
    EXPECT_EQ(sched->selectedLine(), 1);
    EXPECT_EQ(ctx().state.TotalEvents, 2); // an edit adds nothing
}

TEST_F(EventEditor, TypedStartTimeIsCompletedOrRefusedWhenLeavingTheBox)
{
    // Each case gives the typed text, the text shown after leaving the box, and whether a prompt
    // refuses it. Bare digits fill from the right ("930" gives 09:30, "12345" gives 23:45),
    // letters are dropped, and empty or ":" gives 00:00. "24:00" and "00:99" are refused as out of
    // range, and "1:2:3" is refused and left as typed.
    const struct {
        const char *typed;
        const char *shown;
        bool refused;
    } cases[] = {{"930", "09:30", false},      {"12345", "23:45", false}, {"9:5", "09:05", false},
                 {"", "00:00", false},         {":", "00:00", false},     {"9a:3b0", "09:30", false},
                 {"24:00", "24:00", true},     {"1:2:3", "1:2:3", true},  {"99", "00:99", true},
                 {"123456789", "23:45", false}};
    frmEvent *e = editorOn();
    ASSERT_TRUE(e);
    for (const auto &c : cases) {
        prompter().clear();
        typeInto(startTime(e), QString::fromUtf8(c.typed));
        EXPECT_EQ(startTime(e)->text(), QString::fromUtf8(c.shown)) << c.typed;
        // A refusal prompts with the title "Add Event" and returns the focus to the box.
        if (c.refused) {
            EXPECT_EQ(prompter().texts(), QStringList{u"Invalid 'Start Time' entry"_s}) << c.typed;
            EXPECT_EQ(lastTitle(), u"Add Event"_s);
            EXPECT_TRUE(startTime(e)->hasFocus()) << c.typed;
        } else {
            EXPECT_TRUE(prompter().asked().isEmpty()) << c.typed;
            // An accepted time moves the hour and minute bars to match it.
            const auto time = StartTime::parse(startTime(e)->text()).value();
            EXPECT_EQ(barNumber(control<QScrollBar>(e, u"vsbStartTime0"_s)), time.hour) << c.typed;
            EXPECT_EQ(barNumber(control<QScrollBar>(e, u"vsbStartTime1"_s)), time.minute) << c.typed;
        }
    }
}

TEST_F(EventEditor, TimeBarsStepWithCarryAndStopAtTheEndsOfTheDay)
{
    // Bar 0 steps hours and bar 1 steps minutes. Minutes carry into the hour (10:59 up gives
    // 11:00), and neither bar wraps past 00:00 or 23:59.
    const struct {
        const char *from;
        int bar;
        bool up;
        const char *to;
    } cases[] = {{"10:59", 1, true, "11:00"},  {"11:00", 1, false, "10:59"}, {"23:59", 1, true, "23:59"},
                 {"00:00", 1, false, "00:00"}, {"23:15", 0, true, "23:15"},  {"00:15", 0, false, "00:15"},
                 {"09:15", 0, true, "10:15"},  {"09:15", 1, true, "09:16"},  {"09:15", 0, false, "08:15"}};
    frmEvent *e = editorOn();
    ASSERT_TRUE(e);
    for (const auto &c : cases) {
        typeInto(startTime(e), QString::fromUtf8(c.from));
        pressArrow(control<QScrollBar>(e, u"vsbStartTime%1"_s.arg(c.bar)), c.up);
        EXPECT_EQ(startTime(e)->text(), QString::fromUtf8(c.to)) << c.from << " " << c.bar << " " << c.up;
        const auto time = StartTime::parse(startTime(e)->text()).value();
        EXPECT_EQ(barNumber(control<QScrollBar>(e, u"vsbStartTime0"_s)), time.hour);
        EXPECT_EQ(barNumber(control<QScrollBar>(e, u"vsbStartTime1"_s)), time.minute);
    }
    EXPECT_TRUE(prompter().asked().isEmpty());

    // The duration bar stops at 59: two steps up from 58 give 59. Pressing it moves the focus to
    // the duration box.
    typeInto(duration(e), u"58"_s);
    auto *seconds = control<QScrollBar>(e, u"vsbDuration"_s);
    EXPECT_EQ(barNumber(seconds), 58);
    pressArrow(seconds, true);
    pressArrow(seconds, true);
    EXPECT_EQ(duration(e)->text(), u"59"_s);
    EXPECT_TRUE(duration(e)->hasFocus());
}

TEST_F(EventEditor, DurationOutsideOneTo59IsRefused)
{
    frmEvent *e = editorOn();
    ASSERT_TRUE(e);
    click(e, u"chkPageGroup0"_s);
    // Zero, 60 and 75 are out of range, and empty and "00" are refused the same way. Each refusal
    // leaves the editor in Add mode.
    for (const char *bad : {"0", "75", "", "60", "00"}) {
        prompter().clear();
        typeInto(duration(e), QString::fromUtf8(bad));
        click(e, u"cmdSave"_s);
        EXPECT_EQ(lastPrompt(), u"Cannot save current event:\r\n- 'Tone Duration' must be between 1-59 seconds."_s)
            << bad;
        EXPECT_EQ(e->mode(), frmEvent::Mode::Add);
    }
    EXPECT_TRUE(storedEvents(1).isEmpty());
    typeInto(duration(e), u"x5y9"_s); // letters are discarded
    EXPECT_EQ(duration(e)->text(), u"59"_s);
    EXPECT_EQ(barNumber(control<QScrollBar>(e, u"vsbDuration"_s)), 59);
    click(e, u"cmdSave"_s);
    EXPECT_EQ(storedEvents(1), QStringList{u"00:00 1 59 1"_s});
}

TEST_F(EventEditor, OnlyThePageGroupsOfTheBoardsPresentCanBeTicked)
{
    // Each pair gives the expansion boards and the page groups usable: 0 boards give 4, 1 gives 8,
    // 3 give 16. Include ticks only the enabled boxes, and Remove clears them all.
    for (const auto &[boards, available] : {std::pair{0, 4}, std::pair{1, 8}, std::pair{3, 16}}) {
        ctx().state.ExpansionBoards = boards;
        frmEvent *e = editorOn();
        ASSERT_TRUE(e);
        click(e, u"cmdInclude"_s);
        for (int i = 0; i < 16; ++i) {
            EXPECT_EQ(enabled(e, u"chkPageGroup%1"_s.arg(i)), i < available) << boards << " " << i;
            EXPECT_EQ(checked(e, u"chkPageGroup%1"_s.arg(i)), i < available) << boards << " " << i;
        }
        click(e, u"cmdRemove"_s);
        for (int i = 0; i < 16; ++i)
            EXPECT_FALSE(checked(e, u"chkPageGroup%1"_s.arg(i)));
        click(e, u"cmdCancel"_s); // a cancelled first event closes the editor
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(sched->editor(), nullptr);
        windows.clear();
    }
}

TEST_F(EventEditor, FormatAndPageGroupFailuresShareOneMessageInOrder)
{
    frmEvent *e = editorOn();
    ASSERT_TRUE(e);
    // The format failure line has no "- " prefix and comes before the page group failure in the
    // same prompt. The focus then goes back to the start time.
    typeInto(startTime(e), u"1:2:3"_s);
    click(e, u"cmdSave"_s);
    EXPECT_EQ(lastPrompt(),
              u"Cannot save current event:\r\nStart Time format must be 'hh:mm'.\r\n- Must select a 'Page Group'."_s);
    EXPECT_TRUE(startTime(e)->hasFocus());
    EXPECT_TRUE(storedEvents(1).isEmpty());
}

TEST_F(EventEditor, CancelAndCloseStayReachableWithAnInvalidTimeTyped)
{
    addEvent(1, u"07:30"_s);
    frmEvent *e = editorOn(frmSched::kEdit);
    ASSERT_TRUE(e);
    // The invalid text is sent without leaving the box, so validation has not run yet. Cancel must
    // not trigger the invalid-time prompt, and it restores 07:30.
    startTime(e)->setFocus(Qt::MouseFocusReason);
    startTime(e)->selectAll();
    sendText(startTime(e), u"24:00"_s);
    click(e, u"cmdCancel"_s);
    EXPECT_TRUE(prompter().asked().isEmpty());
    EXPECT_EQ(e->mode(), frmEvent::Mode::View);
    EXPECT_EQ(startTime(e)->text(), u"07:30"_s);

    click(e, u"cmdEdit"_s);
    startTime(e)->setFocus(Qt::MouseFocusReason);
    startTime(e)->selectAll();
    sendText(startTime(e), u"::"_s);
    click(e, u"cmdClose"_s); // asks to save; No discards and closes
    EXPECT_EQ(prompter().texts(), QStringList{u"Save current Event?"_s});
    EXPECT_FALSE(e->isVisible());
    // The discarded edit leaves the seeded row as it was, with addEvent's default 10 seconds.
    EXPECT_EQ(storedEvents(1), QStringList{u"07:30 1 10 1"_s});
}

TEST_F(EventEditor, NavigationShowsEachEventAndSelectsItsLine)
{
    for (const QString &t : {u"06:00"_s, u"07:00"_s, u"08:00"_s})
        addEvent(1, t, 1, 10, {2});
    frmEvent *e = editorOn(frmSched::kEdit);
    ASSERT_TRUE(e);
    // Cancel takes the editor from Edit to View, where the navigation buttons work.
    click(e, u"cmdCancel"_s);
    EXPECT_EQ(visibleModeLabel(e), u"View Events :"_s);
    // Each step gives a button and the time then shown: 3 is last, 2 is next, 1 is previous and 0
    // is first. The ends do not wrap. Every move also selects the schedule line and records the
    // time in LastEvent.
    const struct {
        int button;
        const char *time;
    } steps[] = {{3, "08:00"}, {2, "08:00"}, {1, "07:00"}, {0, "06:00"}, {1, "06:00"}, {2, "07:00"}};
    for (const auto &step : steps) {
        click(e, u"cmdMove%1"_s.arg(step.button));
        EXPECT_EQ(startTime(e)->text(), QString::fromUtf8(step.time)) << step.button;
        EXPECT_EQ(EventLine::startTime(sched->lines().value(sched->selectedLine())), QString::fromUtf8(step.time));
        EXPECT_EQ(ctx().state.LastEvent.StartTime, QString::fromUtf8(step.time));
    }
    EXPECT_TRUE(prompter().asked().isEmpty());
}

TEST_F(EventEditor, DeletingTheLastEventOfTheScheduleClosesTheEditor)
{
    addEvent(1, u"07:30"_s);
    addEvent(1, u"08:00"_s);
    sched = openSchedule(1);
    sched->selectLine(1);
    frmEvent *e = openEditor(sched, frmSched::kEdit);
    ASSERT_TRUE(e);
    click(e, u"cmdCancel"_s);
    click(e, u"cmdDelete"_s); // the last row of two: the new last is shown
    EXPECT_EQ(startTime(e)->text(), u"07:30"_s);
    EXPECT_EQ(sched->lines(), QStringList{u"07:30\tRelay 1\t10 sec\t1"_s});
    EXPECT_EQ(sched->selectedLine(), 0);
    EXPECT_TRUE(e->isVisible());

    // Deleting the only remaining event hides the editor, empties the list, disables both event
    // buttons and zeroes the counters.
    click(e, u"cmdDelete"_s);
    EXPECT_FALSE(e->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(sched->editor(), nullptr);
    EXPECT_TRUE(storedEvents(1).isEmpty());
    EXPECT_TRUE(sched->lines().isEmpty());
    EXPECT_FALSE(enabled(sched, u"cmdEvent1"_s));
    EXPECT_FALSE(enabled(sched, u"cmdEvent2"_s));
    EXPECT_EQ(ctx().state.TotalEvents, 0);
    EXPECT_EQ(ctx().state.ScheduleEventCount[0], 0);
}

TEST_F(EventEditor, CloseAsksOnlyWhenThereIsSomethingToSave)
{
    addEvent(1, u"07:30"_s);
    frmEvent *e = editorOn(frmSched::kEdit);
    ASSERT_TRUE(e);
    click(e, u"cmdClose"_s); // edit mode, nothing changed
    EXPECT_TRUE(prompter().asked().isEmpty());
    EXPECT_FALSE(e->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Add mode always asks; Yes with an invalid event keeps the window open.
    e = openEditor(sched, frmSched::kAdd);
    ASSERT_TRUE(e);
    // Yes triggers a save of the copied 07:30 event, which collides. That gives two prompts, and
    // the window stays open in Add mode.
    prompter().answer(Prompter::AnswerYes);
    click(e, u"cmdClose"_s);
    ASSERT_EQ(prompter().asked().size(), 2);
    EXPECT_EQ(prompter().asked()[0].text, u"Save current Event?"_s);
    EXPECT_EQ(prompter().asked()[0].title, u"Add Event"_s);
    EXPECT_EQ(prompter().asked()[0].buttons, Prompter::YesNo);
    EXPECT_EQ(prompter().asked()[1].text,
              u"Cannot save current event:\r\n- An event at this 'Start Time' is already scheduled."_s);
    EXPECT_TRUE(e->isVisible());
    EXPECT_EQ(e->mode(), frmEvent::Mode::Add);

    // Edited, then closed from the title bar and answered No: discarded.
    prompter().clear();
    // Cancel leaves Add for View, then Edit changes only the duration.
    click(e, u"cmdCancel"_s);
    click(e, u"cmdEdit"_s);
    typeInto(duration(e), u"33"_s);
    // Closing from the title bar asks the same question, titled "Edit Event", and No discards the
    // 33.
    e->close();
    EXPECT_EQ(prompter().texts(), QStringList{u"Save current Event?"_s});
    EXPECT_EQ(lastTitle(), u"Edit Event"_s);
    EXPECT_FALSE(e->isVisible());
    EXPECT_EQ(storedEvents(1), QStringList{u"07:30 1 10 1"_s});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Edited and closed with Yes: stored.
    e = openEditor(sched, frmSched::kEdit);
    typeInto(duration(e), u"33"_s);
    prompter().answer(Prompter::AnswerYes);
    // Escape closes the window like the title bar, and answering Yes stores the edited duration.
    QTest::keyClick(e, Qt::Key_Escape);
    EXPECT_FALSE(e->isVisible());
    EXPECT_EQ(storedEvents(1), QStringList{u"07:30 1 33 1"_s});
}
