/*
 * Wires the three team-store menu commands to this object's handlers and keeps File > Open from
 * Team Store and File > Check In enabled to match the store setting and the open entry. Each
 * handler that can change either ends with updateItems, which also runs on every
 * currentFileChanged. startUp begins the store's start work and, once its worker thread finishes,
 * ends it on the UI thread.
 */
#include "app/ToolStore.h"

#include "core/AppContext.h"
#include "core/BusyRules.h"
#include "shell/frmMenu.h"
#include "shell/frmStoreOpen.h"
#include "shell/frmTeamStore.h"
#include "store/StoreFileCommands.h"
#include "store/StoreSetting.h"
#include "ui/HelpScope.h"

#include <QAction>
#include <QThread>

using namespace Qt::StringLiterals;

ToolStore::ToolStore(AppContext &context, frmMenu &menu, StoreFileCommands &files)
    : m_context(context), m_menu(menu), m_files(files)
{
    menu.commands().setCommand(u"mnuTeamStore"_s, [this] { mnuTeamStore_Click(); });
    menu.commands().setCommand(u"mnuFileOpenStore"_s, [this] { mnuFileOpenStore_Click(); });
    menu.commands().setCommand(u"mnuFileCheckIn"_s, [this] { mnuFileCheckIn_Click(); });
    connect(&context.state.events(), &AppStateEvents::currentFileChanged, this, &ToolStore::updateItems);
    updateItems();
}

void ToolStore::updateItems()
{
    // An empty store string means no store is set: both items are then disabled and openEntry is
    // not asked.
    const bool storeSet = !m_files.work().store().isEmpty();
    if (QAction *open = m_menu.menuItem(u"mnuFileOpenStore"_s))
        open->setEnabled(storeSet);
    const std::optional<StoreFiles::Entry> entry = storeSet ? m_files.work().openEntry() : std::nullopt;
    if (QAction *checkIn = m_menu.menuItem(u"mnuFileCheckIn"_s))
        checkIn->setEnabled(entry && entry->checkedOut);
}

void ToolStore::mnuTeamStore_Click()
{
    const HelpScope help(u"team-store"_s);
    frmTeamStore window(
        m_files.work().store(), [](const QString &conninfo) { return StoreSetting::probe(conninfo); }, &m_menu);
    // Cancel, or an accepted window without a connection string, leaves the setting as it was and
    // signals nothing.
    if (window.exec() != QDialog::Accepted || !window.conninfo())
        return;
    QString error;
    // storeChanged is emitted only when the new setting was written; a write error is shown and
    // nothing is signalled.
    if (!StoreSetting::write(m_context.paths, *window.conninfo(), &error))
        m_context.prompter.message(error, StoreWork::kTitle, Prompter::Exclamation);
    else
        emit storeChanged();
    updateItems();
}

void ToolStore::mnuFileOpenStore_Click()
{
    const HelpScope help(u"team-store"_s);
    if (BusyRules::newOpenBusy(m_context.state))
        return;
    SiteStore store;
    QString error;
    // The connection is made before the window exists, so an unreachable store is reported and no
    // window is shown.
    if (!m_files.work().connect(store, &error)) {
        m_context.prompter.message(u"The team store cannot be reached:\r\n"_s + error, StoreWork::kTitle,
                                   Prompter::Exclamation);
        return;
    }
    frmStoreOpen window(
        [&store](const SiteStore::SiteFilter &filter, QString *why) {
            std::optional<QList<SiteStore::Site>> sites = store.sites(filter);
            if (!sites)
                *why = store.lastError();
            return sites;
        },
        &m_menu);
    if (window.exec() != QDialog::Accepted || !window.site())
        return;
    m_files.work().openSite(*window.site());
    updateItems();
}

void ToolStore::mnuFileCheckIn_Click()
{
    const HelpScope help(u"team-store"_s);
    if (BusyRules::saveBusy(m_context.state))
        return;
    m_files.work().checkIn();
    updateItems();
}

void ToolStore::startUp()
{
    StoreWork &work = m_files.work();
    work.beginStart();
    QThread *thread = work.startThread();
    if (!thread)
        return;
    connect(thread, &QThread::finished, this, [this] {
        m_files.work().finishStart();
        updateItems();
    });
    // Done before the connection was made: told now.
    if (thread->isFinished()) {
        work.finishStart();
        updateItems();
    }
}
