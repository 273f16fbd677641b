/*
 * Lays out the main window's menu as a flat list of rows in display order, each row naming its
 * parent. It also gives the lists of item names that MenuStates switches for each state. Every
 * handler captures the MenuCommands object by reference, so that object must outlive the built
 * menu. The programming windows' rows come from their EditorEntry records, sorted by menu order,
 * and a numbered window expands into one item per number.
 */
#include "shell/MenuTable.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace MenuTable {
namespace {
using Kind = MenuEntry::Kind;

MenuEntry submenu(const char *name, const char *parent, const char *caption)
{
    // Takes Latin-1 literals for name, parent and caption; the row gets no key, the normal initial
    // state and no handler.
    return {Kind::Submenu, QString::fromLatin1(name), QString::fromLatin1(parent), QString::fromLatin1(caption)};
}

MenuEntry separator(const char *name, const char *parent, int initially = MenuEntry::Normal)
{
    // A separator carries only initial flags, such as Hidden for the recent-files divider.
    return {Kind::Separator, QString::fromLatin1(name), QString::fromLatin1(parent), QString(), {}, initially};
}

MenuEntry item(const char *name, const char *parent, const QString &caption, std::function<void()> handler,
               const QKeySequence &key = {}, int initially = MenuEntry::Normal)
{
    return {Kind::Item, QString::fromLatin1(name), QString::fromLatin1(parent), caption, key,
            initially,  std::move(handler)};
}

// Overload for Latin-1 caption literals; the QString overload takes captions such as those with an
// ellipsis character.
MenuEntry item(const char *name, const char *parent, const char *caption, std::function<void()> handler,
               const QKeySequence &key = {}, int initially = MenuEntry::Normal)
{
    return item(name, parent, QString::fromLatin1(caption), std::move(handler), key, initially);
}

QList<const EditorEntry *> byMenuOrder(const QList<EditorEntry> &editors)
{
    // Holds pointers into editors, which are valid only while that list lives unchanged.
    QList<const EditorEntry *> out;
    for (const EditorEntry &e : editors)
        out << &e;
    // A stable sort keeps registration order among equal menuOrder values, so two entries both at
    // order 5 stay in the order they were registered.
    std::stable_sort(out.begin(), out.end(),
                     [](const EditorEntry *a, const EditorEntry *b) { return a->menuOrder < b->menuOrder; });
    return out;
}

// A submenu's caption: the one an entry in it gives (the registry refuses a
// submenu whose first registered entry gives none), whatever the menu order.
QString submenuCaption(const QList<EditorEntry> &editors, const QString &submenu)
{
    // Looks in registration order, not menu order, and takes the first non-empty caption; it
    // returns an empty string if there is none.
    for (const EditorEntry &e : editors)
        if (e.menu.submenu == submenu && !e.submenuCaption.isEmpty())
            return e.submenuCaption;
    return {};
}

// The programming windows' submenus and items, in menu order.
QList<MenuEntry> editorItems(MenuCommands &c, const QList<EditorEntry> &editors)
{
    QList<MenuEntry> out;
    QStringList submenus;
    // Adds the optional separator under the item's submenu, then the item with its handler.
    const auto add = [&out, &submenus](const EditorEntry::MenuItem &m, const QString &name, const QString &caption,
                                       std::function<void()> handler) {
        if (!m.separatorBefore.isEmpty())
            out << MenuEntry{Kind::Separator, m.separatorBefore, m.submenu};
        out << MenuEntry{Kind::Item, name, m.submenu, caption, {}, MenuEntry::Normal, std::move(handler)};
    };
    for (const EditorEntry *e : byMenuOrder(editors)) {
        const QString &submenu = e->menu.submenu;
        // Each submenu row is added once, at the point where its first entry in menu order
        // appears.
        if (!submenu.isEmpty() && !submenus.contains(submenu)) {
            submenus << submenu;
            out << MenuEntry{Kind::Submenu, submenu, QString(), submenuCaption(editors, submenu)};
        }
        // Copied so that each handler keeps its own copy of the window name.
        const QString window = e->window;
        // An unnumbered window gives a single item that opens window 0.
        if (e->numbered == 0) {
            add(e->menu, e->menu.name, e->menu.caption, [&c, window] { c.openEditor(window, 0); });
            continue;
        }
        // A window with numbered 3 gives three items, with the %1 in its name and caption filled
        // by 1, 2 and 3. Each item opens its own number. Only the first keeps the separator, so
        // the three stay together.
        for (int n = 1; n <= e->numbered; ++n) {
            EditorEntry::MenuItem m = e->menu;
            if (n > 1)
                m.separatorBefore.clear();
            add(m, m.name.arg(n), m.caption.arg(n), [&c, window, n] { c.openEditor(window, n); });
        }
        // Only numbered windows reach this point. Their open-all item, when it has a name, follows
        // the numbered items and opens kAll.
        if (!e->openAllItem.name.isEmpty())
            add(e->openAllItem, e->openAllItem.name, e->openAllItem.caption,
                [&c, window] { c.openEditor(window, MenuCommands::kAll); });
    }
    return out;
}
} // namespace

