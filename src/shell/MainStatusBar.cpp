/*
 * Builds four labels in the given status bar and keeps the file label in step with the application
 * state. The file label is filled by refresh, which runs once at construction and again on each
 * current-file or unsaved-changes signal. The store, port and revision labels change only when
 * their setters are called.
 */
#include "shell/MainStatusBar.h"

#include "core/AppState.h"

#include <QFileInfo>
#include <QLabel>
#include <QStatusBar>

#include <algorithm>

// Parented to the status bar, so this object goes away with it; the AppState it keeps a reference
// to must outlive it.
MainStatusBar::MainStatusBar(QStatusBar *bar, const AppState &state) : QObject(bar), m_state(state)
{
    bar->setObjectName(QStringLiteral("StatusBar"));
    const auto label = [bar](const QString &name, const QString &spoken, int stretch) {
        auto *l = new QLabel(bar);
        l->setObjectName(name);
        l->setAccessibleName(spoken);
        // Labels line up left to right in the order they are made; the file label's stretch of 1
        // gives it the spare width.
        bar->addPermanentWidget(l, stretch);
        return l;
    };
    m_file = label(QStringLiteral("lblStatusFile"), QStringLiteral("Open file"), 1);
    m_store = label(QStringLiteral("lblStatusStore"), QStringLiteral("Team store"), 0);
    // Stays hidden until setStoreWaiting gets non-empty text.
    m_store->hide();
    m_port = label(QStringLiteral("lblStatusPort"), QStringLiteral("Serial port"), 0);
    m_revision = label(QStringLiteral("lblStatusRevision"), QStringLiteral("Controller revision"), 0);
    connect(&state.events(), &AppStateEvents::currentFileChanged, this, &MainStatusBar::refresh);
    connect(&state.events(), &AppStateEvents::unsavedChangesChanged, this, &MainStatusBar::refresh);
    // Fills the file label now, since no signal has fired yet.
    refresh();
}

void MainStatusBar::refresh()
{
    QString text;
    // With no configuration open the text stays empty, which blanks the label.
    if (m_state.configurationOpen()) {
        const QString &file = m_state.CurrentFileName;
        // The untitled name is shown as it is; a path shows only its last part, so "/a/b/site.cfg"
        // reads "site.cfg", or "site.cfg*" with unsaved changes.
        text = file == m_state.untitled() ? m_state.untitled() : QFileInfo(file).fileName();
        if (m_state.UnsavedChanges)
            text += QLatin1Char('*');
    }
    // Label and tool tip are only written when the shown text differs from what the label already
    // holds.
    if (m_file->text() != text) {
        m_file->setText(text);
        const QString &file = m_state.CurrentFileName;
        // The tool tip holds the full path; the untitled name gets none.
        m_file->setToolTip(file == m_state.untitled() ? QString() : file);
    }
}

void MainStatusBar::setPort(const QString &device)
{
    m_port->setText(device);
}

void MainStatusBar::setStoreWaiting(const QString &text)
{
    m_store->setText(text);
    m_store->setVisible(!text.isEmpty());
}

QString MainStatusBar::shortPortProblem(const QString &portProblem)
{
    // Cuts at the earlier of " (" and ". ", then drops one trailing dot. "Busy. Retry later."
    // gives "Busy", and "Busy (in use)." gives "Busy". "Busy." has no ". ", so only the dot is
    // dropped.
    qsizetype end = portProblem.size();
    for (const QString &stop : {QStringLiteral(" ("), QStringLiteral(". ")})
        if (const qsizetype at = portProblem.indexOf(stop); at >= 0)
            end = std::min(end, at);
    QString text = portProblem.left(end).trimmed();
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

void MainStatusBar::setRevision(const std::optional<QString> &revision, const QString &portProblem)
{
    // A revision takes precedence over a port problem, and only the port-problem case leaves a
    // tool tip.
    if (revision) {
        m_revision->setText(QStringLiteral("Controller rev ") + *revision);
        m_revision->setToolTip({});
    } else if (!portProblem.isEmpty()) {
        m_revision->setText(shortPortProblem(portProblem));
        m_revision->setToolTip(portProblem);
    } else {
        m_revision->setText(QStringLiteral("Controller: no answer"));
        m_revision->setToolTip({});
    }
}
