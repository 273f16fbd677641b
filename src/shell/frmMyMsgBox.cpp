/*
 * Builds a self-deleting warning dialog with a selectable message and a View Log button that opens
 * a named file in a notepad window. setMsg sets the text and the file name. cmdDisplay_Click first
 * calls the closeLog callback, then reads the file through the application paths and shows it in a
 * frmNotePad that deletes itself on close. Each time the program shows the dialog, it is sized and
 * centred over the main window.
 */
#include "shell/frmMyMsgBox.h"

#include "core/AppContext.h"
#include "shell/frmNotePad.h"
#include "ui/WindowUtil.h"

#include <QApplication>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>

namespace {
const QString kName = QStringLiteral("frmMyMsgBox");
constexpr int kWidthTwips = 6000;
} // namespace

frmMyMsgBox::frmMyMsgBox(AppContext &context, std::function<void()> closeLog, QWidget *parent)
    : QDialog(parent), m_context(context), m_closeLog(std::move(closeLog))
{
    setObjectName(kName);
    setWindowTitle(QStringLiteral("Warning"));
    setAttribute(Qt::WA_DeleteOnClose);

    auto *image = new QLabel(this);
    image->setObjectName(QStringLiteral("Image1"));
    // The style's standard warning icon, at the style's message-box icon size.
    const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    image->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, this).pixmap(iconSize, iconSize));

    m_lbl1 = new QLabel(this);
    m_lbl1->setObjectName(QStringLiteral("lbl1"));
    m_lbl1->setWordWrap(true);
    // The message can be selected with the mouse, so it can be copied.
    m_lbl1->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *display = commandButton(QStringLiteral("&View Log"), QStringLiteral("cmdDisplay"), this);
    connect(display, &QPushButton::clicked, this, &frmMyMsgBox::cmdDisplay_Click);
    // Not a default button: Enter presses it only while it has the focus.
    auto *ok = commandButton(QStringLiteral("&Ok"), QStringLiteral("cmdOk"), this);
    connect(ok, &QPushButton::clicked, this, &QWidget::close);

    auto *grid = new QGridLayout(this);
    grid->addWidget(image, 0, 0, Qt::AlignTop);
    grid->addWidget(m_lbl1, 0, 1, 1, 3);
    grid->setColumnStretch(1, 1);
    grid->addWidget(display, 1, 2);
    grid->addWidget(ok, 1, 3);
    setMinimumWidth(twips(kWidthTwips));
}

void frmMyMsgBox::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    // Centred over the main window.
    adjustSize();
    const QWidget *main = parentWidget() ? parentWidget()->window() : nullptr;
    if (!main) {
        CenterScreen(this);
        return;
    }
    const QRect frame = main->frameGeometry();
    // The box is centred over the main window's frame. For a 1000-wide frame at x 100 and a
    // 400-wide box, x = 100 + (1000 - 400) / 2 = 400.
    move(frame.left() + (frame.width() - frameGeometry().width()) / 2,
         frame.top() + (frame.height() - frameGeometry().height()) / 2);
}

void frmMyMsgBox::setMsg(const QString &text, const QString &fileName)
{
    m_lbl1->setText(text);
    m_fileName = fileName;
}

void frmMyMsgBox::cmdDisplay_Click()
{
    if (m_closeLog)
        m_closeLog();
    QFile file(FileOps::resolve(m_context.paths.file(m_fileName)));
    // An empty name is refused even if its resolved path would open; either failure reports the
    // name it tried.
    if (m_fileName.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        m_context.prompter.message(QStringLiteral("Can't open file: ") + m_fileName,
                                   m_context.state.variant.ProductTitle);
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The notepad's parent is the dialog's parent, not the dialog, so it outlives this
    // self-deleting box.
    auto *notePad = new frmNotePad(parentWidget());
    notePad->setAttribute(Qt::WA_DeleteOnClose);
    notePad->setWindowTitle(m_fileName.toUpper());
    // The file is read as Latin-1, so any byte sequence displays without a decoding step.
    notePad->setText(QString::fromLatin1(file.readAll()));
    notePad->show();
    QApplication::restoreOverrideCursor();
}
