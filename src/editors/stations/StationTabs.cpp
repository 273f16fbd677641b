/*
 * Builds the four tabs of station lists, one per board, each with Edit, Delete and Auto Numbering
 * buttons whose signals carry the tab index. fill spreads the rows over the tabs kStationsPerTab
 * at a time. Each item stores its full formatted line under kLineRole and shows the columns parsed
 * back from it. enableBoards enables the lists of the fitted boards but the commands only on the
 * main tab. A tab switch then moves the enabled commands to the new tab when its list is enabled,
 * and selects its first line.
 */
#include "editors/stations/StationTabs.h"

#include "config/Schema.h"
#include "editors/stations/StationLine.h"
#include "ui/WindowUtil.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
constexpr int kLineRole = Qt::UserRole;

// Wide enough that no caller ID is cut short: the columns of a station
// number, an arch number and a caller ID of the widest letters side by side,
// with the scroll bar beside them.
void widenForWholeTexts(QTreeWidget *list)
{
    const QFontMetrics metrics = list->fontMetrics();
    // Twice the focus frame margin plus one pixel on each side pads every measured text.
    const int margins = 2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1);
    const auto column = [&](int c, const QString &widest) {
        return std::max(list->header()->sectionSizeHint(c), metrics.horizontalAdvance(widest) + margins);
    };
    // "00", a zero-filled arch number and a caller ID of W's stand in for the widest texts of each
    // column; the header's own size hint wins when it is larger.
    const int columns = column(0, u"00"_s) + column(1, QString(Schema::kArchNumWidth, u'0')) +
                        column(2, QString(Schema::kClidWidth, u'W'));
    list->setMinimumWidth(columns + 2 * list->frameWidth() +
                          list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list));
}
} // namespace

StationTabs::StationTabs(QWidget *parent) : QTabWidget(parent)
{
    setObjectName(u"tabClid"_s);
    const QStringList tabCaptions{u"&Main Board"_s, u"Expansion &1"_s, u"Expansion &2"_s, u"Expansion &3"_s};
    for (int i = 0; i < kTabs; ++i) {
        auto *page = new QWidget(this);
        // Tab 0 starts at station 1, and each later tab starts kStationsPerTab further on.
        const int first = i * kStationsPerTab + 1;
        m_lblStations[i] =
            new QLabel(u"Program Stations %1 - %2 :"_s.arg(first).arg(first + kStationsPerTab - 1), page);
        m_lblStations[i]->setObjectName(u"lblStations"_s + QString::number(i));

        auto *list = listView(u"lstClid"_s + QString::number(i),
                              u"Program Stations %1 - %2"_s.arg(first).arg(first + kStationsPerTab - 1),
                              {u"Stn"_s, u"Arch #"_s, u"CLID Description"_s}, QAbstractItemView::SingleSelection, page);
        m_lists[i] = list;
        list->setUniformRowHeights(true);
        list->setAllColumnsShowFocus(true);
        list->header()->setStretchLastSection(true);
        list->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
        list->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
        widenForWholeTexts(list);
        connect(list, &QTreeWidget::itemDoubleClicked, this, [this, i] { emit lineActivated(i); });

        const QString n = QString::number(i);
        m_cmdEdit[i] = commandButton(u"&Edit Station Entry..."_s, u"cmdEdit"_s + n, page);
        m_cmdDelete[i] = commandButton(u"&Delete Station Entry"_s, u"cmdDelete"_s + n, page);
        m_cmdAuto[i] = commandButton(u"&Auto Numbering..."_s, u"cmdAuto"_s + n, page);
        connect(m_cmdEdit[i], &QPushButton::clicked, this, [this, i] { emit editClicked(i); });
        connect(m_cmdDelete[i], &QPushButton::clicked, this, [this, i] { emit deleteClicked(i); });
        connect(m_cmdAuto[i], &QPushButton::clicked, this, [this, i] { emit autoClicked(i); });

        auto *commands = new QVBoxLayout;
        commands->addWidget(m_cmdEdit[i]);
        commands->addWidget(m_cmdDelete[i]);
        commands->addWidget(m_cmdAuto[i]);
        commands->addStretch();
        auto *grid = new QGridLayout(page);
        grid->setContentsMargins(6, 6, 6, 6);
        grid->addWidget(m_lblStations[i], 0, 0, 1, 2);
        grid->addWidget(list, 1, 0);
        grid->addLayout(commands, 1, 1);
        grid->setColumnStretch(0, 1);
        addTab(page, tabCaptions[i]);
    }
    // The previous tab is captured before m_currentTab is updated, so tabClid_Click can disable
    // that tab's buttons.
    connect(this, &QTabWidget::currentChanged, this, [this](int tab) {
        const int previous = m_currentTab;
        m_currentTab = tab;
        tabClid_Click(previous);
    });
}

