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
    // The header data of both tables: `titles` above the two columns, row
    // numbers from 1, all in the table font.
    QVariant header(int section, Qt::Orientation orientation, int role, const QString (&titles)[2]) const;
    // The corner's title, where the header row and the number column meet.
    static QString cornerTitle();

private:
    QFont m_font;
};
