#include "TreeImages.h"

#include <QBitmap>
#include <QPixmap>

// The bitmap is compiled into this static library; make sure the linker
// keeps it and it is registered before first use.
static void registerViewResources()
{
    Q_INIT_RESOURCE(view);
}

namespace TreeImages {

Set load()
{
    registerViewResources();
    QPixmap strip(QStringLiteral(":/view/tree-images.xpm"));
    strip.setMask(strip.createMaskFromColor(Qt::white));

    constexpr int side = 16;
    Set images;
    for (int i = 0; i < int(images.size()); ++i) {
        const QPixmap image = strip.copy(i * side, 0, side, side);
        for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Active, QIcon::Selected})
            images[i].addPixmap(image, mode);
    }
    return images;
}

}
