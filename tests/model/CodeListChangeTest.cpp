/*
 * Compares the change record returned by a code list call with what the call did to the list. The
 * first two tests number the records through their shortcuts, copy the list, change it and pass
 * both states to one shared check, once for chosen cases and once for random ones. The last test
 * builds change records without a list and checks only where they send old indexes.
 */
#include "CodeList.h"
#include "CodeListChange.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

// Each record carries its own identity in its shortcut, so that where every
// record went can be seen after a change.
CodeList taggedList(const std::vector<std::string> &codes)
{
    CodeList list;
    // The count is read before the append, so X, A, X get shortcuts "0", "1", "2". Default 1 then
    // becomes "vX", "vA" and empty.
    for (const std::string &code : codes)
        list.appendCode(code, std::to_string(list.count()));
    // Values on the first copy of each code, as reading leaves them.
    for (const std::string &code : codes)
        list.setDefault(code, 1, "v" + code);
    return list;
}

// Checks a change record against what the change did to the list: every
// record is where indexAfter says, the removed one is gone, and `changed`
// names exactly the records whose values differ from before.
void expectRecordMatches(const CodeList &before, const CodeList &after, const CodeListChange &change)
{
    std::vector<bool> reached(after.count(), false);
    for (std::size_t i = 0; i < before.count(); ++i) {
        const std::size_t j = change.indexAfter(i);
        if (j == NotFound) {
            // Only a removal may lose a record, and only the one at `from`. Even Kind::None has to
            // map each old index to a new one.
            EXPECT_TRUE(change.kind == CodeListChange::Kind::Remove && i == change.from) << i;
            continue;
        }
        // Must stop here on failure, since j indexes `reached` and `after` below. It ends this
        // helper only; the calling test goes on.
        ASSERT_LT(j, after.count()) << i;
        EXPECT_FALSE(reached[j]) << "two records go to " << j;
        reached[j] = true;
        EXPECT_EQ(after.recordAt(j).Shortcut, before.recordAt(i).Shortcut) << i << " -> " << j;
        const bool valuesDiffer = !(after.recordAt(j) == before.recordAt(i));
        EXPECT_EQ(change.changes(j), valuesDiffer) << "record " << i << " -> " << j;
    }
    // An inserted record has no old index leading to it, so only an insertion may leave a position
    // unreached.
    for (std::size_t j = 0; j < after.count(); ++j)
        EXPECT_TRUE(reached[j] || change.kind == CodeListChange::Kind::Insert) << j << " comes from nowhere";
    EXPECT_TRUE(std::is_sorted(change.changed.begin(), change.changed.end()));
}

