#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class QTreeWidget;
struct StationsImportPlan;

// What an import of stations will change, shown before it is applied: one
// line per changed value in the words of the programming windows, the changes
// that look like a spreadsheet's doing and the arch numbers a conflict would
// delete marked with the reason; above them every problem of the file (its
// refused lines, the file's numbers that conflict with existing ones, and as
// notes the conflicts the configuration already holds). Import applies
// (accept), Cancel or Escape leaves everything as it is (reject). A file with
// a refused line cannot be imported. With a flagged change Import stays
// disabled until "Import the marked values as they are" is checked, with a
// conflict until the user chose, as in the stations editor, to save the
// file's numbers and delete the conflicting ones.
class frmImportPreview : public QDialog {
    Q_OBJECT
public:
    frmImportPreview(const QString &file, const StationsImportPlan &plan, QWidget *parent = nullptr);

protected:
    void changeEvent(QEvent *event) override;

private:
    void updateImport();
    void shadeMarkedLines();
    void showReason();

    bool m_refused = false;
    bool m_flagged = false;   // Import waits for chkAcceptChanges
    bool m_conflicts = false; // Import waits for chkClearConflicts
    QLabel *m_lblSummary = nullptr;
    QTreeWidget *m_lstProblems = nullptr;
    QTreeWidget *m_lstChanges = nullptr;
    QLabel *m_lblReason = nullptr;
    QCheckBox *m_chkAcceptChanges = nullptr;
    QCheckBox *m_chkClearConflicts = nullptr;
    QPushButton *m_cmdImport = nullptr;
    QPushButton *m_cmdCancel = nullptr;
};
