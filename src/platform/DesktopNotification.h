#pragma once

#include <QString>

// A notification on the user's desktop (org.freedesktop.Notifications on the
// session bus), sent without waiting for the answer. Where there is no session
// bus or no notification service nothing is shown and nothing else happens.
namespace DesktopNotification {
// false when there is no session bus to send it on.
bool show(const QString &summary, const QString &body);
} // namespace DesktopNotification
