#pragma once

#include "CGridCell.h"

// A cell whose editor takes digits 0 to 9 only. No range, no check when the
// edit ends, drawn like any cell.
class CGridCellNumeric : public CGridCell
{
public:
    QLineEdit *createEditor(QWidget *parent) const override;
};
