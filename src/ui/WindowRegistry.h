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

    // A window opened by name (a modal dialog, a window another part opens),
    // with the anchor of its page in the help.
    void add(const QString &name, Factory factory, const QString &helpPage = {})
    {
        m_factories.insert(name, std::move(factory));
        if (!helpPage.isEmpty())
            m_helpPages.insert(name, helpPage);
    }
    // The help page of a window that another window opens itself (a
    // programming window's dialog), by its objectName.
    void addHelpPage(const QString &window, const QString &helpPage) { m_helpPages.insert(window, helpPage); }
    // The anchor of a window's page in the help (a programming window's
    // EditorEntry::helpPage, or the page given with it); "" when it has none.
    QString helpPage(const QString &window) const
    {
        if (const EditorEntry *entry = editor(window))
            return entry->helpPage;
        return m_helpPages.value(window);
    }
    // Every window opened by name, and every window given a help page (the
    // dialogs a window opens itself are not opened by name).
    QStringList namesWithHelp() const
    {
        QStringList out = m_factories.keys();
        for (auto it = m_helpPages.cbegin(); it != m_helpPages.cend(); ++it)
            if (!out.contains(it.key()))
                out << it.key();
        out.sort();
        return out;
    }
    // A programming window: its factory and its entry in the catalogue. An
    // entry with a slip (see slips()) is refused whole: nothing of it is
    // registered, false is returned with the reason in *reason, and the
    // reason is kept in refusals(), which start-up checks before it shows a
    // window, so a half-registered window never reaches the menus.
    bool addEditor(EditorEntry entry, QString *reason = nullptr);
    // What keeps an entry from the catalogue, each a short phrase ("no help
    // page", "no switchboard entry"), given the entries registered so far;
    // empty when it may be registered.
    QStringList slips(const EditorEntry &entry) const;
    // "frmXxx: slip; slip" for every refused entry, in the order refused.
    const QStringList &refusals() const { return m_refusals; }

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
    QHash<QString, QString> m_helpPages;
    QList<EditorEntry> m_editors;
    QStringList m_refusals;
};
