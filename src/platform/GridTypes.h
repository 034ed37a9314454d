#pragma once

// A cell as the table control's owner counts it: row 0 is the header row and
// column 0 the number column, so the model's cell (r, c) is (r + 1, c + 1).
struct GridCellId
{
    int row = -1;
    int column = -1;
    bool isValid() const { return row >= 0 && column >= 0; }
    friend bool operator==(const GridCellId &, const GridCellId &) = default;
};
