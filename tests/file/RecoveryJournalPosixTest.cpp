// The recovery journal on Linux: readable and writable by its user alone.
#include "RecoveryJournalWriter.h"

#include "CodeList.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

TEST(RecoveryJournalPosix, TheFileIsTheUsersAloneWhateverTheUmaskAndWhatWasThere)
{
    std::string pattern = (fs::temp_directory_path() / "quillet-journal-XXXXXX").string();
    // mkdtemp fills in the X's in place, so `pattern` is the folder's real name from here on.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::string path = pattern + "/editor.journal";
    std::ofstream(path) << "old";
    fs::permissions(path, fs::perms::all);

    CodeList list;
    list.appendCode("A", "1");
    // With a umask of 0 nothing is masked out, so the 0600 below must come from the writer. The
    // umask belongs to the whole process and is restored before an assertion can leave the test.
    const mode_t previous = ::umask(0);
    RecoveryJournalWriter writer(path);
    const auto error = writer.writeSnapshot(list, true);
    ::umask(previous);
    ASSERT_FALSE(error);
    struct stat info;
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    fs::remove_all(pattern);
}

}
