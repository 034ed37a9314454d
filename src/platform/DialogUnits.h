#pragma once

#include <QRect>
#include <QSize>

// Converts the dialog units in which Quillet's forms and dialogs are laid
// out into pixels. The base units are those of the 8-point dialog font the
// layouts were made for: 4 horizontal units are 6 pixels, 8 vertical units
// are 13 pixels.
namespace DialogUnits {
inline constexpr double PixelsPerX = 1.5;
inline constexpr double PixelsPerY = 1.625;

int toPixelsX(int units);
int toPixelsY(int units);
QRect toPixels(int x, int y, int width, int height);
QSize toPixels(QSize units);
}
