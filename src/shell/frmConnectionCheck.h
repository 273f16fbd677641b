#pragma once

#include "link/check/ConnectionFinding.h"

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;
class QTextBrowser;

// The connection check's window: runs the check through a hook (the app runs
// it on the link thread), lists each finding with its icon, in its colour,
// with what to do, and copies them as text. Check again runs it once more;
// Close and Escape close the window. The first check starts when the window
// is first shown.
class frmConnectionCheck : public QDialog {
    Q_OBJECT
public:
    using Hook = std::function<QList<ConnectionFinding>()>;

    explicit frmConnectionCheck(Hook check, QWidget *parent = nullptr);

    // Runs the check and shows its findings (the window stays usable while
    // the hook waits on the link thread).
    void runCheck();
    // Puts the findings on the clipboard as plain text.
    void cmdCopy_Click();

    // Shows findings without running the check (for pictures of the window).
    void showFindings(const QList<ConnectionFinding> &findings);
    const QList<ConnectionFinding> &findings() const { return m_findings; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    Hook m_check;
    QList<ConnectionFinding> m_findings;
    bool m_checkedOnce = false;
    QLabel *m_status = nullptr;
    QTextBrowser *m_list = nullptr;
    QPushButton *m_checkAgain = nullptr;
    QPushButton *m_copy = nullptr;
};
