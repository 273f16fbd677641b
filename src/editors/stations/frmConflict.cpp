/*
 * Builds the modal conflict dialog: a heading with the station and its new arch number, a list of
 * the conflicting stations, and Yes, No and Cancel buttons. Each list item also stores the text
 * that lines() returns. Every button and reject go through answerWith, which records the answer
 * and closes as Accepted only for Yes.
 */
#include "editors/stations/frmConflict.h"

#include "core/Utility.h"
#include "ui/WindowUtil.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
// The role under which each item keeps its padded line text, apart from its two shown columns.
constexpr int kLineRole = Qt::UserRole;

QLabel *label(const QString &text, QWidget *parent, const QString &name = {})
{
    auto *l = new QLabel(text, parent);
    if (!name.isEmpty())
        l->setObjectName(name);
    return l;
}
} // namespace

frmConflict::frmConflict(int station, const QString &archnum, const ConflictList &conflicts, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"frmConflict"_s);
    setWindowTitle(u"Arch Number Conflicts"_s);
    setModal(true);

    auto *heading = new QGridLayout;
    heading->addWidget(label(u"Stn"_s, this), 0, 0);
    heading->addWidget(label(u"#"_s, this), 0, 1);
    // PadLeft to width 2 right-aligns the station, e.g. 7 shows as " 7".
    heading->addWidget(label(Utility::PadLeft(QString::number(station), 2), this, u"lblStation"_s), 1, 0);
    heading->addWidget(label(archnum, this, u"lblArchnum"_s), 1, 1);
    heading->setColumnStretch(2, 1);
    heading->setHorizontalSpacing(16);

    auto *text = label(u"This Arch Number modification conflicts with existing Arch Numbers."_s, this);
    text->setWordWrap(true);

    m_list = listView(u"lstConflict"_s, u"Conflicting Arch Numbers"_s, {u"Stn"_s, u"Arch #"_s},
                      QAbstractItemView::NoSelection, this);
    m_list->setUniformRowHeights(true);
    m_list->setColumnWidth(0, 50);
    for (const Conflict &c : conflicts) {
        // Example: station 7 with number 120 stores " 7", a tab, then "120".
        const QString line = Utility::PadLeft(QString::number(c.Station), 2) + u'\t' + c.Archnum;
        auto *item = new QTreeWidgetItem({QString::number(c.Station), c.Archnum});
        item->setData(0, kLineRole, line);
        m_list->addTopLevelItem(item);
    }
    auto *lblConflicts = label(u"Conflicts :"_s, this);
    lblConflicts->setBuddy(m_list);

    auto *question = label(u"Save this Arch Number and delete Arch Numbers for conflicting stations?"_s, this);
    question->setWordWrap(true);

    // One table gives each button its caption, object name and slot, laid out in the order Yes,
    // No, Cancel.
    const struct {
        const char *name, *caption;
        void (frmConflict::*slot)();
    } buttons[] = {{"cmdYes", "&Yes", &frmConflict::cmdYes_Click},
                   {"cmdNo", "&No", &frmConflict::cmdNo_Click},
                   {"cmdCancel", "Cancel", &frmConflict::cmdCancel_Click}};
    auto *row = new QHBoxLayout;
    row->addStretch();
    for (const auto &b : buttons) {
        auto *button = commandButton(QString::fromLatin1(b.caption), QString::fromLatin1(b.name), this);
        connect(button, &QPushButton::clicked, this, b.slot);
        row->addWidget(button);
    }

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(heading);
    layout->addWidget(text);
    layout->addWidget(lblConflicts);
    layout->addWidget(m_list, 1);
    layout->addWidget(question);
    layout->addLayout(row);
    resize(twips(5400), twips(4200));
    CenterScreen(this);
}

QStringList frmConflict::lines() const
{
    QStringList result;
    // The lines come back in insertion order, which is the order of conflicts.
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        result << m_list->topLevelItem(i)->data(0, kLineRole).toString();
    return result;
}

void frmConflict::answerWith(Prompter::Answer answer)
{
    m_answer = answer;
    // No and Cancel both close as Rejected, so only answer() tells them apart.
    done(answer == Prompter::AnswerYes ? Accepted : Rejected);
}
