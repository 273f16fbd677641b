/*
 * Checks MenuTable::entries, the ordered list of menu entries (name, parent, kind, caption, key,
 * handler and initial flags). RecordingCommands turns each handler call into a short string, and
 * Row holds one expected entry. catalogueRows derives the programming windows' rows from their
 * registered EditorEntry values, so the whole-tree test follows the catalogue. expectRows compares
 * the rows in order and runs each entry's handler to see which command it reaches. One test covers
 * the whole tree, one covers the layout rules on a small catalogue, and one covers the initial
 * flags.
 */
#include "shell/MenuTable.h"
#include "editors/EditorsRegistration.h"
#include "ui/WindowRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {
// Records which command each item runs.
class RecordingCommands : public MenuCommands {
public:
    // Cleared by expectRows before each handler runs and joined with commas for the comparison.
    QStringList calls;
    // Records the command by its integer value. The expected rows map New, Open, Close, Save and
    // Save As to file0 through file4.
    void fileCommand(File command) override { calls << QStringLiteral("file%1").arg(int(command)); }
    void runCommand(const QString &menuName) override { calls << QStringLiteral("run ") + menuName; }
    void mnuComPort_Click() override { calls << QStringLiteral("comport"); }
    void mnuRemoteModem_Click() override { calls << QStringLiteral("remotemodem"); }
    void mnuPrint_Click() override { calls << QStringLiteral("print"); }
    // The recent items mnuFileArray1 to 4 are expected to pass their own number, giving recent1 to
    // recent4.
    void mnuFileArray_Click(int index) override { calls << QStringLiteral("recent%1").arg(index); }
    void mnuExit_Click() override { calls << QStringLiteral("exit"); }
    void mnuConfig_Click() override { calls << QStringLiteral("config"); }
    // The programming windows' items: "open frmXxx", with the number of a
    // numbered window or "all".
    void openEditor(const QString &window, int number) override
    {
        // For example: kAll gives "open frmN all", number 2 gives "open frmN 2", and 0 (an
        // unnumbered window) gives "open frmTop".
        calls << u"open "_s + window +
                     (number == kAll ? u" all"_s
                      : number != 0  ? u' ' + QString::number(number)
                                     : QString());
    }
    void mnuWindowCloseAll_Click() override { calls << QStringLiteral("closeall"); }
    void mnuWindowCascade_Click() override { calls << QStringLiteral("cascade"); }
    void mnuWindowTile_Click() override { calls << QStringLiteral("tile"); }
    void mnuSwitchBoard_Click() override { calls << QStringLiteral("switchboard"); }
    void mnuHelpContents_Click() override { calls << QStringLiteral("help"); }
    void mnuHelpAbout_Click() override { calls << QStringLiteral("about"); }
    void mnuDebug_Click() override { calls << QStringLiteral("debug"); }
};

// One expected menu entry. An empty runs means the handler, if any, records nothing.
struct Row {
    QString name;
    QString parent;
    QString caption; // "-" a separator, "+" prefix a submenu
    QKeySequence key{};
    QString runs{}; // "" for none
};

// An empty key sequence, used for rows without a shortcut and compared with MenuEntry::key.
const QKeySequence kNone;

