#pragma once

#include "core/AppState.h"
#include "ui/WindowRegistry.h"

#include <QStringList>

#include <algorithm>

// The switchboard's rows the catalogue gives for a state: the programming
// windows in switchboard order, each number of a numbered one, those the
// state offers. Tests compare the switchboard with this, so a window added to
// the catalogue needs no edit of theirs.
inline QStringList switchBoardRowsOffered(const WindowRegistry &registry, const AppState &state)
{
    QList<const EditorEntry *> ordered;
    for (const EditorEntry &e : registry.editors())
        ordered << &e;
    std::stable_sort(ordered.begin(), ordered.end(), [](const EditorEntry *a, const EditorEntry *b) {
        return a->switchBoardOrder < b->switchBoardOrder;
    });
    QStringList out;
    for (const EditorEntry *e : ordered) {
        if (!e->isAvailable(state))
            continue;
        if (e->numbered == 0)
            out << e->switchBoardEntry;
        for (int n = 1; n <= e->numbered; ++n)
            out << e->switchBoardEntry.arg(n);
    }
    return out;
}
