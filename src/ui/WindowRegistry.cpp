#include "ui/WindowRegistry.h"

#include <QKeySequence>

using namespace Qt::StringLiterals;

namespace {
// The menu's caption of a submenu comes from the first entry placed in it.
bool submenuHasCaption(const QList<EditorEntry> &editors, const QString &submenu)
{
    for (const EditorEntry &e : editors)
        if (e.menu.submenu == submenu && !e.submenuCaption.isEmpty())
            return true;
    return false;
}
} // namespace

QStringList WindowRegistry::slips(const EditorEntry &entry) const
{
    QStringList out;
    if (entry.window.isEmpty())
        out << u"no window name"_s;
    else if (has(entry.window) || editor(entry.window))
        out << u"the name is already registered"_s;
    if (!entry.factory)
        out << u"no factory"_s;
    if (entry.helpPage.isEmpty())
        out << u"no help page"_s;

    const EditorEntry::MenuItem &menu = entry.menu;
    if (menu.name.isEmpty() || menu.caption.isEmpty()) {
        out << u"no menu item"_s;
    } else {
        // Every item is reached by its Alt letter; MnemonicsTest checks that
        // no two items of one menu share it.
        if (QKeySequence::mnemonic(menu.caption).isEmpty())
            out << u"the menu caption \"%1\" has no mnemonic (&)"_s.arg(menu.caption);
        for (const EditorEntry &e : m_editors)
            if (e.menu.name == menu.name || (!e.openAllItem.name.isEmpty() && e.openAllItem.name == menu.name))
                out << u"the menu item %1 is already %2's"_s.arg(menu.name, e.window);
        if (!menu.submenu.isEmpty() && entry.submenuCaption.isEmpty() && !submenuHasCaption(m_editors, menu.submenu))
            out << u"no caption for the submenu %1"_s.arg(menu.submenu);
    }
    if (entry.switchBoardEntry.isEmpty())
        out << u"no switchboard entry"_s;

    // One window per number: each number needs a name and an entry of its own.
    if (entry.numbered > 0) {
        if (!menu.name.contains(u"%1"_s) || !menu.caption.contains(u"%1"_s))
            out << u"the menu item of a numbered window has no %1"_s;
        if (!entry.switchBoardEntry.isEmpty() && !entry.switchBoardEntry.contains(u"%1"_s))
            out << u"the switchboard entry of a numbered window has no %1"_s;
    } else if (entry.numbered < 0) {
        out << u"a negative number of windows"_s;
    }
    return out;
}

bool WindowRegistry::addEditor(EditorEntry entry, QString *reason)
{
    const QStringList found = slips(entry);
    if (!found.isEmpty()) {
        const QString why = (entry.window.isEmpty() ? u"(no name)"_s : entry.window) + u": "_s + found.join(u"; "_s);
        m_refusals << why;
        if (reason)
            *reason = why;
        return false;
    }
    add(entry.window, entry.factory);
    m_editors.append(std::move(entry));
    return true;
}