// The rows of the programming windows' items, from their entries: each in
// menu order, its submenu before the first item in it, a separator before an
// item that asks for one (only before the first of a numbered window's
// items), the item that opens all of a numbered window after them.
QList<Row> catalogueRows(const QList<EditorEntry> &editors)
{
    // Sorts pointers by menuOrder. The sort is stable, so entries with equal menuOrder keep their
    // registration order.
    QList<const EditorEntry *> ordered;
    for (const EditorEntry &e : editors)
        ordered << &e;
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const EditorEntry *a, const EditorEntry *b) { return a->menuOrder < b->menuOrder; });
    QList<Row> out;
    // Submenus already emitted, so a submenu shared by several entries gets one row, at the first
    // of them in menu order.
    QStringList submenus;
    // Adds an item in its entry's submenu. It is preceded by a separator row, named by
    // separatorBefore, only when the caller allows it and the item names one.
    const auto item = [&out](const EditorEntry::MenuItem &m, const QString &name, const QString &caption,
                             bool separator, const QString &runs) {
        if (separator && !m.separatorBefore.isEmpty())
            out << Row{m.separatorBefore, m.submenu, u"-"_s};
        out << Row{name, m.submenu, caption, kNone, runs};
    };
    for (const EditorEntry *e : ordered) {
        // A submenu row has no parent, so it sits on the menu bar.
        if (!e->menu.submenu.isEmpty() && !submenus.contains(e->menu.submenu)) {
            submenus << e->menu.submenu;
            // The caption comes from the first entry in registration order, not menu order, that
            // gives a submenuCaption. If none does, the caption is empty.
            const auto giver = std::find_if(editors.cbegin(), editors.cend(), [e](const EditorEntry &o) {
                return o.menu.submenu == e->menu.submenu && !o.submenuCaption.isEmpty();
            });
            out << Row{e->menu.submenu, QString(),
                       u"+"_s + (giver == editors.cend() ? QString() : giver->submenuCaption)};
        }
        // An unnumbered window has a single item that runs "open" plus its window name.
        if (e->numbered == 0)
            item(e->menu, e->menu.name, e->menu.caption, true, u"open "_s + e->window);
        // A numbered window's name and caption take n for %1. For 2 this gives mnuN1 and mnuN2,
        // with a separator allowed only before n == 1.
        for (int n = 1; n <= e->numbered; ++n)
            item(e->menu, e->menu.name.arg(n), e->menu.caption.arg(n), n == 1, u"open %1 %2"_s.arg(e->window).arg(n));
        // The open-all item follows the numbered items and may have its own separator.
        if (!e->openAllItem.name.isEmpty())
            item(e->openAllItem, e->openAllItem.name, e->openAllItem.caption, true, u"open "_s + e->window + u" all"_s);
    }
    return out;
}

// Checks the tree against the expected rows, in order: names, nesting,
// captions, keys and the command each runs.
void expectRows(RecordingCommands &commands, const QList<MenuEntry> &entries, const QList<Row> &expected)
{
    // ASSERT, not EXPECT, because the loop below indexes both lists by the same position.
    ASSERT_EQ(entries.size(), expected.size());
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const MenuEntry &e = entries[i];
        const Row &row = expected[i];
        // Labels each failure with the row's name.
        SCOPED_TRACE(row.name.toStdString());
        EXPECT_EQ(e.name, row.name);
        EXPECT_EQ(e.parent, row.parent);
        // "-" expects a separator, and "+" expects a submenu whose caption follows the plus.
        // Anything else is an item with that exact caption.
        if (row.caption == u"-"_s) {
            EXPECT_EQ(e.kind, MenuEntry::Kind::Separator);
        } else if (row.caption.startsWith(u'+')) {
            EXPECT_EQ(e.kind, MenuEntry::Kind::Submenu);
            EXPECT_EQ(e.caption, row.caption.mid(1));
        } else {
            EXPECT_EQ(e.kind, MenuEntry::Kind::Item);
            EXPECT_EQ(e.caption, row.caption);
        }
        EXPECT_EQ(e.key, row.key);
        // Cleared per entry so that only this entry's handler is counted. Entries without a
        // handler must match an empty runs.
        commands.calls.clear();
        if (e.handler)
            e.handler();
        EXPECT_EQ(commands.calls.join(u','), row.runs);
    }
}

const WindowRegistry &catalogue()
{
    // Filled on the first call only, then shared by every later call and test.
    static WindowRegistry registry;
    if (registry.editors().isEmpty())
        registerEditorWindows(registry);
    return registry;
}

