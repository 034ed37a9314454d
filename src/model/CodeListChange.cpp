/*
 * Describes one change of a list as a value: its kind, the indexes it went from and to, and the
 * records whose values changed. The factory functions fill only the fields their kind uses.
 * indexAfter then translates an index from before the change into one after it, while `changed`
 * holds indexes counted after the change.
 */
#include "CodeListChange.h"

#include <algorithm>
#include <utility>

CodeListChange CodeListChange::insertion(std::size_t at)
{
    CodeListChange change;
    change.kind = Kind::Insert;
    change.to = at;
    change.changed = {at};
    return change;
}

CodeListChange CodeListChange::update(std::size_t at)
{
    CodeListChange change;
    change.kind = Kind::Update;
    change.from = at;
    change.to = at;
    change.changed = {at};
    return change;
}

CodeListChange CodeListChange::removal(std::size_t at)
{
    CodeListChange change;
    change.kind = Kind::Remove;
    change.from = at;
    return change;
}

CodeListChange CodeListChange::move(std::size_t from, std::size_t to)
{
    CodeListChange change;
    change.kind = Kind::Move;
    change.from = from;
    change.to = to;
    return change;
}

CodeListChange CodeListChange::sort(std::vector<std::size_t> newIndex)
{
    CodeListChange change;
    change.kind = Kind::Sort;
    change.newIndex = std::move(newIndex);
    return change;
}

CodeListChange CodeListChange::replacement()
{
    CodeListChange change;
    change.kind = Kind::Replace;
    return change;
}

std::size_t CodeListChange::indexAfter(std::size_t index) const
{
    if (index == NotFound)
        return NotFound;
    switch (kind) {
    case Kind::None:
    case Kind::Update:
        return index;
    // Inserting at 2 leaves 1 in place and turns 2 into 3, as the new record takes that index.
    case Kind::Insert:
        return index < to ? index : index + 1;
    case Kind::Remove:
        // Removing 2 turns 5 into 4; index 2 itself has no successor.
        return index < from ? index : index == from ? NotFound : index - 1;
    case Kind::Move:
        if (index == from)
            return to;
        // Moving 1 to 4 turns 3 into 2, and moving 4 to 1 turns 2 into 3; indexes outside the span
        // keep their value.
        if (from < to && index > from && index <= to)
            return index - 1;
        if (to < from && index >= to && index < from)
            return index + 1;
        return index;
    case Kind::Sort:
        return index < newIndex.size() ? newIndex[index] : index;
    case Kind::Replace:
        return NotFound;
    }
    return index;
}

void CodeListChange::addChanged(std::size_t index)
{
    // Inserting at the lower bound keeps `changed` ascending and free of duplicates, which the
    // binary search in changes() relies on.
    const auto at = std::lower_bound(changed.begin(), changed.end(), index);
    if (at == changed.end() || *at != index)
        changed.insert(at, index);
}

bool CodeListChange::changes(std::size_t index) const
{
    return std::binary_search(changed.begin(), changed.end(), index);
}
