#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class QTreeWidget;
struct StationsImportPlan;

// What an import of stations will change, shown before it is applied: one
// line per changed value in the words of the programming windows, the changes
// that look like a spreadsheet's doing marked with the reason. Import applies
// (accept), Cancel or Escape leaves everything as it is (reject). With a
// flagged change Import stays disabled until "Import the flagged values as
// they are" is checked.
class frmImportPreview : public QDialog {
    Q_OBJECT
public:
    frmImportPreview(const QString &file, const StationsImportPlan &plan, QWidget *parent = nullptr);

private:
    QLabel *m_lblSummary = nullptr;
    QTreeWidget *m_lstChanges = nullptr;
    QCheckBox *m_chkAcceptChanges = nullptr;
    QPushButton *m_cmdImport = nullptr;
    QPushButton *m_cmdCancel = nullptr;
};
