/*
 * Switches the main menu between the no-configuration and configuration-open states, using the
 * name lists from MenuTable. It also keeps Save, the variant's captions and the recent-file items
 * in step with the application state.
 */
#include "shell/MenuStates.h"

#include "core/AppContext.h"
#include "core/RecentFiles.h"
#include "shell/MenuItems.h"
#include "shell/MenuTable.h"
#include "ui/WindowRegistry.h"

#include <QAction>

MenuStates::MenuStates(MenuItems &menu, AppContext &context, const WindowRegistry &windows)
    : m_menu(menu), m_context(context), m_windows(windows)
{
    const QString save = QStringLiteral("mnuFileSave");
    // Save tracks the state's saveEnabledChanged signal by itself; its current value is applied
    // once here.
    connect(&context.state.events(), &AppStateEvents::saveEnabledChanged, this,
            [this, save](bool enabled) { m_menu.setEnabled(save, enabled); });
    m_menu.setEnabled(save, context.state.saveEnabled());
}

void MenuStates::noConfiguration()
{
    m_menu.setEnabled(MenuTable::configurationItems(m_windows.editors()), false);
    // The switchboard item is turned off here, and configurationOpen does not turn it back on.
    m_menu.setEnabled(MenuTable::closedOnlyDisabled(), false);
    m_menu.setEnabled(MenuTable::noConfigurationItems(), true);
}

void MenuStates::configurationOpen()
{
    m_menu.setEnabled(MenuTable::configurationItems(m_windows.editors()), true);
    // Runs after the blanket enable, so a ruled item whose rule fails ends up disabled.
    enableRuledItems();
    // This also disables Receive, which sits in the no-configuration list.
    m_menu.setEnabled(MenuTable::noConfigurationItems(), false);
}

void MenuStates::enableRuledItems()
{
    for (const auto &[name, entry] : MenuTable::ruledItems(m_windows.editors()))
        m_menu.setEnabled(name, entry->isAvailable(m_context.state));
}

void MenuStates::setRootMenusEnabled(bool enabled)
{
    m_menu.setEnabled(MenuTable::rootMenus(), enabled);
}

void MenuStates::showVariant()
{
    const VariantRecord &v = m_context.state.variant;
    m_menu.item(QStringLiteral("mnuDebug"))->setVisible(m_context.state.settings.DebugMenu != 0);
    // The model name from the variant replaces the table's default captions for Receive and Send.
    m_menu.item(QStringLiteral("mnuRx"))->setText(QStringLiteral("&Receive data from ") + v.ModelName);
    m_menu.item(QStringLiteral("mnuSend"))->setText(QStringLiteral("Sen&d data to ") + v.ModelName);
}

void MenuStates::updateRecentFiles(const QString &file)
{
    RecentFiles::UpdateFileArray(m_context.state.settings.FileArray, file);
    showRecentFiles();
}

void MenuStates::showRecentFiles()
{
    for (const RecentFiles::Item &item : RecentFiles::displayItems(m_context.state.settings.FileArray)) {
        // The recent-files divider is shown as soon as any item is listed.
        m_menu.item(QStringLiteral("mnuFileArray0"))->setVisible(true);
        QAction *a = m_menu.item(QStringLiteral("mnuFileArray%1").arg(item.index));
        a->setText(item.caption);
        a->setVisible(true);
    }
}
