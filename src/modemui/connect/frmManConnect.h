#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;

// The Manual Connect window: the user dials on a telephone attached to the
// modem and presses Connect, and the tool takes the line over. What the two
// buttons do to the modem (and the messages they show) is the modem
// commands' work, given as hooks; the window only switches between its
// instructions and its status line.
class frmManConnect : public QDialog {
    Q_OBJECT
public:
    struct Hooks {
        // Takes the line; returns the connection's result code (0 connected).
        std::function<int()> connect;
        // Releases the modem (asking again on failure).
        std::function<void()> cancel;
    };

    explicit frmManConnect(Hooks hooks, QWidget *parent = nullptr);

    void cmdConnect_Click();
    void cmdCancel_Click();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showInstructions(bool show);

    Hooks m_hooks;
    QLabel *m_lines[3] = {};
    QLabel *m_status = nullptr;
    QPushButton *m_connect = nullptr;
    QPushButton *m_cancel = nullptr;
};
