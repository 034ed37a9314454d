/*
 * Loads files from disk with loadCrfFile and checks the list it fills, the path it sets and the
 * result it returns. The outcomes covered are a complete file, a stop part way and a path that
 * does not open. A generated file of several blocks is compared with an in-memory readCrf of the
 * same bytes.
 */
#include "CrfLoader.h"

#include "TemporaryFolder.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

// The result reports both names in file order, while the list keeps the last. The old record is
// gone, but the author set before the load stays.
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
    int replacing = 0;
    // The callback runs once, before a code is added. Nine codes then arrive and stay when the
    // tenth stops the reading, but the path is emptied.
    const CrfLoadResult result = loadCrfFile(testDataPath("fixtures/data_error_tenth_code.crf"), list,
                                             [&] { EXPECT_EQ(list.count(), 0u) << "not replaced yet"; ++replacing; });
    EXPECT_EQ(replacing, 1);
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
    // The second path is a folder, which must fail like a missing file, without reaching the
    // callback.
    for (const char *path : {"fixtures/no such file.crf", "fixtures"}) {
        const CrfLoadResult result = loadCrfFile(testDataPath(path), list, [] { ADD_FAILURE() << "replaced"; });
        EXPECT_FALSE(result.opened) << path;
        EXPECT_EQ(list.count(), 1u);
        EXPECT_EQ(list.name, "Old");
        EXPECT_EQ(list.filePath, "/earlier.crf");
    }
}

// A file of many blocks: a line whose CR ends the first 256 KB block with
// its LF in the next, a line of 600 KB, and more codes than a file of that
// size in the written layout could hold, which outgrow the room reserved.
std::string manyBlocksFile()
{
    constexpr std::size_t BlockSize = 256 * 1024;
    std::string bytes = "DEFINITIONS\r\nCODELIST\r\nNAME \"Big\"\r\nCODES(Code,Shortcut)\r\n";
    // The 6 covers the opening quote, the four characters ",1; and the CR, so the CR sits at
    // offset BlockSize - 1 and its LF opens the next block.
    const std::size_t padding = BlockSize - 6 - bytes.size();
    bytes += "\"" + std::string(padding, 'p') + "\",1;\r\n";
    EXPECT_EQ(bytes.substr(BlockSize - 1, 2), "\r\n");
    bytes += "\"" + std::string(600 * 1024, 'l') + "\",2;\r\n";
    for (int i = 0; i < 30000; ++i)
        bytes += "\"C" + std::to_string(i) + "\"," + std::to_string(i % 100) + ";\r\n";
    bytes += "ENDCODES\r\nATTRIBUTES(Attribute,Code,Default)\r\n";
    for (int i = 0; i < 30000; i += 7)
        bytes += "\"Info3\",\"C" + std::to_string(i) + "\",\"v" + std::to_string(i) + "\";\n";
    return bytes;
}

TEST(CrfLoaderTest, AFileOfManyBlocksLoadsAsItsBytesRead)
{
    const std::filesystem::path folder = makeTemporaryFolder("quillet-load-");
    const std::string path = (folder / "big.crf").string();
    const std::string bytes = manyBlocksFile();
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before the load. Binary mode keeps the line ends as generated.
    std::ofstream(path, std::ios::binary) << bytes;

    CodeList expected;
    CodeListSink sink(expected);
    const CrfReadResult expectedResult = readCrf(bytes, sink);
    ASSERT_TRUE(expectedResult.complete());
    // Two long lines plus 30000 short codes.
    ASSERT_EQ(expected.count(), 30002u);

    CodeList list;
    const CrfLoadResult result = loadCrfFile(path, list);
    std::filesystem::remove_all(folder);
    EXPECT_TRUE(result.complete());
    EXPECT_EQ(result.reading.codesRead, expected.count());
    EXPECT_EQ(result.names, std::vector<std::string>{"Big"});
    EXPECT_EQ(list.name, "Big");
    EXPECT_TRUE(list.records() == expected.records());
}

} // namespace
