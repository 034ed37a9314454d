#pragma once

#include <QIcon>

// Quillet's application icon (32 x 32), shown by the main window and the
// about box.
QIcon applicationIcon();
