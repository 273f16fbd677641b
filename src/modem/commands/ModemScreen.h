#pragma once

#include <QString>

// What the modem commands show besides message boxes: the progress window in
// its single-message and release layouts, the hourglass and the main window's
// state. The tool implements it with its windows, the command line prints the
// lines.
class ModemScreen {
public:
    virtual ~ModemScreen() = default;
    // The progress window in its single-message layout with this title and line
    // (shown, or updated when already shown).
    virtual void showProgress(const QString &caption, const QString &line) = 0;
    // The progress window in its release layout with this line.
    virtual void showRelease(const QString &line) = 0;
    virtual void closeProgress() = 0;
    virtual void setBusyCursor(bool busy) = 0;
    virtual void setMainWindowEnabled(bool enabled) = 0;
};

// The modem commands of the main window's menu, which carry the link state:
// while linked, Modem Release is enabled and Modem Connect and Manual Connect
// are disabled; otherwise the reverse.
class ModemMenus {
public:
    virtual ~ModemMenus() = default;
    virtual void setLinked(bool linked) = 0;
    virtual bool linked() const = 0;
};
