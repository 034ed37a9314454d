#pragma once

// The types that the table control, its parts and its owner share.

// A cell as the owner counts it: fixed row and column included.
struct GridCellId
{
    int row = -1;
    int column = -1;
    bool isValid() const { return row >= 0 && column >= 0; }
    friend bool operator==(const GridCellId &, const GridCellId &) = default;
};

// Cell state bits.
namespace GridCellState {
inline constexpr unsigned ReadOnly = 0x1;
}