// The menu tree with the programming windows as the tool registers them.
QList<MenuEntry> menuEntries(MenuCommands &commands)
{
    return MenuTable::entries(commands, catalogue().editors());
}
} // namespace

// The whole tree, in order: names, nesting, captions, keys and the command
// each runs; the programming windows' rows between Configuration and
// Date/Time come from their entries in the catalogue.
TEST(MenuTable, HoldsEveryItemInOrderWithItsCaptionKeyAndCommand)
{
    // The fixed rows before the catalogue part: the whole File menu, ending with the Configuration
    // item on the bar.
    const QList<Row> before{
        {"mnuFile", "", "+&File", kNone, ""},
        {"mnuFileNew", "mnuFile", "&New", QKeySequence(Qt::CTRL | Qt::Key_N), "file0"},
        {"mnuFileOpen", "mnuFile", "&Open...", QKeySequence(Qt::CTRL | Qt::Key_O), "file1"},
        {"mnuFileOpenStore", "mnuFile", "Open from &Team Store\u2026", kNone, "run mnuFileOpenStore"},
        {"mnuFileClose", "mnuFile", "&Close", kNone, "file2"},
        {"mnuFileCheckIn", "mnuFile", "Check &In", kNone, "run mnuFileCheckIn"},
        {"mnuFileDiv", "mnuFile", "-", kNone, ""},
        {"mnuFileSave", "mnuFile", "&Save", QKeySequence(Qt::CTRL | Qt::Key_S), "file3"},
        {"mnuFileSaveAs", "mnuFile", "Save &As...", kNone, "file4"},
        {"mnuTxRxDiv", "mnuFile", "-", kNone, ""},
        {"mnuComSetup", "mnuFile", "+&Communications Setup", kNone, ""},
        {"mnuComPort", "mnuComSetup", "&ComPort Selection", kNone, "comport"},
        {"mnuRemoteModem", "mnuComSetup", "&Remote Modem Setup", kNone, "remotemodem"},
        {"mnuModemDiv", "mnuFile", "-", kNone, ""},
        {"mnuModem", "mnuFile", "+&Modem", kNone, ""},
        {"mnuModemConnect", "mnuModem", "Modem &Connect", kNone, "run mnuModemConnect"},
        {"mnuManualConnect", "mnuModem", "Ma&nual  Connect", kNone, "run mnuManualConnect"},
        {"mnuManConnDiv", "mnuModem", "-", kNone, ""},
        {"mnuModemRelease", "mnuModem", "Modem &Release", kNone, "run mnuModemRelease"},
        {"mnuReceiveDiv", "mnuFile", "-", kNone, ""},
        {"mnuRx", "mnuFile", "&Receive data from Linnet", kNone, "run mnuRx"},
        {"mnuSend", "mnuFile", "Sen&d data to Linnet", kNone, "run mnuSend"},
        {"mnuPrintDiv", "mnuFile", "-", kNone, ""},
        {"mnuPrint", "mnuFile", "&Print...", QKeySequence(Qt::CTRL | Qt::Key_P), "print"},
        {"mnuFileArray0", "mnuFile", "-", kNone, ""},
        {"mnuFileArray1", "mnuFile", "", kNone, "recent1"},
        {"mnuFileArray2", "mnuFile", "", kNone, "recent2"},
        {"mnuFileArray3", "mnuFile", "", kNone, "recent3"},
        {"mnuFileArray4", "mnuFile", "", kNone, "recent4"},
        {"mnuExitDiv", "mnuFile", "-", kNone, ""},
        {"mnuExit", "mnuFile", "E&xit", kNone, "exit"},
        {"mnuConfig", "", "&Configuration", kNone, "config"},
    };
    // The fixed rows after the catalogue part, from Date/Time through the Help menu.
    const QList<Row> after{
        {"mnuDate", "", "&Date/Time", kNone, "run mnuDate"},
        {"mnuTools", "", "+T&ools", kNone, ""},
        {"mnuCompareFile", "mnuTools", "Compare with &File\u2026", kNone, "run mnuCompareFile"},
        {"mnuCompareController", "mnuTools", "Compare with Co&ntroller\u2026", kNone, "run mnuCompareController"},
        {"mnuVerifyAfterSend", "mnuTools", "&Verify after Send", kNone, "run mnuVerifyAfterSend"},
        {"mnuSiteHistory", "mnuTools", "Site &History\u2026", kNone, "run mnuSiteHistory"},
        {"mnuToolsStationsDiv", "mnuTools", "-", kNone, ""},
        {"mnuExportStations", "mnuTools", "E&xport Stations\u2026", kNone, "run mnuExportStations"},
        {"mnuImportStations", "mnuTools", "&Import Stations\u2026", kNone, "run mnuImportStations"},
        {"mnuToolsCheckDiv", "mnuTools", "-", kNone, ""},
        {"mnuConnectionCheck", "mnuTools", "Connection &Check\u2026", kNone, "run mnuConnectionCheck"},
        {"mnuToolsStoreDiv", "mnuTools", "-", kNone, ""},
        {"mnuTeamStore", "mnuTools", "&Team Store\u2026", kNone, "run mnuTeamStore"},
        {"mnuWindow", "", "+&Window", kNone, ""},
        {"mnuWindowCloseAll", "mnuWindow", "&Close All", kNone, "closeall"},
        {"mnuSwitchBoard", "mnuWindow", "SwitchBoard", kNone, "switchboard"},
        {"mnuWindowArrangeDiv", "mnuWindow", "-", kNone, ""},
        {"mnuWindowCascade", "mnuWindow", "C&ascade", kNone, "cascade"},
        {"mnuWindowTile", "mnuWindow", "&Tile", kNone, "tile"},
        {"mnuHelp", "", "+&Help", kNone, ""},
        {"mnuHelpContents", "mnuHelp", "&Contents", QKeySequence(Qt::Key_F1), "help"},
        {"mnuHelpAbout", "mnuHelp", "&About", kNone, "about"},
        {"mnuDebug", "mnuHelp", "Debug", kNone, "debug"},
    };
    // No refusals means every entry the tool registers was accepted, so the catalogue rows are
    // complete.
    ASSERT_EQ(catalogue().refusals(), QStringList());
    RecordingCommands commands;
    expectRows(commands, menuEntries(commands), before + catalogueRows(catalogue().editors()) + after);
}

