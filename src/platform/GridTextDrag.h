#pragma once

// The data that a dragged cell text carries: its exact bytes for the table
// control, and its screen text for anything else.

#include "TextCodec.h"

#include <string>

class QMimeData;

namespace GridTextDrag {
QMimeData *mimeDataFor(const std::string &bytes);
bool carriesText(const QMimeData *data);
// The bytes of a cell dragged from a table control, or the plain text of a
// drag from elsewhere in the list's encoding (which may refuse it).
TextCodec::Encoded bytesOf(const QMimeData *data);
}
