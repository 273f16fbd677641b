#include "ui/PrintChoice.h"

#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace PrintChoice {
void preview(QWidget *parent, const QString &title, const QString &jobName, const Paint &paint)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(jobName);
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setObjectName(QString::fromLatin1(kPreviewName));
    dialog.setWindowTitle(title);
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
