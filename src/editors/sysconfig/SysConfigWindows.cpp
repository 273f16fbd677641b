/*
 * Registers the two system configuration windows by name, each built under the given parent, both
 * in one group; the int argument is unused.
 */
#include "editors/sysconfig/SysConfigWindows.h"

#include "editors/sysconfig/frmConfig.h"
#include "editors/sysconfig/frmDetail.h"
#include "ui/WindowRegistry.h"

using namespace Qt::StringLiterals;

void registerSysConfigWindows(WindowRegistry &registry)
{
    registry.add(
        u"frmConfig"_s,
        [](AppContext &context, QWidget *parent, int) -> QWidget * { return new frmConfig(context, parent); },
        u"system-configuration"_s);
    // frmDetail takes nothing from the context.
    registry.add(
        u"frmDetail"_s, [](AppContext &, QWidget *parent, int) -> QWidget * { return new frmDetail(parent); },
        u"system-configuration"_s);
}
