/*
 * Compares the text a cell's editor held with what the cell stores, and checks that the list's
 * texts survive their encoding. The editor's text is kept per row and column, updated while the
 * user types, and dropped on a store, on a refusal, or when an action ends with no editor open.
 * Mismatches collect until the end of the action, which adds the list's own faults and hands all
 * of them over.
 */
#include "TextInvariants.h"

#include "CGridCtrl.h"
#include "CodeRules.h"
#include "EditedCodeList.h"
#include "TextCodec.h"

#include <QLineEdit>

namespace {

std::string shown(const QString &text)
{
    return text.toStdString();
}

} // namespace

TextInvariants::TextInvariants(CGridCtrl &grid, const EditedCodeList &codes) : m_grid(grid), m_codes(codes)
{
    connect(&m_grid, &CGridCtrl::cellEdited, this, &TextInvariants::cellEdited);
    connect(&m_grid, &CGridCtrl::textRefused, this,
            [this](int row, int column, const QString &, const QString &) { m_editorText.erase({row, column}); });
}

void TextInvariants::watchEditor()
{
    auto *editor = qobject_cast<QLineEdit *>(m_grid.editor());
    // The guarded pointer turns null when its editor is destroyed, so a new editor is picked up,
    // while one already followed is not connected twice.
    if (!editor || editor == m_editor)
        return;
    m_editor = editor;
    const GridCellId cell = m_grid.currentCell();
    const std::pair<int, int> key{cell.row, cell.column};
    // The signal reports later changes only, so the text already present is taken here. The key is
    // captured by value and stays with this cell when the current cell moves.
    m_editorText[key] = editor->text();
    connect(editor, &QLineEdit::textChanged, this, [this, key](const QString &text) { m_editorText[key] = text; });
}

void TextInvariants::cellEdited(int row, int column)
{
    const auto typed = m_editorText.find({row, column});
    if (typed == m_editorText.end())
        return;
    const QString editorText = typed->second;
    m_editorText.erase(typed);
    const std::string bytes = m_grid.cellText(row, column);
    if (bytes.empty())
        return;  // Delete, or an emptied editor
    const QString stored = TextCodec::toScreen(bytes, m_codes.encoding());
    if (stored != editorText)
        m_found.push_back({9, "cell " + std::to_string(row) + "," + std::to_string(column) + " stored \""
                                  + shown(stored) + "\" for the typed \"" + shown(editorText) + "\" ("
                                  + m_codes.encoding().name() + ")"});
}

void TextInvariants::endAction(std::vector<Violation> &out)
{
    // An edit closed without storing (Esc, a rebuild) leaves nothing to check.
    if (!m_grid.isEditing())
        m_editorText.clear();
    // Runs after the clearing, so an editor opened by this action is followed from its present
    // text.
    watchEditor();
    const CodeList &list = m_codes.list();
    if (const auto fault = CodeRules::firstFileFault(list))
        m_found.push_back({8, "the list holds a text its file cannot carry: " + CodeRules::faultMessage(fault->fault)});
    const ListEncoding &encoding = m_codes.encoding();
    const auto check = [&](const std::string &bytes, const char *what) {
        const ListEncoding::Encoded back = encoding.encode(encoding.decode(bytes));
        if (back.refused || back.bytes != bytes)
            m_found.push_back({8, std::string(what) + " \"" + bytes + "\" does not come back as its bytes in "
                                      + encoding.name()});
    };
    check(list.name, "the name");
    for (const CodeData &record : list.records()) {
        check(record.Code, "the code");
        for (int k = 1; k <= CodeData::AttributeCount; ++k)
            check(record.defaultValue(k), "a default value");
    }
    out.insert(out.end(), m_found.begin(), m_found.end());
    m_found.clear();
}
