#pragma once

// One cell of the table control: its bytes, colours, font, state, and the
// editor it opens. Subclasses change only the editor.
//
// PUBLIC CONTRACT, see CGridCtrl.h.

#include <QColor>
#include <QFont>

#include <memory>
#include <optional>
#include <string>

class QLineEdit;
class QWidget;

class CGridCell
{
public:
    virtual ~CGridCell() = default;

    std::string text;                 // bytes, as given or as typed
    std::optional<QColor> background; // none: the table's default background
    std::optional<QColor> foreground;
    std::optional<QFont> font;
    unsigned state = 0;

    // The in-place editor for this cell.
    virtual QLineEdit *createEditor(QWidget *parent) const;
    // A copy of this cell, of the same type.
    virtual std::unique_ptr<CGridCell> clone() const { return std::make_unique<CGridCell>(*this); }
};
