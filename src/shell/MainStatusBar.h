#pragma once

#include <QObject>
#include <QString>

#include <optional>

class QLabel;
class QStatusBar;
struct AppState;

// The main window's status bar: the open file's name (with "*" while there
// are unsaved changes), how many snapshots wait for the team store, the
// port's device and the controller's revision after the last exchange. The
// file part follows the application state's signals (the open file, its
// unsaved changes); the app sets the others.
class MainStatusBar : public QObject {
public:
    MainStatusBar(QStatusBar *bar, const AppState &state);

    // Reads the file part again from the application state.
    void refresh();
    void setPort(const QString &device);
    // "3 snapshots wait for the team store"; "" hides the part.
    void setStoreWaiting(const QString &text);
    // "Controller rev 2.05"; without a revision, "Controller: no answer". When
    // the port could not even be opened no controller was asked: the part
    // says the port's problem instead, in short, with the whole cause as its
    // tool tip.
    void setRevision(const std::optional<QString> &revision, const QString &portProblem = {});
    // The first clause of an open failure ("Cannot open /dev/ttyUSB0: the
    // device is busy" of "...: the device is busy (another program has it open).").
    static QString shortPortProblem(const QString &portProblem);

private:
    const AppState &m_state;
    QLabel *m_file = nullptr;
    QLabel *m_store = nullptr;
    QLabel *m_port = nullptr;
    QLabel *m_revision = nullptr;
};
