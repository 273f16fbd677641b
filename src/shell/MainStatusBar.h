#pragma once

#include <QObject>
#include <QString>

#include <optional>

class QLabel;
class QStatusBar;
struct AppState;

// The main window's status bar: the open file's name (with "*" while there
// are unsaved changes), the port's device and the controller's revision after
// the last exchange. The file part follows the application state's signals
// (the open file, its unsaved changes); the app sets the other two.
class MainStatusBar : public QObject {
public:
    MainStatusBar(QStatusBar *bar, const AppState &state);

    // Reads the file part again from the application state.
    void refresh();
    void setPort(const QString &device);
    // "Controller rev 2.05"; without a revision, "Controller: no answer".
    void setRevision(const std::optional<QString> &revision);

private:
    const AppState &m_state;
    QLabel *m_file = nullptr;
    QLabel *m_port = nullptr;
    QLabel *m_revision = nullptr;
};
