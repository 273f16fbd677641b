#pragma once

// The main window on a temporary application folder, with fake editors and
// file commands, for the main window's tests.
#include "core/FileCommands.h"
#include "editors/EditorsRegistration.h"
#include "shell/ChildWindows.h"
#include "shell/frmDebug.h"
#include "shell/frmMenu.h"
#include "shell/frmSwitchBoard.h"
#include "ui/WindowRegistry.h"

#include "QtPrinters.h"
#include "TempAppFolder.h"
#include "platform/Database.h"

#include "ui/EditorWindow.h"
#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSet>
#include <QTableWidget>

#include <QTest>

#include <gtest/gtest.h>

// An editor window as the main window sees one: a caption, the editor
// contract, and cmdOk / cmdCancel buttons that close it.
class FakeEditor : public QWidget, public EditorWindow {
public:
    FakeEditor(const QString &name, const QString &caption, QWidget *parent) : QWidget(parent)
    {
        setObjectName(name);
        setWindowTitle(caption);
        auto *ok = new QPushButton(QStringLiteral("OK"), this);
        ok->setObjectName(QStringLiteral("cmdOK"));
        auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
        cancel->setObjectName(QStringLiteral("cmdCancel"));
        QObject::connect(ok, &QPushButton::clicked, this, [this] { finish(QStringLiteral("ok")); });
        QObject::connect(cancel, &QPushButton::clicked, this, [this] { finish(QStringLiteral("cancel")); });
    }
    static inline QStringList pressed;
    bool changes = false;

    bool UncommittedChanges() const override { return changes; }
    void cmdOk_Click() override { finish(QStringLiteral("ok")); }
    void cmdCancel_Click() override { finish(QStringLiteral("cancel")); }

private:
    void finish(const QString &how)
    {
        pressed << objectName() + QLatin1Char(':') + how;
        changes = false;
        close();
    }
};

class FakeFileCommands : public FileCommands {
public:
    explicit FakeFileCommands(AppState &state) : m_state(state) {}
    void mnuFileNew_Click() override { calls << QStringLiteral("new"); }
    void mnuFileOpen_Click() override { calls << QStringLiteral("open"); }
    bool OpenDatabase(QString file) override
    {
        calls << QStringLiteral("opendb ") + file;
        return true;
    }
    void mnuFileClose_Click() override
    {
        calls << QStringLiteral("close");
        m_state.CancelClose = cancelClose;
        if (!cancelClose)
            m_state.CurrentFileName.clear();
    }
    void mnuFileSave_Click() override { calls << QStringLiteral("save"); }
    void mnuFileSaveAs_Click() override { calls << QStringLiteral("saveas"); }

    bool cancelClose = false;
    QStringList calls;

private:
    AppState &m_state;
};

inline const QString kTitle = QStringLiteral("Tarnwick Linnet Programming Tool");

class MainWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        FakeEditor::pressed.clear();
        // The programming windows as registered, each made as a fake.
        registerEditorWindows(registry);
        for (const char *name : {"frmClid", "frmClassService", "frmPage", "frmDip", "frmBgm", "frmClock"})
            registry.add(QString::fromLatin1(name), [this, name](AppContext &, QWidget *parent, int) {
                created << QString::fromLatin1(name);
                return new FakeEditor(QString::fromLatin1(name), QString::fromLatin1(name).mid(3), parent);
            });
        registry.add(QStringLiteral("frmSched"), [this](AppContext &, QWidget *parent, int n) {
            created << QStringLiteral("frmSched%1").arg(n);
            return new FakeEditor(QStringLiteral("frmSched"), QStringLiteral("Schedule %1").arg(n), parent);
        });
        menu = std::make_unique<frmMenu>(app.context(), registry);
        menu->setFileCommands(&files);
    }
    void TearDown() override
    {
        menu.reset();
        QCoreApplication::processEvents();
    }

    bool enabled(const char *name) const { return item(name)->isEnabled(); }
    QAction *item(const char *name) const
    {
        QAction *a = menu->findChild<QAction *>(QString::fromLatin1(name));
        EXPECT_NE(a, nullptr) << name;
        return a;
    }
    void trigger(const char *name) { item(name)->trigger(); }
    void openConfiguration(bool clockBoard)
    {
        app.context().state.ClockBoard = clockBoard;
        app.context().state.CurrentFileName = QStringLiteral("/s/site.mdb");
        menu->File_Menu_Options();
    }
    QStringList loadedNames() const
    {
        QStringList out;
        for (QWidget *w : menu->loadedWindows())
            out << w->objectName();
        return out;
    }
    void settle()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    TempAppFolder app;
    WindowRegistry registry;
    FakeFileCommands files{app.context().state};
    std::unique_ptr<frmMenu> menu;
    QStringList created;
};
