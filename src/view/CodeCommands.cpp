#include "CodeCommands.h"

#include "EditedCodeList.h"
#include "TextCodec.h"
#include "UserInteraction.h"

#include <QMenu>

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

void CodeCommands::showCodeMenu(std::size_t index, const QPoint &globalPosition, bool withKeys)
{
    const bool exists = index < m_codes.count();
    auto *menu = new QMenu(m_dialogOwner);
    menu->setObjectName(QStringLiteral("codeMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const auto add = [&](const char *text, const char *keys, const char *name, bool enabled, auto command) {
        QAction *action = menu->addAction(withKeys ? QStringLiteral("%1\t%2").arg(QLatin1String(text), QLatin1String(keys))
                                                   : QLatin1String(text));
        action->setObjectName(QLatin1String(name));
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, this, command);
    };
    add("Delete Code", "Del", "deleteCode", exists, [this, index] { deleteCode(index); });
    add("Move Up", "Alt+Up", "moveUp", exists && index > 0, [this, index] { moveCode(index, -1); });
    add("Move Down", "Alt+Down", "moveDown", exists && index + 1 < m_codes.count(),
        [this, index] { moveCode(index, 1); });
    add("Move to Top", "Alt+Home", "moveToTop", exists && index > 0, [this, index] { moveCodeToEnd(index, true); });
    add("Move to Bottom", "Alt+End", "moveToBottom", exists && index + 1 < m_codes.count(),
        [this, index] { moveCodeToEnd(index, false); });
    menu->popup(globalPosition);
}

void CodeCommands::showRootMenu(const QPoint &globalPosition)
{
    auto *menu = new QMenu(m_dialogOwner);
    menu->setObjectName(QStringLiteral("rootMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction *sort = menu->addAction(QStringLiteral("Sort Codes"));
    sort->setObjectName(QStringLiteral("sortCodes"));
    connect(sort, &QAction::triggered, this, &CodeCommands::sortCodes);
    menu->popup(globalPosition);
}
