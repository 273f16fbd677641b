#pragma once

#include "core/AppContext.h"
#include "shell/frmMenu.h"
#include "ui/WindowRegistry.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>

// The tool's main window over the configuration the state says is open, with
// its menus set for it, shown and active: for tests of the windows its
// commands open. The caller keeps it (and resets it before its context goes).
inline std::unique_ptr<frmMenu> showMainWindow(AppContext &context, WindowRegistry &registry)
{
    auto menu = std::make_unique<frmMenu>(context, registry);
    context.host = menu.get();
    menu->File_Menu_Options();
    menu->show();
    EXPECT_TRUE(QTest::qWaitForWindowActive(menu.get()));
    return menu;
}
