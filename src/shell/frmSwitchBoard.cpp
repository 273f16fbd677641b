/*
 * A floating tool window over the main window that lists the switchboard entries from
 * EditorCommands. Open, or a double click, emits entryOpened with the entry's text, and Open All
 * emits "All". Geometry lives in the settings in twips: reload loads it, clamps it and places the
 * window, or uses the main window's lower right corner when the saved place would leave the
 * screen. closeEvent converts the geometry back, saves it and then emits unloaded. Each resize
 * refits the list to whole rows above a fixed strip of buttons. A single-shot timer lowers the
 * window once, shortly after it is built.
 */
#include "shell/frmSwitchBoard.h"

#include "core/AppContext.h"
#include "core/SettingsFile.h"
#include "shell/EditorCommands.h"
#include "ui/AccessibleNames.h"
#include "ui/WindowUtil.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Height of the button strip under the list; fitListToWholeLines leaves exactly this much below
// it.
constexpr int kListBelowWindow = 1000;  // twips the list is lower than the window
constexpr int kCornerAboveBottom = 600; // twips, placement in the main window's corner
constexpr int kCornerLeftOfRight = 100; // twips
constexpr auto kSendToBack = std::chrono::milliseconds(100);
} // namespace

frmSwitchBoard::frmSwitchBoard(AppContext &context, const WindowRegistry &windows, QWidget &mainWindow)
    : QWidget(&mainWindow, Qt::Tool), m_context(context), m_windows(windows), m_mainWindow(mainWindow)
{
    setObjectName(QStringLiteral("frmSwitchBoard"));
    setWindowTitle(kCaption);
    // The widget is deleted after closing, so closeEvent is the last point at which its geometry
    // can be saved.
    setAttribute(Qt::WA_DeleteOnClose);
    AccessibleNames::announceAsWindow(this);

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("lstMenu"));
    m_list->setAccessibleName(kCaption);
    m_list->setUniformItemSizes(true);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    auto *open = commandButton(QStringLiteral("&Open"), QStringLiteral("cmdOpen"), this);
    auto *all = commandButton(QStringLiteral("Open &All"), QStringLiteral("cmdAll"), this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    // The list sits at the top with its fixed height, and the stretch below absorbs any slack.
    layout->addWidget(m_list, 0, Qt::AlignTop);
    layout->addStretch(1);
    auto *buttons = new QWidget(this);
    // The 8 pixels are the layout's 4-pixel top and bottom margins, so strip plus margins fill
    // exactly the 1000 twips below the list.
    buttons->setFixedHeight(twips(kListBelowWindow) - 8);
    auto *buttonLayout = new QVBoxLayout(buttons);
    buttonLayout->setContentsMargins(0, 0, 0, 0);
    buttonLayout->addWidget(open);
    buttonLayout->addWidget(all);
    layout->addWidget(buttons);

    setFixedWidth(twips(kWidth));
    setMinimumHeight(twips(kMinHeight));
    // The design size, kept when the saved place is off the screen.
    resize(twips(kWidth), twips(kMinHeight));

    connect(open, &QPushButton::clicked, this, &frmSwitchBoard::cmdOpen_Click);
    connect(all, &QPushButton::clicked, this, &frmSwitchBoard::cmdAll_Click);
    // A double click makes its item current, and Open then acts on that item.
    connect(m_list, &QListWidget::itemDoubleClicked, open, &QPushButton::click);

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setSingleShot(true);
    m_timer->setInterval(kSendToBack);
    connect(m_timer, &QTimer::timeout, this, [this] { lower(); });

    reload();
    m_timer->start();
}

