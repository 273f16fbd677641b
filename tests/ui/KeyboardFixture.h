#pragma once

// The real main window on a working copy with every window registered (the
// programming windows and the modem windows), for tests that go over all of
// them with the keyboard.
#include "MainWindowUnderTest.h"
#include "WindowFixture.h"

#include "modemui/ModemWindowsRegistration.h"
#include "shell/frmMenu.h"
#include "ui/Mnemonics.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTabWidget>

#include <functional>

class KeyboardFixture : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        if (HasFatalFailure())
            return;
        registerModemWindows(registry);
        AppState &state = ctx().state;
        state.variant.ProductTitle = QStringLiteral("Linnet");
        state.CurrentFileName = QStringLiteral("Untitled");
        // Every board, so that every window and every control is offered.
        state.ExpansionBoards = 3;
        state.ClockBoard = true;
        menu = showMainWindow(ctx(), registry);
        menu->commands().setCommand(QStringLiteral("mnuDate"), [this] { commands << QStringLiteral("mnuDate"); });
        menu->resize(1200, 900);
    }
    void TearDown() override
    {
        // Some delete themselves on closing, some own others.
        for (const QPointer<QWidget> &w : made)
            delete w.data();
        if (menu)
            menu->unloadAllChildren();
        settle();
        menu.reset();
        WindowFixture::TearDown();
    }

    static void settle()
    {
        for (int i = 0; i < 2; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    // Each programming window of the catalogue once (a numbered one as its
    // number 1), as its registered name.
    QList<const EditorEntry *> catalogue() const
    {
        QList<const EditorEntry *> out;
        for (const EditorEntry &e : registry.editors())
            out << &e;
        return out;
    }

    // Opens a programming window as its menu item does; the active child.
    QWidget *openChild(const EditorEntry &entry)
    {
        menu->commands().openEditor(entry.window, entry.numbered > 0 ? 1 : 0);
        settle();
        QMdiSubWindow *frame = menu->mdiArea()->activeSubWindow();
        return frame ? frame->widget() : nullptr;
    }

    // Runs check once for each page of the window's tab controls (once when
    // it has none), with that page shown.
    static void forEachPage(QWidget *window, const std::function<void(const QString &page)> &check)
    {
        const QList<QTabWidget *> tabs = window->findChildren<QTabWidget *>();
        if (tabs.isEmpty()) {
            check(QString());
            return;
        }
        for (QTabWidget *t : tabs)
            for (int i = 0; i < t->count(); ++i) {
                t->setCurrentIndex(i);
                check(t->objectName() + QLatin1Char(':') + t->tabText(i));
            }
    }

    // A window made by the test, deleted at its end if it still exists.
    QWidget *keep(QWidget *window)
    {
        made << window;
        return window;
    }
    // The registered windows opened by name (dialogs, the modem and port
    // windows), each shown top-level.
    QList<QWidget *> namedWindows()
    {
        QList<QWidget *> out;
        for (const QString &name : registry.names())
            if (!registry.editor(name)) {
                QWidget *w = keep(registry.create(name, ctx(), nullptr));
                EXPECT_TRUE(w) << name.toStdString();
                if (w)
                    out << w;
            }
        return out;
    }

    std::unique_ptr<frmMenu> menu;
    QStringList commands;
    QList<QPointer<QWidget>> made;
};