TEST(CodeListChange, EveryChangeSaysWhereEachRecordWentAndWhoseValuesChanged)
{
    struct Case
    {
        const char *what;
        std::vector<std::string> codes;
        std::function<CodeListChange(CodeList &)> change;
        CodeListChange::Kind kind;
        std::vector<std::size_t> changed;
    };
    using Kind = CodeListChange::Kind;
    // `changed` holds indexes after the change. In X, A, X only record 0 has "vX"; moved to the
    // bottom, it loses that value at index 2 to the other X, now first at index 1, hence {1, 2}.
    // The update passes shortcut "1" again because the check follows records by shortcut.
    const std::vector<Case> cases{
        {"update", {"A", "B"}, [](CodeList &l) { return l.updateCode(1, "C", "1"); }, Kind::Update, {1}},
        {"remove, not repeated", {"A", "B", "C"}, [](CodeList &l) { return l.removeCode(1); }, Kind::Remove, {}},
        {"remove the first copy", {"X", "A", "X"}, [](CodeList &l) { return l.removeCode(0); }, Kind::Remove, {1}},
        {"remove the later copy", {"X", "A", "X"}, [](CodeList &l) { return l.removeCode(2); }, Kind::Remove, {}},
        {"move down one", {"A", "B", "C"}, [](CodeList &l) { return l.moveCode(0, 1); }, Kind::Move, {}},
        {"move up one", {"A", "B", "C"}, [](CodeList &l) { return l.moveCode(2, 1); }, Kind::Move, {}},
        {"move to the top", {"A", "B", "C", "D"}, [](CodeList &l) { return l.moveCode(3, 0); }, Kind::Move, {}},
        {"move to the bottom", {"A", "B", "C", "D"}, [](CodeList &l) { return l.moveCode(0, 3); }, Kind::Move, {}},
        {"the first copy to the bottom", {"X", "A", "X"}, [](CodeList &l) { return l.moveCode(0, 2); },
         Kind::Move, {1, 2}},
        {"the later copy to the top", {"X", "A", "X"}, [](CodeList &l) { return l.moveCode(2, 0); },
         Kind::Move, {0, 1}},
        {"two copies change places", {"X", "X"}, [](CodeList &l) { return l.moveCode(1, 0); }, Kind::Move, {0, 1}},
        {"another code past a copy", {"X", "A", "X"}, [](CodeList &l) { return l.moveCode(1, 0); }, Kind::Move, {}},
        {"sort", {"C", "A", "C", "B"}, [](CodeList &l) { return l.sortByCode(); }, Kind::Sort, {}},
        {"a move to its own place", {"A", "B"}, [](CodeList &l) { return l.moveCode(1, 1); }, Kind::None, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        CodeList list = taggedList(c.codes);
        const CodeList before = list;
        const CodeListChange change = c.change(list);
        EXPECT_EQ(change.kind, c.kind);
        EXPECT_EQ(change.changed, c.changed);
        expectRecordMatches(before, list, change);
    }
}

TEST(CodeListChange, RandomMovesAndRemovalsOfRepeatedCodesAreRecordedExactly)
{
    std::mt19937 random(24);
    for (int round = 0; round < 300; ++round) {
        std::vector<std::string> codes;
        // Two to eight codes from three letters: four or more must repeat one, and the list is
        // never empty, which the remainders by list.count() need.
        const int count = 2 + int(random() % 7);
        for (int i = 0; i < count; ++i)
            codes.push_back(std::string(1, char('A' + random() % 3)));
        CodeList list = taggedList(codes);
        const CodeList before = list;
        const std::size_t from = random() % list.count();
        const std::size_t to = random() % list.count();
        // 0 removes, 1 moves, 2 sorts. A removal ignores `to`, and a sort ignores both indexes.
        const int kind = int(random() % 3);
        SCOPED_TRACE(std::to_string(round) + ": " + std::to_string(kind) + " " + std::to_string(from) + " "
                     + std::to_string(to));
        const CodeListChange change = kind == 0 ? list.removeCode(from) : kind == 1 ? list.moveCode(from, to)
                                                                                    : list.sortByCode();
        expectRecordMatches(before, list, change);
    }
}

TEST(CodeListChange, AnIndexFollowsEachKindOfChange)
{
    using Kind = CodeListChange::Kind;
    struct Case
    {
        CodeListChange change;
        std::vector<std::size_t> after;  // of the old indexes 0..n-1
    };
    const std::size_t gone = NotFound;
    // Each case follows three old records. Moving 0 to 2 shifts the two records it passes one
    // place towards the top, hence {2, 0, 1}; inserting at 1 pushes old 1 and 2 to 2 and 3. The
    // sort takes its old-to-new map as given.
    const std::vector<Case> cases{
        {CodeListChange::insertion(1), {0, 2, 3}},
        {CodeListChange::update(1), {0, 1, 2}},
        {CodeListChange::removal(1), {0, gone, 1}},
        {CodeListChange::move(0, 2), {2, 0, 1}},
        {CodeListChange::move(2, 0), {1, 2, 0}},
        {CodeListChange::sort({2, 0, 1}), {2, 0, 1}},
        {CodeListChange::replacement(), {gone, gone, gone}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.change.kind));
        std::vector<std::size_t> after;
        for (std::size_t i = 0; i < 3; ++i)
            after.push_back(c.change.indexAfter(i));
        EXPECT_EQ(after, c.after);
        // An index that names no record must stay that way through every kind listed.
        EXPECT_EQ(c.change.indexAfter(NotFound), NotFound);
    }
    EXPECT_EQ(CodeListChange().kind, Kind::None);
}

} // namespace
