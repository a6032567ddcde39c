// Replacing a file's contents: the new bytes in the target's place, or the old file untouched.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/replace_file.h"

namespace {

namespace fs = std::filesystem;

class ReplaceFile : public ::testing::Test {
protected:
    void SetUp() override {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_folder = fs::path(::testing::TempDir()) /
                   ("replace_file_" + std::to_string(::getpid()) + "_" + info->name());
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
    }
    void TearDown() override { fs::remove_all(m_folder); }

    static std::string Contents(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    size_t FilesInFolder() const {
        return static_cast<size_t>(std::distance(fs::directory_iterator(m_folder), {}));
    }

    fs::path m_folder;
};

TEST_F(ReplaceFile, ANewFileTakesTheUsualPermissions) {
    const fs::path path = m_folder / "new.bin";
    const mode_t mask = ::umask(022);
    std::string reason;
    const bool bReplaced = ztr::ReplaceFileContents(path.string(), "a\0b", 3, &reason);
    ::umask(mask);
    ASSERT_TRUE(bReplaced) << reason;
    EXPECT_EQ(Contents(path), std::string("a\0b", 3));
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
    EXPECT_EQ(FilesInFolder(), 1u);
}

TEST_F(ReplaceFile, AFileBehindALinkIsReplacedWithItsModeAndTheLinkStays) {
    const fs::path target = m_folder / "real.bin";
    const fs::path link = m_folder / "link.bin";
    std::ofstream(target) << "old contents";
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink(target.filename(), link);
    std::string reason;
    ASSERT_TRUE(ztr::ReplaceFileContents(link.string(), "new", 3, &reason)) << reason;
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(Contents(target), "new");
    EXPECT_EQ(fs::status(target).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(FilesInFolder(), 2u);
}

// Each failure gives the system's reason and leaves the folder as it was.
TEST_F(ReplaceFile, AFailureLeavesNothingBehind) {
    const fs::path folderAsTarget = m_folder / "folder";
    fs::create_directory(folderAsTarget);
    struct Failure {
        const char* what;
        fs::path path;
        int error;
    };
    const Failure cases[] = {
        {"missing folder", m_folder / "missing" / "file.bin", ENOENT},
        {"a folder in the way", folderAsTarget, EISDIR},
    };
    for (const Failure& c : cases) {
        SCOPED_TRACE(c.what);
        std::string reason;
        EXPECT_FALSE(ztr::ReplaceFileContents(c.path.string(), "x", 1, &reason));
        EXPECT_EQ(reason, std::strerror(c.error));
        EXPECT_EQ(FilesInFolder(), 1u);
        EXPECT_TRUE(fs::is_directory(folderAsTarget));
    }
}

}  // namespace
