#include "KeyboardFixture.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>

#include <map>

using namespace Qt::StringLiterals;

namespace {
struct Entry {
    QKeySequence key;
    QString caption;
};

// "scope: caption | caption" for every letter that more than one entry of a
// scope uses, sorted.
QStringList clashes(const QString &scope, const QList<Entry> &entries)
{
    std::map<QString, QStringList> byKey;
    for (const Entry &e : entries)
        byKey[e.key.toString()] << e.caption;
    QStringList out;
    for (auto &[key, captions] : byKey)
        if (captions.size() > 1) {
            captions.sort();
            out << scope + u": "_s + captions.join(u" | "_s);
        }
    return out;
}

QList<Entry> menuEntries(const QList<QAction *> &actions)
{
    QList<Entry> out;
    for (QAction *a : actions)
        if (a->isVisible() && !a->isSeparator())
            if (const QKeySequence key = QKeySequence::mnemonic(a->text()); !key.isEmpty())
                out.append({key, a->text()});
    return out;
}

QList<Entry> windowEntries(const QWidget *window)
{
    QList<Entry> out;
    for (const Mnemonic &m : Mnemonics::of(window))
        out.append({m.key, m.caption});
    return out;
}

// Clashes of two captions the tool must show as they are: the file menu's
// "&Close" and "&Communications Setup" (pressing C in the open menu moves
// between them), and child windows whose letters the menu bar uses too
// (Alt+letter there goes to the child window's control first).
const QStringList kKnown{
    u"menu mnuFile: &Close | &Communications Setup"_s,
    u"frmSched over the menu bar: &Delete | &Date/Time"_s,
    u"frmClid over the menu bar: &Delete Station Entry | &Date/Time"_s,
    u"frmPage over the menu bar: &Page Groups | Custom &Page Groups"_s,
};
} // namespace

class MnemonicsInEveryState : public KeyboardFixture {
protected:
    QList<Entry> menuBar() const { return menuEntries(menu->menuBar()->actions()); }

    // Every submenu's clashes, the window list of the Window menu filled in.
    QStringList menuClashes() const
    {
        QStringList out = clashes(u"menu bar"_s, menuBar());
        QList<QMenu *> menus;
        for (QAction *a : menu->menuBar()->actions())
            if (a->menu())
                menus << a->menu();
        while (!menus.isEmpty()) {
            QMenu *m = menus.takeFirst();
            emit m->aboutToShow();
            out << clashes(u"menu "_s + m->objectName(), menuEntries(m->actions()));
            for (QAction *a : m->actions())
                if (a->menu())
                    menus << a->menu();
        }
        return out;
    }
};

TEST_F(MnemonicsInEveryState, NoLetterIsTakenTwiceByOurCaptions)
{
    QStringList found = menuClashes(); // the main window alone
    for (const EditorEntry *entry : catalogue()) {
        QWidget *child = openChild(*entry);
        ASSERT_TRUE(child) << entry->window.toStdString();
        forEachPage(child, [&](const QString &page) {
            const QString scope = entry->window + (page.isEmpty() ? QString() : u" "_s + page);
            const QList<Entry> own = windowEntries(child);
            found << clashes(scope, own);
            // Alt+letter reaches the child window's controls and the menu bar's items.
            for (const Entry &e : own)
                for (const Entry &bar : menuBar())
                    if (e.key == bar.key)
                        found << entry->window + u" over the menu bar: "_s + e.caption + u" | "_s + bar.caption;
        });
    }
    found << menuClashes(); // every window open: the Window menu lists them all
    found.removeDuplicates();
    QStringList unexpected;
    for (const QString &c : found)
        if (!kKnown.contains(c))
            unexpected << c;
    EXPECT_TRUE(unexpected.isEmpty()) << unexpected.join(u'\n').toStdString();
}
