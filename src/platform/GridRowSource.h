#pragma once

// Rows that the table control does not store: their cells are read from a
// source, the owner's data, until something writes to one of them. A table of
// a hundred thousand rows then costs no more than the rows on screen.
//
// PUBLIC CONTRACT, see CGridCtrl.h.

#include <string>

class CGridCell;

class GridRowSource
{
public:
    virtual ~GridRowSource() = default;

    // The text of a cell of a sourced row.
    virtual std::string cellText(int row, int column) const = 0;
    // Everything else of the cells of a sourced row in `column`: type,
    // colours, font and state. Its text is not used.
    virtual const CGridCell &cellFormat(int column) const = 0;
};
