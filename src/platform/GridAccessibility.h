#pragma once

// Tells Qt which accessible interfaces to use for the parts of the table
// control (GridControlAccessible, GridTableAccessible). Called by every table
// control; the first call installs them.
namespace GridAccessibility {
void install();
}
