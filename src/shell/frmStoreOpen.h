#pragma once

#include "store/SiteStore.h"

#include <QDialog>

#include <functional>
#include <optional>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QTreeWidget;

// File > Open from Team Store: the store's sites with their last transfer,
// who made it and who has the site checked out, filtered by name, by who and
// by the date of the last transfer. Open (or a double click) chooses one; the
// caller opens it.
class frmStoreOpen : public QDialog {
    Q_OBJECT
public:
    // The sites the filter lets through; nothing, with the reason, when the
    // store could not be read.
    using Sites = std::function<std::optional<QList<SiteStore::Site>>(const SiteStore::SiteFilter &, QString *error)>;

    frmStoreOpen(Sites sites, QWidget *parent = nullptr);

    // Reads the list again with the filters as they stand.
    void refresh();
    void cmdOpen_Click();
    // The site chosen with Open.
    std::optional<QString> site() const { return m_chosen; }
    const QList<SiteStore::Site> &sites() const { return m_sites; }

private:
    SiteStore::SiteFilter filter() const;

    Sites m_source;
    QList<SiteStore::Site> m_sites;
    std::optional<QString> m_chosen;
    QLineEdit *m_txtFilterName = nullptr;
    QLineEdit *m_txtFilterWho = nullptr;
    QCheckBox *m_chkSince = nullptr;
    QDateEdit *m_dtpSince = nullptr;
    QTreeWidget *m_grdSites = nullptr;
    QLabel *m_lblStatus = nullptr;
    QPushButton *m_cmdOpen = nullptr;
    QTimer *m_typing = nullptr;
};
