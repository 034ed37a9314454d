#pragma once

// How the editor's two tables look: every cell and header in the table font,
// text cells white with black text. Both table models serve it as roles.

#include <QFont>
#include <QVariant>

class TableLook
{
public:
    // Arial whose lines are 15 pixels high; made when the editor is first
    // shown (the font needs the application's font database).
    void makeFont();
    const QFont &font() const { return m_font; }

    // A text cell's font, background and text colour roles.
    QVariant cell(int role) const;
    // A header's (the header row, the number column, the corner) font role.
    QVariant header(int role) const;

private:
    QFont m_font;
};
