#pragma once

// The invariants about the bytes of texts, checked after every action:
//   8  every text of the list is one its file carries back byte for byte
//      (CodeRules::fileFault), and one that its encoding shows and takes
//      back as the same bytes, so that no edit of other characters of it,
//      nor any step, changes the bytes the user did not touch;
//   9  a typed or pasted text that reaches a cell is stored as the very
//      characters the editor held, in the list's encoding.

#include "Violation.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <map>
#include <utility>
#include <vector>

class CGridCtrl;
class EditedCodeList;
class QLineEdit;

class TextInvariants : public QObject
{
public:
    TextInvariants(CGridCtrl &grid, const EditedCodeList &codes);

    // Follows the cell editor open now, if any (call before and after each
    // action).
    void watchEditor();
    void endAction(std::vector<Violation> &out);

private:
    void cellEdited(int row, int column);

    CGridCtrl &m_grid;
    const EditedCodeList &m_codes;
    QPointer<QLineEdit> m_editor;
    // The text in the open editor of a cell, as it changes.
    std::map<std::pair<int, int>, QString> m_editorText;
    std::vector<Violation> m_found;
};