// How entries are laid out, on a small catalogue registered out of menu
// order: a shared submenu made once, before its first item in menu order,
// with the caption the entry registered first gives, a
// separator before the first of the numbered items only, the open-all item
// after them, items on the menu bar itself.
TEST(MenuTable, LaysOutTheCatalogueInMenuOrder)
{
    // The factories are never called when building the menu, so each one returns null.
    const auto none = [](AppContext &, QWidget *, int) -> QWidget * { return nullptr; };
    WindowRegistry registry;
    // frmB is registered first and gives the submenu caption, but its menuOrder of 20 places it
    // after frmN.
    ASSERT_TRUE(registry.addEditor({.window = u"frmB"_s,
                                    .menu = {u"mnuB"_s, u"&B"_s, u"mnuSub"_s, u"mnuBDiv"_s},
                                    .submenuCaption = u"&Sub"_s,
                                    .menuOrder = 20,
                                    .switchBoardEntry = u"B"_s,
                                    .helpPage = u"b"_s,
                                    .factory = none}));
    // Numbered with 2 and with menuOrder 10, so it comes first. It gives no submenu caption and
    // has an open-all item in the same submenu.
    ASSERT_TRUE(registry.addEditor({.window = u"frmN"_s,
                                    .numbered = 2,
                                    .menu = {u"mnuN%1"_s, u"N &%1"_s, u"mnuSub"_s, u"mnuNDiv"_s},
                                    .menuOrder = 10,
                                    .openAllItem = {u"mnuAllN"_s, u"&All N"_s, u"mnuSub"_s, u"mnuAllNDiv"_s},
                                    .switchBoardEntry = u"N %1"_s,
                                    .helpPage = u"n"_s,
                                    .factory = none}));
    // No submenu, so its item goes on the menu bar itself.
    ASSERT_TRUE(registry.addEditor({.window = u"frmTop"_s,
                                    .menu = {u"mnuTop"_s, u"&Top"_s, {}, {}},
                                    .menuOrder = 30,
                                    .switchBoardEntry = u"Top"_s,
                                    .helpPage = u"top"_s,
                                    .factory = none}));
    RecordingCommands commands;
    QList<MenuEntry> entries = MenuTable::entries(commands, registry.editors());
    // The catalogue part lies strictly between mnuConfig and mnuDate.
    const auto first =
        std::find_if(entries.cbegin(), entries.cend(), [](const MenuEntry &e) { return e.name == u"mnuConfig"_s; });
    const auto last =
        std::find_if(entries.cbegin(), entries.cend(), [](const MenuEntry &e) { return e.name == u"mnuDate"_s; });
    ASSERT_TRUE(first != entries.cend() && last != entries.cend());
    // mnuSub comes first with frmB's caption. frmN's separator appears before N 1 only, then its
    // open-all separator and item, then frmB's separator and item, with Top last on the bar.
    expectRows(commands, QList<MenuEntry>(first + 1, last),
               {{u"mnuSub"_s, {}, u"+&Sub"_s},
                {u"mnuNDiv"_s, u"mnuSub"_s, u"-"_s},
                {u"mnuN1"_s, u"mnuSub"_s, u"N &1"_s, kNone, u"open frmN 1"_s},
                {u"mnuN2"_s, u"mnuSub"_s, u"N &2"_s, kNone, u"open frmN 2"_s},
                {u"mnuAllNDiv"_s, u"mnuSub"_s, u"-"_s},
                {u"mnuAllN"_s, u"mnuSub"_s, u"&All N"_s, kNone, u"open frmN all"_s},
                {u"mnuBDiv"_s, u"mnuSub"_s, u"-"_s},
                {u"mnuB"_s, u"mnuSub"_s, u"&B"_s, kNone, u"open frmB"_s},
                {u"mnuTop"_s, {}, u"&Top"_s, kNone, u"open frmTop"_s}});
}

