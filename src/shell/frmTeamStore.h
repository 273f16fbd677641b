#pragma once

#include "store/StoreSetting.h"

#include <QDialog>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

// Tools > Team Store: the connection string of the team's site store, a test
// of it (what the store holds and the login's role, or exactly why it cannot
// be used), OK and Cancel. An empty string means no store. A string holding a
// password is refused with the way to keep one (~/.pgpass). The dialog only
// edits: the caller writes the setting.
class frmTeamStore : public QDialog {
    Q_OBJECT
public:
    using Probe = std::function<StoreSetting::Probe(const QString &conninfo)>;

    frmTeamStore(const QString &conninfo, Probe probe, QWidget *parent = nullptr);

    void cmdTest_Click();
    void cmdOK_Click();
    // The string accepted with OK (trimmed; "" for no store).
    std::optional<QString> conninfo() const { return m_accepted; }
    // What the last test or refusal said.
    QString resultText() const;

private:
    Probe m_probe;
    std::optional<QString> m_accepted;
    QLineEdit *m_txtStoreUri = nullptr;
    QLabel *m_lblResult = nullptr;
    QPushButton *m_cmdTest = nullptr;
};
