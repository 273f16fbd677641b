#pragma once

#include <QWidget>

class QTextBrowser;

// The help viewer: the variant's help file, HTML for the ".chm" name and plain
// text for the ".hlp" name, opened at the page of the window the user is in.
// It stands beside the tool's forms and is not one of them. Escape and its
// Close button close it.
class frmHelp : public QWidget {
    Q_OBJECT
public:
    explicit frmHelp(QWidget *parent = nullptr);
    // false when the file cannot be read.
    bool showFile(const QString &path, bool html);
    // Scrolls to the page named anchor ("" for the top), now and again once
    // the window is laid out.
    void showPage(const QString &anchor);
    QString page() const { return m_page; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void scrollToPage();

    QTextBrowser *m_browser = nullptr;
    QString m_page;
};
