#pragma once

#include <QString>

// The help page of the command under way, for the windows it opens that name
// no page of their own (its file dialog, its message boxes): F1 there shows
// the command's page rather than that of the window the focus was in when
// the command was chosen. A scope lasts as long as the object; scopes nest,
// the innermost one counts.
class HelpScope {
public:
    explicit HelpScope(const QString &page) : m_outer(current()) { slot() = page; }
    ~HelpScope() { slot() = m_outer; }
    HelpScope(const HelpScope &) = delete;
    HelpScope &operator=(const HelpScope &) = delete;

    // The innermost page under way; "" when no command named one.
    static QString current() { return slot(); }

private:
    // The UI thread's: windows live there.
    static QString &slot()
    {
        static QString page;
        return page;
    }

    QString m_outer;
};
