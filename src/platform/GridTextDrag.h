#pragma once

// The data that a dragged cell text carries: its exact bytes for the table
// control, and its screen text for anything else.

#include <string>

class QMimeData;

namespace GridTextDrag {
QMimeData *mimeDataFor(const std::string &bytes);
bool carriesText(const QMimeData *data);
// The bytes of a cell dragged from a table control, or the encoded plain text
// of a drag from elsewhere.
std::string bytesOf(const QMimeData *data);
}