void frmSwitchBoard::reload()
{
    SettingsValues &s = m_context.state.settings;
    // Fills s with the saved switchboard values before they are checked.
    modProject::getSwitchBoardValues(m_context);
    const QScreen *screen = m_mainWindow.screen() ? m_mainWindow.screen() : QGuiApplication::primaryScreen();
    const QSize screenTwips = screen ? screen->geometry().size() * kTwipsPerPixel : QSize();
    // The screen's pixel size is turned into twips so that it compares with the saved values,
    // which are in twips.
    if (screenTwips.width() < s.SwitchBoardLeft + s.SwitchBoardWidth ||
        screenTwips.height() < s.SwitchBoardTop + s.SwitchBoardHeight) {
        // The saved place would be off the screen: the main window's lower right
        // corner, keeping the saved values as they are.
        const QRect main = m_mainWindow.frameGeometry();
        // The window's bottom sits kCornerAboveBottom twips above the main frame's bottom, and its
        // right edge kCornerLeftOfRight twips left of the frame's right. The current size is used,
        // which on the first call is the design size.
        const int top = main.height() - height() + main.top() - twips(kCornerAboveBottom);
        const int left = main.width() - width() + main.left() - twips(kCornerLeftOfRight);
        move(left, top);
    } else {
        // Positions below 500 twips are raised to 500, the width is forced to kWidth, and the
        // height is at least kMinHeight. These are written back into the settings, so the clamped
        // values are what later gets saved.
        s.SwitchBoardTop = qint16(std::max<int>(s.SwitchBoardTop, kMinPosition));
        s.SwitchBoardLeft = qint16(std::max<int>(s.SwitchBoardLeft, kMinPosition));
        s.SwitchBoardWidth = kWidth;
        s.SwitchBoardHeight = qint16(std::max<int>(s.SwitchBoardHeight, kMinHeight));
        move(twips(s.SwitchBoardLeft), twips(s.SwitchBoardTop));
        resize(twips(s.SwitchBoardWidth), twips(s.SwitchBoardHeight));
    }

    m_list->clear();
    m_list->addItems(EditorCommands::switchBoardEntries(m_windows, m_context.state));
    // The first entry is made current so that Open works without a click; on an empty list nothing
    // becomes current.
    m_list->setCurrentRow(0);
    fitListToWholeLines();
}

void frmSwitchBoard::fitListToWholeLines()
{
    // The list is 1000 twips lower than the window; within that it shows whole
    // entries only, so that no half entry is cut off at its bottom edge.
    const int frame = 2 * m_list->frameWidth();
    // A row height of at least 1 keeps the division below from dividing by zero when the list has
    // no rows.
    const int row = std::max(1, m_list->sizeHintForRow(0));
    const int room = height() - twips(kListBelowWindow) - frame;
    // For example, 250 pixels of room with 18-pixel rows gives 13 rows, so the list is 234 pixels
    // plus its frame. At least one row is always allowed, even when the room is smaller.
    m_list->setFixedHeight(std::max(1, room / row) * row + frame);
}

void frmSwitchBoard::resizeEvent(QResizeEvent *event)
{
    // The base handles the resize first; the list is then refitted to the new height.
    QWidget::resizeEvent(event);
    fitListToWholeLines();
}

void frmSwitchBoard::cmdOpen_Click()
{
    if (const QListWidgetItem *item = m_list->currentItem())
        emit entryOpened(item->text());
}

void frmSwitchBoard::cmdAll_Click()
{
    emit entryOpened(QStringLiteral("All"));
}

void frmSwitchBoard::changeEvent(QEvent *event)
{
    // When the window becomes active while maximized, it is restored to its normal, fixed-width
    // shape.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && isMaximized())
        showNormal();
    QWidget::changeEvent(event);
}

void frmSwitchBoard::closeEvent(QCloseEvent *event)
{
    SettingsValues &s = m_context.state.settings;
    // Pixels are converted back to twips in the same units that reload reads.
    s.SwitchBoardTop = qint16(y() * kTwipsPerPixel);
    s.SwitchBoardLeft = qint16(x() * kTwipsPerPixel);
    s.SwitchBoardWidth = qint16(width() * kTwipsPerPixel);
    s.SwitchBoardHeight = qint16(height() * kTwipsPerPixel);
    // The settings are written before unloaded is emitted, so listeners see the saved geometry.
    modProject::PutSwitchBoardVal(m_context);
    emit unloaded();
    QWidget::closeEvent(event);
}
