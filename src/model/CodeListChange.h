#pragma once

#include "NotFound.h"

#include <cstddef>
#include <vector>

// What one change did to a code list's records: its kind, where the records
// it names were before and are after it, and every record whose values
// (code, shortcut, defaults) changed, counted after the change. A repeated
// code whose values pass to another copy names that copy too.
//
// Everything that keeps an index of a record (the tree, the table, the
// record shown, the recovery journal) follows a change through
// indexAfter(), and nothing else.
struct CodeListChange
{
    enum class Kind {
        None,     // nothing changed
        Insert,   // a record came in at `to`
        Update,   // values of the records in `changed` changed, in place
        Remove,   // the record at `from` left the list
        Move,     // the record at `from` went to `to`
        Sort,     // every record went to newIndex[its old index]
        Replace,  // the whole list was replaced: no index survives
    };

    Kind kind = Kind::None;
    std::size_t from = NotFound;
    std::size_t to = NotFound;
    // Sort: the new index of each old index.
    std::vector<std::size_t> newIndex;
    // Indexes after the change of the records whose values changed, in
    // ascending order, each once.
    std::vector<std::size_t> changed;

    static CodeListChange insertion(std::size_t at);
    static CodeListChange update(std::size_t at);
    static CodeListChange removal(std::size_t at);
    static CodeListChange move(std::size_t from, std::size_t to);
    static CodeListChange sort(std::vector<std::size_t> newIndex);
    static CodeListChange replacement();

    // Where the record at `index` before the change is after it; NotFound
    // for a record that left the list (and for every record when the whole
    // list was replaced).
    std::size_t indexAfter(std::size_t index) const;

    // Adds a record (an index after the change) to `changed`.
    void addChanged(std::size_t index);
    bool changes(std::size_t index) const;
};