QList<MenuEntry> entries(MenuCommands &c, const QList<EditorEntry> &editors)
{
    using File = MenuCommands::File;
    // Handler builders: file binds a File command to fileCommand, and other binds a menu name to
    // runCommand for commands installed elsewhere.
    const auto file = [&c](File command) { return [&c, command] { c.fileCommand(command); }; };
    const auto other = [&c](const char *name) { return [&c, name] { c.runCommand(QString::fromLatin1(name)); }; };

    QList<MenuEntry> out{
        submenu("mnuFile", "", "&File"),
        item("mnuFileNew", "mnuFile", "&New", file(File::New), QKeySequence(Qt::CTRL | Qt::Key_N)),
        item("mnuFileOpen", "mnuFile", "&Open...", file(File::Open), QKeySequence(Qt::CTRL | Qt::Key_O)),
        // The team store's items, enabled by the tool while a store is set.
        item("mnuFileOpenStore", "mnuFile", u"Open from &Team Store\u2026"_s, other("mnuFileOpenStore"), {},
             MenuEntry::Disabled),
        item("mnuFileClose", "mnuFile", "&Close", file(File::Close)),
        item("mnuFileCheckIn", "mnuFile", "Check &In", other("mnuFileCheckIn"), {}, MenuEntry::Disabled),
        separator("mnuFileDiv", "mnuFile"),
        item("mnuFileSave", "mnuFile", "&Save", file(File::Save), QKeySequence(Qt::CTRL | Qt::Key_S)),
        item("mnuFileSaveAs", "mnuFile", "Save &As...", file(File::SaveAs)),
        separator("mnuTxRxDiv", "mnuFile"),
        submenu("mnuComSetup", "mnuFile", "&Communications Setup"),
        item("mnuComPort", "mnuComSetup", "&ComPort Selection", [&c] { c.mnuComPort_Click(); }),
        item("mnuRemoteModem", "mnuComSetup", "&Remote Modem Setup", [&c] { c.mnuRemoteModem_Click(); }),
        separator("mnuModemDiv", "mnuFile"),
        submenu("mnuModem", "mnuFile", "&Modem"),
        item("mnuModemConnect", "mnuModem", "Modem &Connect", other("mnuModemConnect")),
        item("mnuManualConnect", "mnuModem", "Ma&nual  Connect", other("mnuManualConnect")),
        separator("mnuManConnDiv", "mnuModem"),
        item("mnuModemRelease", "mnuModem", "Modem &Release", other("mnuModemRelease")),
        separator("mnuReceiveDiv", "mnuFile"),
        item("mnuRx", "mnuFile", "&Receive data from Linnet", other("mnuRx")),
        item("mnuSend", "mnuFile", "Sen&d data to Linnet", other("mnuSend")),
        separator("mnuPrintDiv", "mnuFile"),
        item(
            "mnuPrint", "mnuFile", "&Print...", [&c] { c.mnuPrint_Click(); }, QKeySequence(Qt::CTRL | Qt::Key_P)),
        separator("mnuFileArray0", "mnuFile", MenuEntry::Hidden),
    };
    // Four recent-file slots, hidden until showRecentFiles fills them. Slot i calls
    // mnuFileArray_Click(i) for i from 1 to 4, matching the router's range check.
    for (int i = 1; i <= 4; ++i)
        out << MenuEntry{
            Kind::Item,        QStringLiteral("mnuFileArray%1").arg(i), QStringLiteral("mnuFile"), QString(), {},
            MenuEntry::Hidden, [&c, i] { c.mnuFileArray_Click(i); }};
    // The rest of the tree in order: Exit, the top-level Configuration item, the programming
    // windows' rows, Date/Time, Tools, Window and Help.
    out << separator("mnuExitDiv", "mnuFile") << item("mnuExit", "mnuFile", "E&xit", [&c] { c.mnuExit_Click(); })
        << item("mnuConfig", "", "&Configuration", [&c] { c.mnuConfig_Click(); }) << editorItems(c, editors)
        << item("mnuDate", "", "&Date/Time", other("mnuDate"))
        // Our own tools for installers, before the Window menu.
        << submenu("mnuTools", "", "T&ools")
        << item("mnuCompareFile", "mnuTools", u"Compare with &File\u2026"_s, other("mnuCompareFile"))
        << item("mnuCompareController", "mnuTools", u"Compare with Co&ntroller\u2026"_s, other("mnuCompareController"))
        << item("mnuVerifyAfterSend", "mnuTools", "&Verify after Send", other("mnuVerifyAfterSend"), {},
                MenuEntry::Checkable)
        << item("mnuSiteHistory", "mnuTools", u"Site &History\u2026"_s, other("mnuSiteHistory"))
        << separator("mnuToolsStationsDiv", "mnuTools")
        << item("mnuExportStations", "mnuTools", u"E&xport Stations\u2026"_s, other("mnuExportStations"))
        << item("mnuImportStations", "mnuTools", u"&Import Stations\u2026"_s, other("mnuImportStations"))
        << separator("mnuToolsCheckDiv", "mnuTools")
        << item("mnuConnectionCheck", "mnuTools", u"Connection &Check\u2026"_s, other("mnuConnectionCheck"))
        << separator("mnuToolsStoreDiv", "mnuTools")
        << item("mnuTeamStore", "mnuTools", u"&Team Store\u2026"_s, other("mnuTeamStore"))
        << submenu("mnuWindow", "", "&Window")
        << item("mnuWindowCloseAll", "mnuWindow", "&Close All", [&c] { c.mnuWindowCloseAll_Click(); })
        << item(
               "mnuSwitchBoard", "mnuWindow", "SwitchBoard", [&c] { c.mnuSwitchBoard_Click(); }, {},
               MenuEntry::Disabled | MenuEntry::Checkable)
        << separator("mnuWindowArrangeDiv", "mnuWindow")
        << item("mnuWindowCascade", "mnuWindow", "C&ascade", [&c] { c.mnuWindowCascade_Click(); })
        << item("mnuWindowTile", "mnuWindow", "&Tile", [&c] { c.mnuWindowTile_Click(); })
        << submenu("mnuHelp", "", "&Help")
        << item(
               "mnuHelpContents", "mnuHelp", "&Contents", [&c] { c.mnuHelpContents_Click(); }, QKeySequence(Qt::Key_F1))
        << item("mnuHelpAbout", "mnuHelp", "&About", [&c] { c.mnuHelpAbout_Click(); })
        << item("mnuDebug", "mnuHelp", "Debug", [&c] { c.mnuDebug_Click(); });
    return out;
}

