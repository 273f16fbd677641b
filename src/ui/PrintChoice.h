#pragma once

#include <QString>

#include <functional>

class QPrinter;
class QWidget;

// The print preview and the choice of printer, for any window that prints
// pages it lays out itself (the reports, a change report): paint draws every
// page on the printer it is given and returns how many it drew (0 on failure).
namespace PrintChoice {
using Paint = std::function<int(QPrinter &printer)>;

// Shows the pages in a modal print preview window titled title; the window's
// own Print button prints them on a printer the user chooses, as a job named
// jobName.
void preview(QWidget *parent, const QString &title, const QString &jobName, const Paint &paint);

// Asks for the printer and its settings (the system's default printer
// preselected); false when the user cancelled.
bool choosePrinter(QWidget *parent, QPrinter &printer, const QString &title);

// The objectName of the preview window, so that tests find it.
inline constexpr const char *kPreviewName = "dlgPrintPreview";
} // namespace PrintChoice
