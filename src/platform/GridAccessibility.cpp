/*
 * Registers a factory with Qt that chooses the accessible interface of a grid widget by class
 * name. A null answer leaves the object to Qt's own interfaces.
 */
#include "GridAccessibility.h"

#include "CGridCtrl.h"
#include "GridControlAccessible.h"
#include "GridTableAccessible.h"
#include "GridTableView.h"

#include <QAccessible>

namespace {

bool is(const QString &className, const QMetaObject &type)
{
    return className == QLatin1String(type.className());
}

QAccessibleInterface *gridInterface(const QString &className, QObject *object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    // Qt asks again with each base class name while the answer is null, so an exact match also
    // serves subclasses.
    if (is(className, CGridCtrl::staticMetaObject))
        return new GridControlAccessible(widget);
    if (is(className, GridTableView::staticMetaObject))
        return new GridTableAccessible(static_cast<GridTableView *>(widget));
    // Widgets inside the table's viewport (the cell editor) find their table
    // through the viewport, which Qt otherwise gives its own table interface.
    if (className == QLatin1String("QWidget") && widget->objectName() == QLatin1String("qt_scrollarea_viewport"))
        if (auto *table = qobject_cast<GridTableView *>(widget->parentWidget()))
            return new GridTableAccessible(table);
    return nullptr;
}

}

void GridAccessibility::install()
{
    // The initialiser of a local static runs once, on the first call, so later controls do not
    // register the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(gridInterface);
        return true;
    }();
    (void)installed;
}
