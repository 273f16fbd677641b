#include "modemui/phonelist/PhoneListWindows.h"

#include "modemui/phonelist/frmPhoneList.h"
#include "modemui/phonelist/frmPhoneUpdate.h"
#include "ui/WindowRegistry.h"

using namespace Qt::StringLiterals;

void registerPhoneListWindows(WindowRegistry &registry)
{
    registry.add(u"frmPhoneList"_s, [](AppContext &context, QWidget *parent, int arg) -> QWidget * {
        auto *w = new frmPhoneList(context, parent);
        if (arg == 1)
            w->setUpForCommands();
        else
            w->setUpForDialling();
        return w;
    });
    registry.add(u"frmPhoneUpdate"_s, [](AppContext &context, QWidget *parent, int) -> QWidget * {
        return new frmPhoneUpdate(context, qobject_cast<frmPhoneList *>(parent));
    });
}
