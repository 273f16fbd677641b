/*
 * Registers the two phone-list windows under the "phone-list" group, with factories that build
 * them from the context, parent and argument.
 */
#include "modemui/phonelist/PhoneListWindows.h"

#include "modemui/phonelist/frmPhoneList.h"
#include "modemui/phonelist/frmPhoneUpdate.h"
#include "ui/WindowRegistry.h"

using namespace Qt::StringLiterals;

void registerPhoneListWindows(WindowRegistry &registry)
{
    registry.add(
        u"frmPhoneList"_s,
        [](AppContext &context, QWidget *parent, int arg) -> QWidget * {
            return new frmPhoneList(context, arg == 1 ? PhoneListMode::Commands : PhoneListMode::Dialling, parent);
        },
        u"phone-list"_s);
    registry.add(
        u"frmPhoneUpdate"_s,
        [](AppContext &context, QWidget *parent, int) -> QWidget * {
            // Under a list window the editor comes from the list, with its titles and its store;
            // under any other parent it is a bare frmPhoneUpdate.
            if (auto *list = qobject_cast<frmPhoneList *>(parent))
                return list->makeEntryEditor({});
            return new frmPhoneUpdate(context, parent);
        },
        u"phone-list"_s);
}
