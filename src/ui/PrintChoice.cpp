#include "ui/PrintChoice.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QToolBar>
#include <QToolButton>

namespace {
// The preview's tool bar is for the mouse as Qt builds it: its buttons take
// no focus, and its zoom and page boxes have no names a screen reader can
// give. Every button is put in the Tab order, the zoom list is labelled
// (with a mnemonic) and the page box named.
void fitForKeyboardAndScreenReader(QPrintPreviewDialog &dialog)
{
    for (QToolBar *bar : dialog.findChildren<QToolBar *>()) {
        for (QToolButton *button : bar->findChildren<QToolButton *>())
            button->setFocusPolicy(Qt::TabFocus);
        if (auto *more = bar->findChild<QToolButton *>(QStringLiteral("qt_toolbar_ext_button")))
            more->setAccessibleName(QStringLiteral("More tools"));
        for (QComboBox *zoom : bar->findChildren<QComboBox *>()) {
            // On this desktop a drop-down list is announced by its value: it
            // is named by the label whose buddy it is.
            auto *label = new QLabel(QStringLiteral("&Zoom"), bar);
            label->setBuddy(zoom);
            for (QAction *action : bar->actions())
                if (bar->widgetForAction(action) == zoom) {
                    bar->insertWidget(action, label);
                    break;
                }
        }
        for (QLineEdit *box : bar->findChildren<QLineEdit *>())
            if (!qobject_cast<QComboBox *>(box->parentWidget()))
                box->setAccessibleName(QStringLiteral("Page"));
    }
}
} // namespace

namespace PrintChoice {
void preview(QWidget *parent, const QString &title, const QString &jobName, const Paint &paint)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(jobName);
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setObjectName(QString::fromLatin1(kPreviewName));
    dialog.setWindowTitle(title);
    fitForKeyboardAndScreenReader(dialog);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&paint](QPrinter *target) { paint(*target); });
    dialog.exec();
}

bool choosePrinter(QWidget *parent, QPrinter &printer, const QString &title)
{
    const QPrinterInfo standard = QPrinterInfo::defaultPrinter();
    if (!standard.isNull())
        printer.setPrinterName(standard.printerName());
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(title);
    return dialog.exec() == QDialog::Accepted;
}
} // namespace PrintChoice
