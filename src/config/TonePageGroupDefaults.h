#pragma once

#include <QString>

struct AppContext;

// The emergency- and time-tone page groups of boards a configuration does not
// have carry nothing: four page groups a board, main board included, and those
// of the boards not fitted are cleared in the working database. Failures are
// logged under the procedure the caller names.
class TonePageGroupDefaults {
public:
    explicit TonePageGroupDefaults(AppContext &context) : m_context(context) {}

    // boards: the boards fitted, main board included (1-4).
    void clearAbsentBoards(int boards, const QString &procedure);

private:
    void log(int number, const QString &description, const QString &procedure);

    AppContext &m_context;
};
