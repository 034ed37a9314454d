// The desktop tells a code list file by its name (*.crf) and, whatever its
// name, by the first lines that Quillet writes. These tests build a MIME
// database from Quillet's MIME package and the system's, and ask Qt's reader
// of it what type files have.

#include "CodeList.h"
#include "CrfWriter.h"
#include "ScratchFolder.h"

#include <QMimeDatabase>
#include <QString>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

const std::string CrfType = "application/x-velmora-crf";

std::string shellQuoted(const std::string &text)
{
    std::string quoted = "'";
    for (const char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string withLfLineEnds(std::string text)
{
    std::erase(text, '\r');
    return text;
}

std::string writtenCodeList()
{
    CodeList list;
    list.name = "Roads";
    list.appendCode("TREE", "12");
    list.setDefault("TREE", 1, "oak");
    return writeCrf(list);
}

class CrfFileTypeTest : public ::testing::Test
{
protected:
    // The database is made once: Qt reads the MIME database of the process
    // once, at its first use, from the folders named by XDG_DATA_HOME and
    // XDG_DATA_DIRS.
    static void SetUpTestSuite()
    {
        s_data = new ScratchFolder;
        const std::filesystem::path mime = s_data->path() / "share" / "mime";
        std::filesystem::create_directories(mime / "packages");
        std::filesystem::copy_file(QUILLET_MIME_PACKAGE, mime / "packages" / "quillet.xml");
        const std::string share = (s_data->path() / "share").string();
        setenv("XDG_DATA_HOME", share.c_str(), 1);
        setenv("XDG_DATA_DIRS", (share + ":/usr/share").c_str(), 1);
        const std::string update = "update-mime-database " + shellQuoted(mime.string()) + " >/dev/null 2>&1";
        s_databaseMade = std::system(update.c_str()) == 0;
    }

    static void TearDownTestSuite()
    {
        delete s_data;
        s_data = nullptr;
    }

    void SetUp() override { ASSERT_TRUE(s_databaseMade) << "update-mime-database failed"; }

    // The type of a file of that name holding those bytes.
    std::string typeOf(const std::string &name, const std::string &bytes)
    {
        m_files.write(name, bytes);
        return QMimeDatabase().mimeTypeForFile(QString::fromStdString((m_files / name).string())).name().toStdString();
    }

    ScratchFolder m_files;

private:
    static inline ScratchFolder *s_data = nullptr;
    static inline bool s_databaseMade = false;
};

TEST_F(CrfFileTypeTest, TypeIsTextWithTheCrfSuffix)
{
    const QMimeType type = QMimeDatabase().mimeTypeForName(QString::fromStdString(CrfType));
    ASSERT_TRUE(type.isValid());
    EXPECT_TRUE(type.inherits(QStringLiteral("text/plain")));
    EXPECT_EQ(type.preferredSuffix().toStdString(), "crf");
    EXPECT_EQ(type.comment().toStdString(), "Velmora KVR350 code list");
}

struct NamedFile
{
    const char *name;
    std::string bytes;
    bool isCrf;
};

TEST_F(CrfFileTypeTest, FilesAreToldByNameOrByTheWrittenHeader)
{
    const std::string written = writtenCodeList();
    const NamedFile files[] = {
        // By name, whatever the content: the reader takes files without
        // the header, and an empty file is an empty code list.
        {"roads.crf", written, true},
        {"empty.crf", "", true},
        {"no_header.crf", "DEFINITIONS\r\n\tCODELIST\r\n\t\tNAME\t\"Roads\"\r\n", true},
        {"ROADS.CRF", written, true},
        // By content: the first lines as Quillet writes them, also with
        // their line ends changed.
        {"roads", written, true},
        {"roads-lf", withLfLineEnds(written), true},
        // Other texts that look alike are not taken for code lists.
        {"other-system", "HEADER\r\n\tVERSION 1.20\r\n\tSYSTEM\t\"KX200\"\r\nEND HEADER\r\n", false},
        {"late-model", "HEADER\r\n" + std::string(80, '-') + "\r\nSYSTEM \"KVR350\"\r\n", false},
        {"no-header", "DEFINITIONS\r\n\tSYSTEM\t\"KVR350\"\r\n", false},
        {"header-later", "Notes\r\nHEADER\r\n\tSYSTEM\t\"KVR350\"\r\n", false},
    };
    for (const NamedFile &file : files) {
        const std::string type = typeOf(file.name, file.bytes);
        if (file.isCrf)
            EXPECT_EQ(type, CrfType) << file.name;
        else
            EXPECT_NE(type, CrfType) << file.name;
    }
}

} // namespace