// The team store's File items start disabled: the tool enables them while a store is set.
TEST(MenuTable, StartsWithTheRecentFilesHiddenAndTheSwitchBoardDisabledAndCheckable)
{
    RecordingCommands commands;
    // For each entry, the hidden, disabled and checkable flags are expected exactly as named
    // below, and on no other entry.
    for (const MenuEntry &e : menuEntries(commands)) {
        const bool recent = e.name.startsWith(QLatin1String("mnuFileArray"));
        // Only the recent-file rows, mnuFileArray0 to 4, start hidden.
        EXPECT_EQ(bool(e.initially & MenuEntry::Hidden), recent) << e.name.toStdString();
        const bool switchBoard = e.name == QLatin1String("mnuSwitchBoard");
        const bool store = e.name == QLatin1String("mnuFileOpenStore") || e.name == QLatin1String("mnuFileCheckIn");
        // Only the switchboard item and the two store items start disabled.
        EXPECT_EQ(bool(e.initially & MenuEntry::Disabled), switchBoard || store) << e.name.toStdString();
        // Only the switchboard item and Verify after Send start checkable.
        const bool checkable = switchBoard || e.name == QLatin1String("mnuVerifyAfterSend");
        EXPECT_EQ(bool(e.initially & MenuEntry::Checkable), checkable) << e.name.toStdString();
    }
}
