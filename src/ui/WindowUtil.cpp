#include "ui/WindowUtil.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>

#include <QGuiApplication>
#include <QScreen>
#include <QSize>
#include <QTreeWidget>
#include <QWidget>

void resizeWithinScreen(QWidget *window, const QSize &size)
{
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    window->resize(screen ? size.boundedTo(screen->availableGeometry().size() * 9 / 10) : size);
}

void CenterScreen(QWidget *window)
{
    if (!window)
        return;
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    const QSize size = window->frameGeometry().size();
    const int left = std::max(0, (area.width() - size.width()) / 2);
    const int top = std::max(0, (area.height() - size.height()) / 2);
    window->move(area.left() + left, area.top() + top);
}

namespace {
// A push button that is pressed by Enter while it has the focus, in any
// window, without being a default button: QPushButton answers Enter only as
// an "auto default" button, and a dialog makes its first such button the
// default one, which Enter in a text box would then press.
class CommandButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent *e) override
    {
        const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
        if (enter && (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && !e->isAutoRepeat()) {
            click();
            return;
        }
        QPushButton::keyPressEvent(e);
    }
};
} // namespace

QPushButton *commandButton(const QString &caption, const QString &name, QWidget *parent)
{
    auto *b = new CommandButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

QTreeWidget *listView(const QString &name, const QString &accessibleName, const QStringList &headers,
                      QAbstractItemView::SelectionMode selection, QWidget *parent)
{
    auto *list = new QTreeWidget(parent);
    list->setObjectName(name);
    list->setAccessibleName(accessibleName);
    list->setColumnCount(int(headers.size()));
    list->setHeaderLabels(headers);
    list->setRootIsDecorated(false);
    list->setSelectionMode(selection);
    list->header()->setSectionsMovable(false);
    return list;
}
