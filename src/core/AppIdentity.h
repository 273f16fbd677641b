#pragma once

#include <QString>

// The names the desktop knows the tool by. The application name is also the
// class of the tool's windows (WM_CLASS), which the desktop entry's
// StartupWMClass names so that a launcher finds the window it started; the
// desktop file name is the entry's name without ".desktop" (the Wayland app id).
namespace AppIdentity {
inline QString applicationName()
{
    return QStringLiteral("linnet-tool");
}
inline QString desktopFileName()
{
    return QStringLiteral("org.linnet.ProgrammingTool");
}
} // namespace AppIdentity