void StationTabs::fill(const QList<StationEntry> &rows)
{
    for (int i = 0; i < kTabs; ++i) {
        m_lists[i]->clear();
        for (int j = 0; j < kStationsPerTab; ++j) {
            // Row k goes to tab k / kStationsPerTab; once the rows run out, later tabs stay empty.
            const qsizetype k = qsizetype(i) * kStationsPerTab + j;
            if (k >= rows.size())
                break;
            const StationEntry &row = rows.at(k);
            // The empty item is added first because setLine only fills an item that already
            // exists.
            m_lists[i]->addTopLevelItem(new QTreeWidgetItem);
            setLine(i, j, StationLine::format(row.station, row.archnum, row.clid));
        }
    }
}

void StationTabs::enableBoards(int boards)
{
    for (int i = 0; i < kTabs; ++i) {
        // Tab i is enabled when board count >= i; with 2, the main tab and the first two
        // expansions are enabled.
        m_lists[i]->setEnabled(i <= boards);
        m_lblStations[i]->setEnabled(i <= boards);
        m_cmdEdit[i]->setEnabled(i == 0);
        m_cmdDelete[i]->setEnabled(i == 0);
        m_cmdAuto[i]->setEnabled(i == 0);
    }
}

void StationTabs::tabClid_Click(int previousTab)
{
    if (previousTab >= 0 && previousTab < kTabs) {
        m_cmdEdit[previousTab]->setEnabled(false);
        m_cmdDelete[previousTab]->setEnabled(false);
        m_cmdAuto[previousTab]->setEnabled(false);
    }
    const int tab = currentIndex();
    // A disabled list, belonging to a board that is not fitted, leaves the new tab's commands
    // disabled.
    if (tab < 0 || !m_lists[tab]->isEnabled())
        return;
    m_cmdEdit[tab]->setEnabled(true);
    m_cmdDelete[tab]->setEnabled(true);
    m_cmdAuto[tab]->setEnabled(true);
    selectLine(tab, 0);
}

QStringList StationTabs::lines(int tab) const
{
    QStringList result;
    for (int i = 0; i < m_lists[tab]->topLevelItemCount(); ++i)
        result << m_lists[tab]->topLevelItem(i)->data(0, kLineRole).toString();
    return result;
}

int StationTabs::selectedLine(int tab) const
{
    const QList<QTreeWidgetItem *> selected = m_lists[tab]->selectedItems();
    return selected.isEmpty() ? -1 : m_lists[tab]->indexOfTopLevelItem(selected.first());
}

void StationTabs::selectLine(int tab, int line)
{
    QTreeWidgetItem *item = m_lists[tab]->topLevelItem(line);
    // A line with no item leaves the current selection unchanged.
    if (!item)
        return;
    m_lists[tab]->setCurrentItem(item);
    item->setSelected(true);
    m_lists[tab]->scrollToItem(item);
}

void StationTabs::setLine(int tab, int line, const QString &text)
{
    QTreeWidgetItem *item = m_lists[tab]->topLevelItem(line);
    if (!item)
        return;
    item->setData(0, kLineRole, text);
    // The station column shows the number without the two-character padding of the stored line.
    item->setText(0, QString::number(StationLine::station(text)));
    item->setText(1, StationLine::archnum(text));
    item->setText(2, StationLine::clid(text));
}

void StationTabs::focusList(int tab)
{
    m_lists[tab]->setFocus();
}
