/*
 * Presents one record's default values as editable rows beside fixed attribute names. Edits
 * collect in m_typed, one optional slot per row, and value lets a filled slot hide the record's
 * own value until commitRow stores it through EditedCodeList. Showing a record discards those
 * slots, while following a record to a new position keeps them.
 */
#include "AttributeTableModel.h"

#include "CodeRules.h"
#include "TableLook.h"

AttributeTableModel::AttributeTableModel(EditedCodeList &codes, const TableLook &look, QObject *parent)
    : GridTableModel(parent)
    , m_codes(codes)
    , m_look(look)
{
    // Values changed in place; where a record goes when codes are added,
    // removed, moved or sorted is for the table to say (followRecord).
    connect(&codes, &EditedCodeList::changed, this, [this](const CodeListChange &change) {
        // Without a shown record there are no rows, and the last row's index would be invalid.
        if (change.kind == CodeListChange::Kind::Update && m_record != NotFound && change.changes(m_record))
            emit dataChanged(index(0, ValueColumn), index(rowCount() - 1, ValueColumn));
    });
}

void AttributeTableModel::showRecord(std::size_t record)
{
    beginResetModel();
    m_record = record < m_codes.count() ? record : NotFound;
    m_typed.fill(std::nullopt);
    endResetModel();
}

void AttributeTableModel::followRecord(std::size_t record)
{
    // Another copy of the code may hold its values now, at the same place.
    if (record >= m_codes.count()) {
        showRecord(NotFound);
        return;
    }
    // No model reset here: the rows stay the same and typed values must survive, so only the value
    // column is announced as changed.
    m_record = record;
    emit dataChanged(index(0, ValueColumn), index(rowCount() - 1, ValueColumn));
}

std::string AttributeTableModel::value(int row) const
{
    if (row < 0 || row >= rowCount())
        return {};
    if (const auto &typed = m_typed[std::size_t(row)])
        return *typed;
    // Rows count from 0 but attributes from 1, so row 0 reads default value 1. The record is
    // checked again because the list may have become shorter.
    return m_record < m_codes.count() ? m_codes.recordAt(m_record).defaultValue(row + 1) : std::string();
}

std::optional<TextRefusal> AttributeTableModel::commitRow(int row)
{
    if (row < 0 || row >= rowCount())
        return std::nullopt;
    // On refusal the typed value stays in its slot, so the row goes on showing what the user
    // entered.
    if (auto refused = m_codes.setDefault(m_record, row + 1, value(row)))
        return refused;
    m_typed[std::size_t(row)].reset();
    return std::nullopt;
}

int AttributeTableModel::rowCount(const QModelIndex &parent) const
{
    // Zero rows without a record also makes value and commitRow turn away every row number.
    return parent.isValid() || m_record == NotFound ? 0 : CodeRules::AttributeCount;
}

int AttributeTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant AttributeTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    static const QString titles[2] = {QStringLiteral("Attribute Name"), QStringLiteral("Default Value")};
    return m_look.header(section, orientation, role, titles);
}

Qt::ItemFlags AttributeTableModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
    // The attribute names are fixed.
    if (index.column() == NameColumn)
        return flags;
    return flags | Qt::ItemIsEditable | Qt::ItemIsDropEnabled;
}

QString AttributeTableModel::cornerTitle() const
{
    return TableLook::cornerTitle();
}

std::string AttributeTableModel::cellBytes(const QModelIndex &index) const
{
    if (!index.isValid())
        return {};
    return index.column() == NameColumn ? CodeRules::attributeLabel(index.row() + 1) : value(index.row());
}

bool AttributeTableModel::setCellBytes(const QModelIndex &index, const std::string &bytes)
{
    // An unchanged value fills no slot and returns false; the comparison is with what the row
    // shows, typed text included.
    if (!index.isValid() || index.column() != ValueColumn || value(index.row()) == bytes)
        return false;
    m_typed[std::size_t(index.row())] = bytes;
    emit dataChanged(index, index);
    return true;
}

QVariant AttributeTableModel::cellData(const QModelIndex &, int role) const
{
    return m_look.cell(role);
}
