#include "CrfLoader.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

namespace {

TEST(CrfLoaderTest, ReplacesTheCodesAndSetsThePathOfACompleteFile)
{
    CodeList list = makeList("Old", {record("OLD", "9")});
    list.author = "Ann";
    const std::string path = testDataPath("fixtures/second_name.crf");
    const CrfLoadResult result = loadCrfFile(path, list);
    ASSERT_TRUE(result.complete());
    EXPECT_EQ(result.names, (std::vector<std::string>{"First", "Second"}));
    EXPECT_EQ(list.name, "Second");
    EXPECT_EQ(list.author, "Ann");
    EXPECT_EQ(list.filePath, path);
    ASSERT_EQ(list.count(), 1u);
    EXPECT_EQ(list.recordAt(0), record("TREE", "1"));
}

TEST(CrfLoaderTest, KeepsWhatWasReadBeforeAStopButNotThePath)
{
    CodeList list;
    list.filePath = "/earlier.crf";
    const CrfLoadResult result = loadCrfFile(testDataPath("fixtures/data_error_tenth_code.crf"), list);
    EXPECT_TRUE(result.opened);
    EXPECT_FALSE(result.complete());
    EXPECT_EQ(result.reading.message(), "File data has error! ");
    EXPECT_EQ(list.count(), 9u);
    EXPECT_EQ(list.filePath, "");
}

TEST(CrfLoaderTest, AFileThatCannotBeOpenedChangesNothing)
{
    CodeList list = makeList("Old", {record("OLD", "9")});
    list.filePath = "/earlier.crf";
    for (const char *path : {"fixtures/no such file.crf", "fixtures"}) {
        const CrfLoadResult result = loadCrfFile(testDataPath(path), list);
        EXPECT_FALSE(result.opened) << path;
        EXPECT_EQ(list.count(), 1u);
        EXPECT_EQ(list.name, "Old");
        EXPECT_EQ(list.filePath, "/earlier.crf");
    }
}

} // namespace
