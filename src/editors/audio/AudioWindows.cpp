/*
 * Registers the audio connections editor with the window registry. The entry gives its menu item,
 * its places in the menu, switchboard and open-all orders, and its help page. Its factory builds
 * an frmBgm and ignores the int argument.
 */
#include "editors/audio/AudioWindows.h"

#include "core/AppState.h"
#include "editors/audio/frmBgm.h"
#include "ui/WindowRegistry.h"

using namespace Qt::StringLiterals;

void registerAudioWindows(WindowRegistry &registry)
{
    registry.addEditor({
        .window = u"frmBgm"_s,
        .menu = {u"mnuBGM"_s, u"A&udio Connections"_s, {}, {}},
        .menuOrder = 70,
        .switchBoardOrder = 40,
        .openAllOrder = 50,
        .switchBoardEntry = u"Audio Connections"_s,
        .helpPage = u"audio-connections"_s,
        .factory = [](AppContext &context, QWidget *parent, int) -> QWidget * { return new frmBgm(context, parent); },
    });
}
