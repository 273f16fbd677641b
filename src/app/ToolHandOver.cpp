#include "app/ToolHandOver.h"

#include "core/FileCommands.h"
#include "platform/InstanceChannel.h"

#include <QApplication>
#include <QWidget>

#include <chrono>

namespace {
// How soon a busy tool looks again for a moment to open a handed-over file.
constexpr auto kRetry = std::chrono::milliseconds(300);
} // namespace

ToolHandOver::ToolHandOver(InstanceChannel &channel, QWidget &mainWindow, FileCommands &files,
                           std::function<bool()> busy)
    : m_mainWindow(mainWindow), m_files(files), m_busy(std::move(busy))
{
    m_retry.setSingleShot(true);
    m_retry.setInterval(kRetry);
    connect(&m_retry, &QTimer::timeout, this, &ToolHandOver::openPending);
    connect(&channel, &InstanceChannel::fileReceived, this, &ToolHandOver::receive);
}

void ToolHandOver::receive(const QString &file)
{
    m_pending << file;
    // The user asked for this file: the tool comes to the front at once, even
    // when the open has to wait.
    if (m_mainWindow.isMinimized())
        m_mainWindow.showNormal();
    m_mainWindow.raise();
    m_mainWindow.activateWindow();
    // Not from within the socket's signal: the open may ask questions.
    m_retry.start(0);
}

void ToolHandOver::openPending()
{
    if (m_pending.isEmpty())
        return;
    if (QApplication::activeModalWidget() || !m_mainWindow.isEnabled() || (m_busy && m_busy())) {
        m_retry.start(kRetry);
        return;
    }
    const QString file = m_pending.takeFirst();
    m_files.OpenDatabase(file);
    if (!m_pending.isEmpty())
        m_retry.start(0);
}
