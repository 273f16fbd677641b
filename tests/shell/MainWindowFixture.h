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

#include <algorithm>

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
    bool mnuFileClose_Click() override
    {
        calls << QStringLiteral("close");
        if (!cancelClose)
            m_state.CurrentFileName.clear();
        return !cancelClose;
    }
    SaveResult mnuFileSave_Click() override
    {
        calls << QStringLiteral("save");
        return SaveResult::Saved;
    }
    SaveResult mnuFileSaveAs_Click() override
    {
        calls << QStringLiteral("saveas");
        return SaveResult::Saved;
    }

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
        // The programming windows as registered, each made as a fake
        // ("frmSched3" for number 3 of a numbered window).
        registerEditorWindows(registry);
        ASSERT_EQ(registry.refusals(), QStringList());
        for (const EditorEntry &entry : registry.editors()) {
            const QString name = entry.window;
            const bool numbered = entry.numbered > 0;
            registry.add(name, [this, name, numbered](AppContext &, QWidget *parent, int n) {
                const QString made = numbered ? name + QString::number(n) : name;
                created << made;
                return new FakeEditor(name, numbered ? QStringLiteral("Schedule %1").arg(n) : name.mid(3), parent);
            });
        }
        menu = std::make_unique<frmMenu>(app.context(), registry);
        menu->setFileCommands(&files);
    }
    void TearDown() override
    {
        menu.reset();
        QCoreApplication::processEvents();
    }

    // The programming windows' places in the menu: the submenu an entry's
    // item is in, or the item itself on the menu bar; once each, in the order
    // registered. With `offered`, only those the state offers.
    QStringList editorMenus(bool onlyOffered = false)
    {
        QStringList out;
        for (const EditorEntry &e : registry.editors()) {
            const QString place = e.menu.submenu.isEmpty() ? e.menu.name : e.menu.submenu;
            if (!out.contains(place) && (!onlyOffered || e.isAvailable(app.context().state)))
                out << place;
        }
        return out;
    }
    // The items that open a programming window (the first number of a
    // numbered one, and its open-all item), those that open while busy or
    // those that wait.
    QStringList editorItems(bool opensWhileBusy) const
    {
        QStringList out;
        for (const EditorEntry &e : registry.editors()) {
            if (e.opensWhileBusy != opensWhileBusy)
                continue;
            out << (e.numbered > 0 ? e.menu.name.arg(1) : e.menu.name);
            if (!e.openAllItem.name.isEmpty())
                out << e.openAllItem.name;
        }
        return out;
    }
    // What Open All makes, in its order: the windows the state offers, a
    // numbered one last number first.
    QStringList openAllWindows()
    {
        QList<const EditorEntry *> ordered;
        for (const EditorEntry &e : registry.editors())
            ordered << &e;
        std::stable_sort(ordered.begin(), ordered.end(),
                         [](const EditorEntry *a, const EditorEntry *b) { return a->openAllOrder < b->openAllOrder; });
        QStringList out;
        for (const EditorEntry *e : ordered) {
            if (!e->isAvailable(app.context().state))
                continue;
            if (e->numbered == 0)
                out << e->window;
            for (int n = e->numbered; n >= 1; --n)
                out << e->window + QString::number(n);
        }
        return out;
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
