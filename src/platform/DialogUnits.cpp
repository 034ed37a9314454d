/*
 * Turns dialog units into whole pixels by rounding to the nearest, halves away from zero: 3
 * horizontal units are 4.5 pixels and become 5.
 */
#include "DialogUnits.h"

#include <cmath>

namespace DialogUnits {

int toPixelsX(int units)
{
    return static_cast<int>(std::lround(units * PixelsPerX));
}

int toPixelsY(int units)
{
    return static_cast<int>(std::lround(units * PixelsPerY));
}

QRect toPixels(int x, int y, int width, int height)
{
    // With x 1 and width 1, left is 2 and the far edge 3, so the rectangle is 1 pixel wide;
    // converting the width alone would give 2.
    const int left = toPixelsX(x);
    const int top = toPixelsY(y);
    // Convert the far edges too, so that adjacent controls stay adjacent.
    return QRect(QPoint(left, top), QPoint(toPixelsX(x + width) - 1, toPixelsY(y + height) - 1));
}

QSize toPixels(QSize units)
{
    return QSize(toPixelsX(units.width()), toPixelsY(units.height()));
}

}
