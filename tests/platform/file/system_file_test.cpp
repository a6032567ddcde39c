// The file helper: what it reads and writes, and how it refuses what is not a file it can use.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/system_file.h"

namespace {

using ztr::CSystemFile;

class SystemFile : public ::testing::Test {
protected:
    void SetUp() override {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_folder = std::filesystem::path(::testing::TempDir()) /
                   ("system_file_" + std::to_string(::getpid()) + "_" + info->name());
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    std::string PathOf(const char* name) const { return (m_folder / name).string(); }

    static std::string Contents(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::filesystem::path m_folder;
};

TEST_F(SystemFile, WritesReadsAndAppendsTheExactBytes) {
    const std::string path = PathOf("round.bin");
    const std::string bytes("one\0two\r\nthree", 14);
    {
        CSystemFile file;
        ASSERT_TRUE(file.Open(path, ztr::kOpenReplace)) << file.GetError();
        ASSERT_TRUE(file.Write(bytes.data(), bytes.size())) << file.GetError();
        ASSERT_TRUE(file.Close());
    }
    CSystemFile append;
    ASSERT_TRUE(append.Open(path, ztr::kOpenAppendCreate)) << append.GetError();
    ASSERT_TRUE(append.Write("!", 1));
    ASSERT_TRUE(append.Close());
    EXPECT_EQ(Contents(path), bytes + "!");

    CSystemFile file;
    ASSERT_TRUE(file.Open(path, ztr::kOpenRead)) << file.GetError();
    std::vector<unsigned char> read;
    ASSERT_TRUE(file.ReadToEnd(&read)) << file.GetError();
    EXPECT_EQ(std::string(read.begin(), read.end()), bytes + "!");

    // Emptied by a replacing open.
    ASSERT_TRUE(file.Open(path, ztr::kOpenReplace));
    EXPECT_EQ(file.GetSize(), 0);
}

TEST_F(SystemFile, SeeksReportsSizeAndWritesInPlace) {
    const std::string path = PathOf("seek.bin");
    CSystemFile file;
    ASSERT_TRUE(file.Open(path, ztr::kOpenReadWrite | ztr::kOpenCreate)) << file.GetError();
    ASSERT_TRUE(file.Write("abcdefgh", 8));
    EXPECT_EQ(file.GetSize(), 8);
    EXPECT_EQ(file.GetPosition(), 8);
    EXPECT_EQ(file.Seek(2), 2);
    char two[2];
    ASSERT_TRUE(file.ReadExactly(two, 2));
    EXPECT_EQ(std::string(two, 2), "cd");
    // A write at an offset leaves the position alone.
    ASSERT_TRUE(file.WriteAt(0, "XY", 2));
    EXPECT_EQ(file.GetPosition(), 4);
    EXPECT_EQ(file.Seek(-1, SEEK_END), 7);
    ASSERT_TRUE(file.Truncate(5));
    EXPECT_EQ(file.GetSize(), 5);
    EXPECT_EQ(Contents(path), "XYcde");

    // A read past the end is short, and a read that must be whole says the file ended.
    ASSERT_EQ(file.Seek(3), 3);
    char rest[4];
    size_t got = 99;
    ASSERT_TRUE(file.Read(rest, sizeof rest, &got));
    EXPECT_EQ(got, 2u);
    ASSERT_EQ(file.Seek(3), 3);
    EXPECT_FALSE(file.ReadExactly(rest, sizeof rest));
    EXPECT_EQ(file.GetError(), "cannot read \"" + path + "\": the file ends too soon");

    EXPECT_EQ(file.Seek(-1), -1);
    EXPECT_EQ(file.GetErrorCode(), EINVAL);
}

TEST_F(SystemFile, ALockHeldThroughAnotherOpenIsRefusedUntilItCloses) {
    const std::string path = PathOf("locked.bin");
    CSystemFile holder;
    ASSERT_TRUE(holder.Open(path, ztr::kOpenReadWrite | ztr::kOpenCreate));
    ASSERT_TRUE(holder.TryLock()) << holder.GetError();

    CSystemFile other;
    ASSERT_TRUE(other.Open(path, ztr::kOpenReadWrite));
    EXPECT_FALSE(other.TryLock());
    EXPECT_EQ(other.GetError(), "cannot lock \"" + path + "\": another program or block holds it");

    ASSERT_TRUE(holder.Close());
    EXPECT_TRUE(other.TryLock()) << other.GetError();
}

// Each case would hang or mislead a reader or writer that expects a regular file: every one is
// refused at once, with the reason in the message.
TEST_F(SystemFile, WhatIsNoRegularFileIsRefusedAtOnce) {
    const std::string pipe = PathOf("pipe");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string folder = PathOf("folder");
    std::filesystem::create_directory(folder);
    const std::string missing = PathOf("missing/file.bin");
    constexpr bool kByKind = true;  // refused for what stands at the path
    struct Refused {
        const char* what;
        std::string path;
        unsigned mode;
        const char* expected;
        bool byKind;
        int error;
        std::string reason;
    };
    const Refused cases[] = {
        {"pipe to read", pipe, ztr::kOpenRead, "regular file", kByKind, EINVAL,
         "it is a pipe, not a regular file"},
        {"pipe to write", pipe, ztr::kOpenReplace, "regular file", kByKind, EINVAL,
         "it is a pipe, not a regular file"},
        {"pipe nobody reads, any kind", pipe, ztr::kOpenWrite | ztr::kOpenAnyKind, "", !kByKind,
         ENXIO, "it is a pipe that nobody reads"},
        {"folder to read", folder, ztr::kOpenRead, "patch file", kByKind, EISDIR,
         "it is a folder, not a patch file"},
        {"folder, any kind", folder, ztr::kOpenRead | ztr::kOpenAnyKind, "regular file", kByKind,
         EISDIR, "it is a folder, not a regular file"},
        {"folder to write", folder, ztr::kOpenAppendCreate, "regular file", !kByKind, EISDIR,
         std::strerror(EISDIR)},
        {"device", "/dev/zero", ztr::kOpenRead, "recording", kByKind, EINVAL,
         "it is a device, not a recording"},
        {"missing", missing, ztr::kOpenRead, "regular file", !kByKind, ENOENT,
         std::strerror(ENOENT)},
        {"missing folder", missing, ztr::kOpenReplace, "regular file", !kByKind, ENOENT,
         std::strerror(ENOENT)},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.what);
        CSystemFile file;
        EXPECT_FALSE(file.Open(c.path, c.mode, c.expected));
        EXPECT_FALSE(file.IsOpen());
        EXPECT_EQ(file.IsWrongKind(), c.byKind);
        EXPECT_EQ(file.GetErrorCode(), c.error);
        EXPECT_EQ(file.GetReason(), c.reason);
        EXPECT_EQ(file.GetError(), "cannot open \"" + c.path + "\": " + c.reason);
    }
}

TEST_F(SystemFile, AWriteToAFullDeviceReportsIt) {
    CSystemFile file;
    ASSERT_TRUE(file.Open("/dev/full", ztr::kOpenWrite | ztr::kOpenAnyKind)) << file.GetError();
    EXPECT_FALSE(file.Write("x", 1));
    EXPECT_EQ(file.GetErrorCode(), ENOSPC);
    EXPECT_EQ(file.GetError(), std::string("cannot write \"/dev/full\": ") + std::strerror(ENOSPC));
}

TEST_F(SystemFile, HandsItsFileToACStream) {
    const std::string path = PathOf("numbers.txt");
    std::ofstream(path) << "3 x 4";
    CSystemFile file;
    ASSERT_TRUE(file.Open(path, ztr::kOpenRead));
    ztr::FileStream stream = file.ToStream("r");
    ASSERT_NE(stream, nullptr) << file.GetError();
    EXPECT_FALSE(file.IsOpen());
    int rows = 0;
    int columns = 0;
    char separator = 0;
    ASSERT_EQ(std::fscanf(stream.get(), "%d%c%*c%*c%d", &rows, &separator, &columns), 3);
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(columns, 4);
}

}  // namespace
