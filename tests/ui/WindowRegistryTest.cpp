#include "ui/WindowRegistry.h"

#include <QWidget>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {
// A registration with everything a programming window needs.
EditorEntry complete()
{
    return {
        .window = u"frmTest"_s,
        .menu = {u"mnuTest"_s, u"&Test"_s, u"mnuTests"_s, {}},
        .submenuCaption = u"T&ests"_s,
        .switchBoardEntry = u"Test"_s,
        .helpPage = u"test"_s,
        .factory = [](AppContext &, QWidget *parent, int) -> QWidget * { return new QWidget(parent); },
    };
}
} // namespace

// Each slip of a registration is refused whole, with a reason that names it.
TEST(WindowRegistry, RefusesAnIncompleteEntryNamingTheSlip)
{
    const struct {
        const char *slip;
        std::function<void(EditorEntry &)> make;
    } cases[] = {
        {"frmTest: no help page", [](EditorEntry &e) { e.helpPage.clear(); }},
        {"frmTest: no menu item", [](EditorEntry &e) { e.menu.name.clear(); }},
        {"frmTest: no menu item", [](EditorEntry &e) { e.menu.caption.clear(); }},
        {"frmTest: no switchboard entry", [](EditorEntry &e) { e.switchBoardEntry.clear(); }},
        {"(no name): no window name", [](EditorEntry &e) { e.window.clear(); }},
        {"frmTest: no factory", [](EditorEntry &e) { e.factory = nullptr; }},
        {"frmTest: the menu caption \"Test\" has no mnemonic (&)", [](EditorEntry &e) { e.menu.caption = u"Test"_s; }},
        {"frmTest: no caption for the submenu mnuTests", [](EditorEntry &e) { e.submenuCaption.clear(); }},
        {"frmTest: the menu item of a numbered window has no %1; the switchboard entry of a numbered window has no %1",
         [](EditorEntry &e) { e.numbered = 3; }},
        {"frmTest: no help page; no switchboard entry",
         [](EditorEntry &e) {
             e.helpPage.clear();
             e.switchBoardEntry.clear();
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.slip);
        WindowRegistry registry;
        EditorEntry entry = complete();
        c.make(entry);
        QString reason;
        EXPECT_FALSE(registry.addEditor(entry, &reason));
        EXPECT_EQ(reason, QString::fromUtf8(c.slip));
        EXPECT_EQ(registry.refusals(), QStringList{reason});
        // Nothing of a refused entry is registered.
        EXPECT_TRUE(registry.editors().isEmpty());
        EXPECT_TRUE(registry.names().isEmpty());
        EXPECT_EQ(registry.helpPage(entry.window), QString());
    }
}

// Slips against what is already registered: a second window of a name, a menu
// item another window has, and a submenu's caption given by the first entry.
TEST(WindowRegistry, ChecksAnEntryAgainstTheWindowsRegisteredBefore)
{
    WindowRegistry registry;
    ASSERT_TRUE(registry.addEditor(complete()));
    registry.add(u"frmDialog"_s, [](AppContext &, QWidget *, int) -> QWidget * { return nullptr; });

    EditorEntry again = complete();
    again.menu.name = u"mnuAgain"_s;
    again.switchBoardEntry = u"Again"_s;
    EditorEntry dialog = complete();
    dialog.window = u"frmDialog"_s;
    dialog.menu.name = u"mnuDialog"_s;
    EditorEntry sameItem = complete();
    sameItem.window = u"frmOther"_s;
    EXPECT_EQ(registry.slips(again), QStringList{u"the name is already registered"_s});
    EXPECT_EQ(registry.slips(dialog), QStringList{u"the name is already registered"_s});
    EXPECT_EQ(registry.slips(sameItem), QStringList{u"the menu item mnuTest is already frmTest's"_s});

    // A second entry in a submenu takes the caption the first one gave it.
    EditorEntry second = complete();
    second.window = u"frmSecond"_s;
    second.menu.name = u"mnuSecond"_s;
    second.menu.caption = u"&Second"_s;
    second.submenuCaption.clear();
    EXPECT_TRUE(registry.addEditor(second));
    EXPECT_EQ(registry.refusals(), QStringList());
    ASSERT_EQ(registry.editors().size(), 2);
    EXPECT_EQ(registry.helpPage(u"frmSecond"_s), u"test"_s);
}
