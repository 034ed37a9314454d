#include "GridControlAccessible.h"

#include "CGridCtrl.h"

namespace {

QAccessibleInterface *controlInterface(const QString &className, QObject *object)
{
    if (className == QLatin1String(CGridCtrl::staticMetaObject.className()) && object && object->isWidgetType())
        return new GridControlAccessible(static_cast<QWidget *>(object));
    return nullptr;
}

}

GridControlAccessible::GridControlAccessible(QWidget *control) : QAccessibleWidget(control, QAccessible::Grouping) {}

QAccessible::State GridControlAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.focused = false;
    return state;
}

void GridControlAccessible::install()
{
    static const bool installed = [] {
        QAccessible::installFactory(controlInterface);
        return true;
    }();
    (void)installed;
}
