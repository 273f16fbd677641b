#pragma once

#include "core/FileCommands.h"
#include "core/MainWindowHost.h"

#include <QString>

#include <functional>
#include <optional>

struct AppContext;
class OpenSteps;
class WorkingCopy;

// Save and Save As of the working copy: every open editor is asked first, the
// file name is the one the tool gives it, a file another program changed is
// not written over without a word, and the copy is written by the atomic
// writer, so the file is always the old one or the complete new one.
class FileSave {
public:
    // reopen: opens a file again as it is on disk, dropping the changes
    // (the answer Reopen to a file changed by another program).
    FileSave(AppContext &context, WorkingCopy &copy, OpenSteps &steps, std::function<void(const QString &)> reopen)
        : m_context(context), m_copy(copy), m_steps(steps), m_reopen(std::move(reopen))
    {
    }

    // Writes the open configuration to its file (Save As for one never saved).
    SaveResult save(OpenFormChanges openForms);
    SaveResult saveAs(OpenFormChanges openForms);

private:
    // The user's file changed on disk since it was read or written here: asks
    // whether to write over it, save elsewhere or reopen it. Nothing when the
    // save goes on; otherwise the chosen command has run and this is the
    // save's result.
    std::optional<SaveResult> writeOverChangedFile(const QString &file);
    bool isReservedName(const QString &name) const;

    AppContext &m_context;
    WorkingCopy &m_copy;
    OpenSteps &m_steps;
    std::function<void(const QString &)> m_reopen;
};
