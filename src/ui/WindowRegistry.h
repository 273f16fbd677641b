#pragma once

#include "ui/EditorEntry.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;
struct AppContext;

// Window factories by window name ("frmSched", "frmClid", ...), and the
// catalogue of programming windows. The main window opens every child window
// through it, so each window only registers itself.
class WindowRegistry {
public:
    // arg: the number of a numbered window ("frmSched"), otherwise 0.
    using Factory = EditorEntry::Factory;

    // A window opened by name (a modal dialog, a window another part opens).
    void add(const QString &name, Factory factory) { m_factories.insert(name, std::move(factory)); }
    // A programming window: its factory and its entry in the catalogue.
    void addEditor(EditorEntry entry)
    {
        add(entry.window, entry.factory);
        m_editors.append(std::move(entry));
    }

    bool has(const QString &name) const { return m_factories.contains(name); }
    QWidget *create(const QString &name, AppContext &context, QWidget *parent, int arg = 0) const
    {
        const auto it = m_factories.find(name);
        return it == m_factories.end() ? nullptr : (*it)(context, parent, arg);
    }

    // Every registered name, sorted.
    QStringList names() const
    {
        QStringList out = m_factories.keys();
        out.sort();
        return out;
    }
    // The programming windows in the order they were registered.
    const QList<EditorEntry> &editors() const { return m_editors; }
    // A programming window's entry; nullptr for any other name.
    const EditorEntry *editor(const QString &window) const
    {
        for (const EditorEntry &e : m_editors)
            if (e.window == window)
                return &e;
        return nullptr;
    }

private:
    QHash<QString, Factory> m_factories;
    QList<EditorEntry> m_editors;
};
