#pragma once

// The attribute table as a model over one record of the code list: eight
// rows, "Info 1" to "Info 8" (read-only) with the record's default values.
// A value the user gives a cell waits in the model until the end-of-edit
// step commits its row (commitRow) through EditedCodeList; until then the
// row shows it.

#include "EditedCodeList.h"
#include "GridTableModel.h"
#include "NotFound.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>

class TableLook;

class AttributeTableModel : public GridTableModel
{
    Q_OBJECT

public:
    enum Column { NameColumn = 0, ValueColumn = 1, ColumnCount = 2 };

    AttributeTableModel(EditedCodeList &codes, const TableLook &look, QObject *parent = nullptr);

    // The values of record `record`, nothing typed.
    void showRecord(std::size_t record);
    // The record whose values are shown is at `record` now (typed values
    // stay).
    void followRecord(std::size_t record);
    std::size_t record() const { return m_record; }

    // The row's value into the record's default value of its attribute.
    std::optional<TextRefusal> commitRow(int row);

    // --- GridTableModel --------------------------------------------------------
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QString cornerTitle() const override;
    std::string cellBytes(const QModelIndex &index) const override;
    bool setCellBytes(const QModelIndex &index, const std::string &bytes) override;

protected:
    QVariant cellData(const QModelIndex &index, int role) const override;

private:
    std::string value(int row) const;

    EditedCodeList &m_codes;
    const TableLook &m_look;
    std::size_t m_record = NotFound;
    std::array<std::optional<std::string>, CodeRules::AttributeCount> m_typed;
};
