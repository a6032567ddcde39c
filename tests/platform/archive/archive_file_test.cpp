// Archives over files of the file system.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cerrno>

#include <filesystem>
#include <memory>

#include "archive_bytes.h"
#include "test_classes.h"

namespace archive_test {
namespace {

TEST(ArchiveFile, StoresToAFileAndLoadsItBack) {
    std::filesystem::path path = std::filesystem::path(testing::TempDir()) /
                                 ("archive_file_" + std::to_string(::getpid()) + ".bin");
    CTestNode root;
    root.m_name = std::string(5000, 'q');  // larger than the archive's buffer
    root.m_children.push_back(new CTestOther);
    {
        CFile file;
        ASSERT_TRUE(file.Open(path.string(), CFile::modeCreate | CFile::modeWrite));
        CArchive ar(&file, CArchive::store);
        ar << DWORD{1} << &root;
        ar.Close();
    }
    EXPECT_EQ(std::filesystem::file_size(path),
              StoreWith([&](CArchive& ar) { ar << DWORD{1} << &root; }).size());

    CFile file;
    ASSERT_TRUE(file.Open(path.string(), CFile::modeRead));
    CArchive ar(&file, CArchive::load);
    DWORD version;
    CTestNode* loaded;
    ar >> version >> loaded;
    ar.ClaimObject(loaded);
    std::unique_ptr<CTestNode> own(loaded);
    EXPECT_EQ(loaded->m_name, root.m_name);
    ASSERT_EQ(loaded->m_children.size(), 1u);
    EXPECT_THROW(ar >> version, CArchiveException);
    std::filesystem::remove(path);
}

TEST(ArchiveFile, OpenAndWriteFailuresAreReported) {
    CFile missing;
    CFileException error(0, "", "");
    EXPECT_FALSE(missing.Open("/nonexistent-folder/patch.ztr", CFile::modeRead, &error));
    EXPECT_EQ(error.m_lOsError, ENOENT);
    EXPECT_EQ(error.m_strFileName, "/nonexistent-folder/patch.ztr");

    // The buffered bytes reach the device at Close, which reports that it is full.
    CFile full;
    ASSERT_TRUE(full.Open("/dev/full", CFile::modeWrite));
    CArchive ar(&full, CArchive::store);
    ar << DWORD{1};
    try {
        ar.Close();
        FAIL() << "no exception";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_lOsError, ENOSPC);
    }
}

}  // namespace
}  // namespace archive_test
