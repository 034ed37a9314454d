#include "TableLook.h"

#include <QBrush>
#include <QColor>
#include <QFontMetrics>

#include <algorithm>

namespace {
// The table's text is Arial whose lines are 15 pixels high, letters and
// the room above and below them together.
constexpr int TableLineHeight = 15;
}

void TableLook::makeFont()
{
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    // Letters take a little less than their line: find the letter size
    // whose line is the wanted height.
    font.setPixelSize(TableLineHeight);
    const int line = QFontMetrics(font).height();
    if (line > 0)
        font.setPixelSize(std::max(1, (TableLineHeight * TableLineHeight + line / 2) / line));
    m_font = font;
}

QVariant TableLook::cell(int role) const
{
    switch (role) {
    case Qt::FontRole:
        return m_font;
    case Qt::BackgroundRole:
        return QBrush(QColor(255, 255, 255));
    case Qt::ForegroundRole:
        return QBrush(QColor(0, 0, 0));
    default:
        return {};
    }
}

QVariant TableLook::header(int section, Qt::Orientation orientation, int role, const QString (&titles)[2]) const
{
    switch (role) {
    case Qt::DisplayRole:
        if (orientation == Qt::Vertical)
            return QString::number(section + 1);
        return section >= 0 && section < 2 ? titles[section] : QVariant();
    case Qt::FontRole:
        return m_font;
    case Qt::TextAlignmentRole:
        return int(Qt::AlignCenter);
    default:
        return {};
    }
}

QString TableLook::cornerTitle()
{
    return QStringLiteral("No.");
}
