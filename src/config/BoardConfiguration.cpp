/*
 * Applies a change of the expansion-board count and clock board to the working copy: the state is
 * set first, a reduction is confirmed with the user, and each changed value is written into the
 * first row of Config or ClockDef and marks the file unsaved. The board rules then clear the
 * programming of removed boards, or give added boards their defaults.
 */
#include "config/BoardConfiguration.h"

#include "config/ConfigRules.h"
#include "config/Schema.h"
#include "core/AppContext.h"
#include "core/MainWindowHost.h"
#include "platform/Database.h"

#include <algorithm>

namespace {
const QString kWindow = QStringLiteral("frmConfig");
const QString kTitle = QStringLiteral("System Configuration");
} // namespace

// The values taken here are what apply() compares against, so one object describes one change from
// the configuration as it stood when the object was made.
BoardConfiguration::BoardConfiguration(AppContext &context)
    : m_context(context), m_oldBoards(context.state.ExpansionBoards), m_oldClockBoard(context.state.ClockBoard)
{
}

bool BoardConfiguration::apply(int boards, bool clockBoard)
{
    AppState &state = m_context.state;
    // Clamped before any comparison, so an out-of-range request such as -1 is treated, compared
    // and written as 0 boards.
    boards = std::clamp(boards, 0, Schema::kMaxExpansionBoards);
    state.ExpansionBoards = boards;
    state.ClockBoard = clockBoard;

    if (boards < m_oldBoards) {
        const auto answer = m_context.prompter.ask(
            QStringLiteral("This configuration change requires removing board(s) from the system.\r\n\r\n"
                           "User programming for these boards will be cleared.  Continue update configuration?"),
            kTitle, Prompter::YesNo, Prompter::Exclamation);
        // Any answer but Yes restores both values, the clock board too. Nothing has been written
        // to the database yet, so nothing else needs undoing.
        if (answer != Prompter::AnswerYes) {
            state.ExpansionBoards = m_oldBoards;
            state.ClockBoard = m_oldClockBoard;
            return false;
        }
    }

    if (boards != m_oldBoards) {
        writeFirstRow("Config", "System_Config", boards, "cmdOK");
        markChanged();
    }
    if (clockBoard != m_oldClockBoard) {
        writeFirstRow("ClockDef", "ClockEnabled", clockBoard ? 1 : 0, "cmdOK");
        if (m_context.host)
            m_context.host->setClocksEnabled(clockBoard);
        // The clock board is part of the file as much as the board count: a
        // change of it alone must not be dropped silently when the file closes.
        markChanged();
    }

    const QString work = m_context.paths.TempDbPath();
    // The board rules run only after the writes. With 1 board before and 3 now, UpdateDefaults
    // gets boards 2 to 3. A reduction instead clears what lies beyond the new count and then
    // recounts the events, since the clearing may have deleted some.
    if (boards < m_oldBoards) {
        modProject::Validate_Config(work, state, m_context.log);
        modProject::GetTotalEvents(work, state, m_context.log);
    } else if (boards > m_oldBoards) {
        modProject::UpdateDefaults(work, m_oldBoards + 1, boards, m_context.log);
    }
    return true;
}

// Updates only the row with the smallest rowid. If the database does not open or the statement
// fails, the error is logged under this window with procedure, and the caller carries on.
void BoardConfiguration::writeFirstRow(const char *table, const char *column, int value, const char *procedure)
{
    Database db(m_context.paths.TempDbPath());
    const QString t = QString::fromLatin1(table);
    const QString sql = QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = (SELECT MIN(rowid) FROM %1)")
                            .arg(t, QString::fromLatin1(column));
    if (!db.isOpen() || !db.exec(sql, {value}))
        m_context.log.LogError(ErrNo::DatabaseError, t + QStringLiteral(": ") + db.lastError(), kWindow, kWindow,
                               QString::fromLatin1(procedure));
}

void BoardConfiguration::markChanged()
{
    m_context.state.markUnsaved();
}
