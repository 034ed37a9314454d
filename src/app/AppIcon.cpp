#include "AppIcon.h"

#include <QString>

// The resource file lives in a static library; register it explicitly so the
// linker cannot drop it.
static void registerAppResources()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(app);
        return true;
    }();
    (void)registered;
}

QIcon applicationIcon()
{
    registerAppResources();
    return QIcon(QStringLiteral(":/quillet.xpm"));
}
