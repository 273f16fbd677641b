/*
 * Opens programming windows from their registry entries: each request is checked against the busy
 * rules and the window's number range, then handed to ChildWindows, which creates the window or
 * brings it forward. A request for every number of a numbered window calls open again for each
 * number and then cascades them. The switchboard list and QuickMenu build their texts the same
 * way, from switchBoardEntry with the number filled in for numbered windows, so any text the list
 * offers finds its window again.
 */
#include "shell/EditorCommands.h"

#include "core/AppContext.h"
#include "core/BusyRules.h"
#include "shell/ChildWindows.h"
#include "shell/MenuTable.h"
#include "ui/WindowRegistry.h"

#include <algorithm>

namespace {
// The entries sorted by one of their orders.
QList<const EditorEntry *> sorted(const QList<EditorEntry> &editors, int EditorEntry::*order)
{
    QList<const EditorEntry *> out;
    for (const EditorEntry &e : editors)
        out << &e;
    // A stable sort keeps registry order among entries with the same order value.
    std::stable_sort(out.begin(), out.end(),
                     [order](const EditorEntry *a, const EditorEntry *b) { return a->*order < b->*order; });
    return out;
}
} // namespace

EditorCommands::EditorCommands(AppContext &context, const WindowRegistry &windows, ChildWindows &children,
                               const MainWindowHost &host)
    : m_context(context), m_windows(windows), m_children(children), m_host(host)
{
}

bool EditorCommands::editorsBusy() const
{
    return BusyRules::editorsBusy(m_context.state);
}

void EditorCommands::open(const QString &window, int number)
{
    const EditorEntry *entry = m_windows.editor(window);
    if (!entry || (!entry->opensWhileBusy && editorsBusy()))
        return;
    // Each call for one number checks the busy rule again.
    if (entry->numbered > 0 && number == MenuCommands::kAll) {
        for (int n = entry->numbered; n >= 1; --n)
            open(window, n);
        m_children.cascade(window, entry->numbered);
        return;
    }
    // A numbered window takes only 1 to numbered (with numbered 4, a 5 or a 0 is dropped); an
    // unnumbered one takes only 0.
    if (entry->numbered > 0 ? (number < 1 || number > entry->numbered) : number != 0)
        return;
    // The entry's hook runs before the window is created or raised, with the same number.
    if (entry->opening)
        entry->opening(m_context.state, number);
    m_children.open(window, number);
}

QStringList EditorCommands::switchBoardEntries(const WindowRegistry &windows, const AppState &state)
{
    QStringList out;
    for (const EditorEntry *e : sorted(windows.editors(), &EditorEntry::switchBoardOrder)) {
        if (!e->isAvailable(state))
            continue;
        if (e->numbered == 0)
            out << e->switchBoardEntry;
        // With numbered 3, one entry text gives three lines, its %1 filled with 1, 2 and 3.
        for (int n = 1; n <= e->numbered; ++n)
            out << e->switchBoardEntry.arg(n);
    }
    return out;
}

void EditorCommands::QuickMenu(const QString &name)
{
    if (name == QLatin1String("All")) {
        for (const EditorEntry *e : sorted(m_windows.editors(), &EditorEntry::openAllOrder))
            if (e->isAvailable(m_context.state))
                open(e->window, e->numbered > 0 ? MenuCommands::kAll : 0);
        return;
    }
    // Entries are searched in registry order and the first matching text wins; availability is not
    // checked here, but open still applies the busy rule.
    for (const EditorEntry &e : m_windows.editors()) {
        if (e.numbered == 0 && name == e.switchBoardEntry) {
            open(e.window, 0);
            return;
        }
        for (int n = 1; n <= e.numbered; ++n) {
            if (name == e.switchBoardEntry.arg(n)) {
                open(e.window, n);
                return;
            }
        }
    }
}
