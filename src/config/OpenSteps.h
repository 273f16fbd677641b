#pragma once

#include <QString>

struct AppContext;

// The steps every configuration goes through once it is the working database,
// whichever way it came there (opened, converted, imported, recovered, new),
// and the checks they are made of. No questions besides the newer-file
// warning; problems are logged.
class OpenSteps {
public:
    explicit OpenSteps(AppContext &context) : m_context(context) {}

    // Upgrade to the current format, the page groups of the boards the
    // configuration lacks cleared, the newer-file warning and the validity
    // test. True when the working database is valid.
    bool apply();

    // With a configuration open, before it is closed for file (a file of the
    // current format): true (the user has been told) when file would not
    // pass these steps.
    bool refusedBeforeClose(const QString &file) const;

    // True when file is a configuration of one of the older formats (format
    // version below "3.0"), which Open offers to convert.
    bool OldAccess(const QString &file) const;
    // True when file passes the validity test; sets TotalEvents,
    // ExpansionBoards and ClockBoard from it.
    bool ValidDatabase(const QString &file);
    // Warns when file was saved by a newer tool; false when the revision could not be read.
    bool VerifyRev(const QString &file);
    // Stores ToolRev in the working database.
    void UpdateRev();
    // Clears the emergency- and time-tone page groups of the boards beyond
    // boards (main board included) in the working database.
    void SetToneDefaults(int boards);
    // The same rule from the working database's own board count.
    void UpdateData();
    // Brings a database to the current format (the tables and columns the
    // template has and it lacks) and logs each addition. False (logged) when
    // it could not be upgraded.
    bool UpgradeFormat(const QString &file);
    // Gives the working copy a site id of its own (New, an imported Access
    // file); a failure is logged, and the first snapshot gives it one instead.
    void startNewSite();

private:
    AppContext &m_context;
};