QStringList configurationItems(const QList<EditorEntry> &editors)
{
    // The fixed items of the open state come first. Then each programming window's top-level name
    // is added once: its submenu if it has one, or else its own item name.
    QStringList items{QStringLiteral("mnuConfig"), QStringLiteral("mnuFileClose"), QStringLiteral("mnuFileSaveAs"),
                      QStringLiteral("mnuPrint"),
                      // Our tools that work on the open configuration.
                      QStringLiteral("mnuCompareFile"), QStringLiteral("mnuCompareController"),
                      QStringLiteral("mnuExportStations"), QStringLiteral("mnuImportStations")};
    for (const EditorEntry &e : editors) {
        // Two entries in submenu "mnuX" add "mnuX" once; an entry with no submenu adds its own
        // item name.
        const QString root = e.menu.submenu.isEmpty() ? e.menu.name : e.menu.submenu;
        if (!items.contains(root))
            items << root;
    }
    return items;
}

QList<std::pair<QString, const EditorEntry *>> ruledItems(const QList<EditorEntry> &editors)
{
    QList<std::pair<QString, const EditorEntry *>> out;
    for (const EditorEntry &e : editors) {
        // An entry whose available is unset gets no row here.
        if (!e.available)
            continue;
        // These names match what editorItems builds. Numbered 0 gives the plain name. Numbered 2
        // gives the name with %1 set to 1 and to 2, then the open-all name if set, all three
        // sharing the same entry.
        if (e.numbered == 0)
            out.append({e.menu.name, &e});
        for (int n = 1; n <= e.numbered; ++n)
            out.append({e.menu.name.arg(n), &e});
        if (e.numbered > 0 && !e.openAllItem.name.isEmpty())
            out.append({e.openAllItem.name, &e});
    }
    return out;
}

const QStringList &noConfigurationItems()
{
    // Built on the first call and returned by reference from then on, as are the other static
    // lists below.
    static const QStringList items{QStringLiteral("mnuFileNew"),    QStringLiteral("mnuFileOpen"),
                                   QStringLiteral("mnuRx"),         QStringLiteral("mnuFileArray1"),
                                   QStringLiteral("mnuFileArray2"), QStringLiteral("mnuFileArray3"),
                                   QStringLiteral("mnuFileArray4")};
    return items;
}

const QStringList &closedOnlyDisabled()
{
    static const QStringList items{QStringLiteral("mnuSwitchBoard")};
    return items;
}

const QStringList &rootMenus()
{
    // The menu-bar rows switched together; Configuration, the programming windows' rows and Window
    // are not among them.
    static const QStringList items{QStringLiteral("mnuFile"), QStringLiteral("mnuDate"), QStringLiteral("mnuTools"),
                                   QStringLiteral("mnuHelp")};
    return items;
}
} // namespace MenuTable
