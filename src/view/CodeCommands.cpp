/*
 * Carries out the edits that act on the list as a whole, on the EditedCodeList it was given by
 * reference. A command that takes an index tests it first; then the end-of-edit callback runs,
 * which may refuse and so end the command. Deleting and sorting ask their question after that, so
 * the question shows the list as the step left it, and a single call on the list then makes the
 * change.
 */
#include "CodeCommands.h"

#include "EditedCodeList.h"
#include "TextCodec.h"
#include "UserInteraction.h"

#include <QWidget>

#include <algorithm>
#include <utility>

CodeCommands::CodeCommands(EditedCodeList &codes, UserInteraction &ui, QWidget *dialogOwner,
                           std::function<bool()> endEditStep, QObject *parent)
    : QObject(parent)
    , m_codes(codes)
    , m_ui(ui)
    , m_dialogOwner(dialogOwner)
    , m_endEditStep(std::move(endEditStep))
{
}

void CodeCommands::deleteCode(std::size_t index)
{
    // The index is tested again after the step, since the step can run code that edits the list.
    if (index >= m_codes.count() || !m_endEditStep() || index >= m_codes.count())
        return;
    const CodeList &list = m_codes.list();
    const std::string &code = list.recordAt(index).Code;
    const QString shown = TextCodec::toDisplay(code);
    const auto copies = std::count_if(list.records().begin(), list.records().end(),
                                      [&code](const CodeData &record) { return record.Code == code; });
    // A repeated code: the question says which of its copies goes.
    const QString question = copies > 1 ? QStringLiteral("Delete code %1 (No. %2)?").arg(shown).arg(index + 1)
                                        : QStringLiteral("Delete code %1?").arg(shown);
    if (!m_ui.askYesNo(m_dialogOwner->window(), question))
        return;
    m_codes.removeCode(index);
}

void CodeCommands::moveCode(std::size_t index, int step)
{
    const std::size_t count = m_codes.count();
    // The ends of the list are tested before the step: with 3 codes, index 0 cannot go up and
    // index 2 cannot go down, and then no open edit is ended.
    if (index >= count || (step < 0 && index == 0) || (step > 0 && index + 1 >= count))
        return;
    if (!m_endEditStep())
        return;
    m_codes.moveCode(index, step < 0 ? index - 1 : index + 1);
}

void CodeCommands::moveCodeToEnd(std::size_t index, bool toTop)
{
    const std::size_t count = m_codes.count();
    const std::size_t end = toTop ? 0 : count - 1;
    // For an empty list count - 1 wraps round, but index >= count returns before that value is
    // used.
    if (index >= count || index == end || !m_endEditStep())
        return;
    m_codes.moveCode(index, end);
}

void CodeCommands::sortCodes()
{
    if (!m_endEditStep())
        return;
    const QString question = QStringLiteral("Sort the codes of %1 by code?").arg(TextCodec::toDisplay(m_codes.list().name));
    if (!m_ui.askYesNo(m_dialogOwner->window(), question))
        return;
    m_codes.sortByCode();
}
