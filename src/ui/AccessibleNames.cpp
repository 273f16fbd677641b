#include "ui/AccessibleNames.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTabBar>
#include <QTextEdit>
#include <QWidget>

namespace {
constexpr const char *kWindowRole = "linnetAnnouncedAsWindow";

QAccessibleInterface *windowFactory(const QString &className, QObject *object)
{
    if (!object || !object->isWidgetType() || !object->property(kWindowRole).toBool())
        return nullptr;
    // Only for the window's own class: its base classes have interfaces of their own.
    if (className != QLatin1String(object->metaObject()->className()))
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Window);
}
} // namespace

namespace AccessibleNames {
void numbered(const QList<QWidget *> &controls, const QString &pattern, int first)
{
    for (qsizetype i = 0; i < controls.size(); ++i)
        if (controls[i])
            controls[i]->setAccessibleName(pattern.arg(first + i));
}

void announceAsWindow(QWidget *window)
{
    static const bool installed = [] {
        QAccessible::installFactory(windowFactory);
        return true;
    }();
    Q_UNUSED(installed);
    window->setProperty(kWindowRole, true);
}

QString announced(QWidget *widget)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(widget);
    if (!iface)
        return {};
    // A value is not a name: a drop-down list on this desktop gives what it
    // shows as its name, whatever name the code set, and a screen reader then
    // names it by the label that labels it (a label whose buddy it is, or the
    // titled frame it stands in).
    const QString name = iface->text(QAccessible::Name).trimmed();
    const bool nameIsValue =
        iface->role() == QAccessible::ComboBox && name == iface->text(QAccessible::Value).trimmed();
    if (!name.isEmpty() && !nameIsValue)
        return name;
    for (const auto &[label, relation] : iface->relations(QAccessible::Label))
        if (label)
            return label->text(QAccessible::Name).trimmed();
    return {};
}

bool isInteractive(const QWidget *widget)
{
    if (qobject_cast<const QHeaderView *>(widget))
        return false; // part of the table it heads
    if (qobject_cast<const QScrollBar *>(widget) && widget->parentWidget() &&
        qobject_cast<const QAbstractScrollArea *>(widget->parentWidget()->parentWidget()))
        return false; // part of the list or text it scrolls
    if (widget->parentWidget() && qobject_cast<const QTabBar *>(widget->parentWidget()))
        return false; // the tab bar's scroll arrows
    if (auto *edit = qobject_cast<const QLineEdit *>(widget);
        edit && edit->parentWidget() &&
        (qobject_cast<const QComboBox *>(edit->parentWidget()) ||
         qobject_cast<const QAbstractSpinBox *>(edit->parentWidget())))
        return false; // the text part of a drop-down or spin box: the box is named
    return qobject_cast<const QAbstractButton *>(widget) || qobject_cast<const QLineEdit *>(widget) ||
           qobject_cast<const QComboBox *>(widget) || qobject_cast<const QAbstractSpinBox *>(widget) ||
           qobject_cast<const QAbstractItemView *>(widget) || qobject_cast<const QAbstractSlider *>(widget) ||
           qobject_cast<const QTabBar *>(widget) || qobject_cast<const QTextEdit *>(widget) ||
           qobject_cast<const QPlainTextEdit *>(widget);
}
} // namespace AccessibleNames
