#pragma once

#include "app/ToolLink.h"
#include "config/FileLifecycle.h"
#include "core/Variant.h"
#include "editors/EditorsRegistration.h"
#include "platform/Database.h"
#include "shell/frmMenu.h"
#include "ui/WindowRegistry.h"

#include "TempAppFolder.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

inline const QString kTitle = QStringLiteral("Linnet Programming Tool");

// Watches for the progress window: whether it was shown, every value its bar
// took while shown, and a chance to act in the middle of the transfer.
class ProgressWatcher : public QObject {
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->objectName() == QLatin1String("frmMsgWait")) {
            auto *window = static_cast<QWidget *>(watched);
            ++shown;
            inFront = window->isWindow() && window->windowHandle() && window->windowHandle()->transientParent();
            auto *bar = window->findChild<QProgressBar *>(QStringLiteral("ssPanel1"));
            values << bar->value();
            connect(bar, &QProgressBar::valueChanged, this, [this](int value) {
                values << value;
                if (onValue)
                    onValue(value);
            });
        }
        return QObject::eventFilter(watched, event);
    }

    int shown = 0;
    bool inFront = false;
    QList<int> values;
    std::function<void(int)> onValue;
};

// The tool's main window with its serial link, against linnet-sim on a
// pseudo-terminal (or a device that does not exist), with scripted prompts.
class ToolTransfer : public ::testing::Test {
protected:
    void SetUp() override
    {
        AppState &state = app.context().state;
        // The build's variant, as start-up sets it: Close checks the tool's
        // files again, its help file among them, and ends the tool when one
        // is missing, which would leave every later event loop of this
        // process returning at once.
        state.variant = Variant::record(Variant::activeRow(), Variant::kHtmlHelpLevel);
        ASSERT_TRUE(QFile::exists(app.context().paths.file(state.variant.HelpFileName)));
        state.variant.ModelName = QStringLiteral("Linnet");
        state.variant.ProductTitle = kTitle;
        // The programming windows' menus, without the modal windows (New
        // would wait in the System Configuration window).
        WindowRegistry editors;
        registerEditorWindows(editors);
        for (const EditorEntry &entry : editors.editors())
            registry.addEditor(entry);
        menu = std::make_unique<frmMenu>(app.context(), registry);
        files = std::make_unique<FileLifecycle>(app.context());
        menu->setFileCommands(files.get());
        menu->setCaption(kTitle);
        menu->Init_Menu_Options();
        menu->show();
        qApp->installEventFilter(&watcher);
    }
    void TearDown() override
    {
        qApp->removeEventFilter(&watcher);
        link.reset();
        menu.reset();
        QCoreApplication::processEvents();
        if (sim.state() != QProcess::NotRunning) {
            sim.terminate();
            sim.waitForFinished(5000);
        }
    }

    // Starts the simulator, holding the given configuration file if any.
    QString startSim(const QString &load = {}, const QStringList &options = {})
    {
        QStringList args = options;
        if (!load.isEmpty())
            args << QStringLiteral("--load") << load;
        sim.start(TempAppFolder::binDir() + QStringLiteral("/linnet-sim"), args);
        EXPECT_TRUE(sim.waitForStarted());
        EXPECT_TRUE(sim.waitForReadyRead(5000));
        return QString::fromLatin1(sim.readLine()).trimmed().section(u' ', 1);
    }
    void connectTo(const QString &device)
    {
        ToolLink::Options options;
        options.device = device;
        link = std::make_unique<ToolLink>(app.context(), *menu, registry, files.get(), options);
    }
    bool enabled(const char *name) const { return menu->menuItem(QString::fromLatin1(name))->isEnabled(); }
    QStringList prompts() { return app.prompter().texts(); }

    TempAppFolder app;
    WindowRegistry registry;
    std::unique_ptr<frmMenu> menu;
    std::unique_ptr<FileLifecycle> files;
    std::unique_ptr<ToolLink> link;
    ProgressWatcher watcher;
    QProcess sim;
};
