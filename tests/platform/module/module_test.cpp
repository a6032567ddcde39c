#include "platform/module.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <string>

namespace {

const std::string kFixtureName = "ZtrModuleFixture.so";
const std::string kFixturePath = std::string(ZTR_MODULE_FIXTURE_DIR) + "/" + kFixtureName;

using AnswerFunction = int (*)();
using OwnModuleFunction = HMODULE (*)();

std::string FileNameOf(HMODULE module) {
    char buffer[PATH_MAX];
    const DWORD length = GetModuleFileName(module, buffer, sizeof buffer);
    return std::string(buffer, length);
}

// Loads the fixture for one test and frees it afterwards.
class LoadedFixture : public testing::Test {
protected:
    void SetUp() override {
        module_ = LoadLibrary(kFixturePath.c_str());
        ASSERT_NE(module_, nullptr) << ztr::LastModuleErrorText();
    }
    void TearDown() override {
        if (module_ != nullptr) {
            EXPECT_TRUE(FreeLibrary(module_));
        }
    }
    HMODULE module_ = nullptr;
};

TEST_F(LoadedFixture, BindsExportsByName) {
    auto answer = reinterpret_cast<AnswerFunction>(GetProcAddress(module_, "ZtrFixtureAnswer"));
    ASSERT_NE(answer, nullptr) << ztr::LastModuleErrorText();
    EXPECT_EQ(answer(), 42);
}

TEST_F(LoadedFixture, ReportsAMissingExport) {
    SetLastError(0);
    EXPECT_EQ(GetProcAddress(module_, "ZtrFixtureMissing"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
    EXPECT_NE(ztr::LastModuleErrorText().find("ZtrFixtureMissing"), std::string::npos)
        << ztr::LastModuleErrorText();

    SetLastError(0);
    EXPECT_EQ(GetProcAddress(module_, reinterpret_cast<LPCSTR>(std::uintptr_t{2})), nullptr)
        << "an ordinal in place of a name";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
}

TEST_F(LoadedFixture, KnowsItsOwnHandleFromInside) {
    auto ownModule =
        reinterpret_cast<OwnModuleFunction>(GetProcAddress(module_, "ZtrFixtureOwnModule"));
    ASSERT_NE(ownModule, nullptr);
    EXPECT_EQ(ownModule(), module_);
    EXPECT_EQ(ztr::ModuleOfAddress(reinterpret_cast<const void*>(ownModule)), module_);
}

TEST_F(LoadedFixture, GivesItsFileNameAndIsFoundByName) {
    EXPECT_EQ(FileNameOf(module_), kFixturePath);
    EXPECT_EQ(GetModuleHandle(kFixtureName.c_str()), module_);
    EXPECT_EQ(GetModuleHandle(kFixturePath.c_str()), module_);
}

TEST_F(LoadedFixture, BareNameLoadsTheSameLibraryThroughTheSystemsSearch) {
    // LD_LIBRARY_PATH names the fixture's folder (see CMakeLists.txt).
    HMODULE again = LoadLibrary(kFixtureName.c_str());
    ASSERT_NE(again, nullptr) << ztr::LastModuleErrorText()
                              << "\n(the program needs LD_LIBRARY_PATH=" ZTR_MODULE_FIXTURE_DIR
                                 ", as ctest sets it)";
    EXPECT_EQ(again, module_);
    EXPECT_TRUE(FreeLibrary(again));
    // Still loaded: the fixture's own reference remains.
    EXPECT_EQ(GetModuleHandle(kFixtureName.c_str()), module_);
}

TEST(Module, AKeptLibraryOutlivesItsLastRelease) {
    const std::string keptPath = std::string(ZTR_MODULE_FIXTURE_DIR) + "/ZtrModuleKeptFixture.so";
    HMODULE plain = LoadLibrary(kFixturePath.c_str());
    HMODULE kept = LoadLibrary(keptPath.c_str());
    ASSERT_NE(plain, nullptr) << ztr::LastModuleErrorText();
    ASSERT_NE(kept, nullptr) << ztr::LastModuleErrorText();
    auto answer = reinterpret_cast<AnswerFunction>(GetProcAddress(kept, "ZtrFixtureAnswer"));
    ASSERT_NE(answer, nullptr);
    EXPECT_TRUE(ztr::KeepLoaded(reinterpret_cast<const void*>(answer)));
    EXPECT_TRUE(FreeLibrary(plain));
    EXPECT_TRUE(FreeLibrary(kept));
    EXPECT_EQ(GetModuleHandle(kFixtureName.c_str()), nullptr);
    EXPECT_NE(GetModuleHandle("ZtrModuleKeptFixture.so"), nullptr);
    EXPECT_EQ(answer(), 42);
    int onTheStack = 0;
    EXPECT_FALSE(ztr::KeepLoaded(&onTheStack));
}

TEST(Module, ReportsALibraryThatCannotBeLoaded) {
    const std::string missing[] = {"ZtrNoSuchLibrary.so", "/nonexistent/ZtrNoSuchLibrary.so",
                                   "./ZtrNoSuchLibrary.so"};
    for (const auto& name : missing) {
        SCOPED_TRACE(name);
        SetLastError(0);
        EXPECT_EQ(LoadLibrary(name.c_str()), nullptr);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
        EXPECT_NE(ztr::LastModuleErrorText().find("ZtrNoSuchLibrary.so"), std::string::npos)
            << ztr::LastModuleErrorText();
    }
    SetLastError(0);
    EXPECT_EQ(LoadLibrary(""), nullptr) << "an empty name must not yield the program";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    EXPECT_EQ(GetModuleHandle("ZtrNoSuchLibrary.so"), nullptr);
}

TEST(Module, NullStandsForTheProgram) {
    HMODULE program = GetModuleHandle(nullptr);
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(ZTR_THIS_MODULE(), program);

    char self[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self);
    ASSERT_GT(length, 0);
    EXPECT_EQ(FileNameOf(nullptr), std::string(self, static_cast<std::size_t>(length)));
    EXPECT_EQ(FileNameOf(program), FileNameOf(nullptr));
    // The program's scope holds what it was linked with.
    EXPECT_NE(GetProcAddress(nullptr, "getpid"), nullptr) << ztr::LastModuleErrorText();
}

TEST(Module, LibrariesLinkedAtStartAreModulesToo) {
    HMODULE platform = ztr::ModuleOfAddress(reinterpret_cast<const void*>(&LoadLibrary));
    ASSERT_NE(platform, nullptr);
    EXPECT_NE(platform, GetModuleHandle(nullptr));
    EXPECT_EQ(GetModuleHandle("ZtrPlatform.so"), platform);
    EXPECT_EQ(std::filesystem::path(FileNameOf(platform)).filename(), "ZtrPlatform.so");

    int onTheStack = 0;
    EXPECT_EQ(ztr::ModuleOfAddress(&onTheStack), nullptr);
}

TEST(Module, FileNameIsCutToASmallBuffer) {
    const std::string full = FileNameOf(nullptr);
    ASSERT_GT(full.size(), 4u);
    char buffer[5] = {'x', 'x', 'x', 'x', 'x'};
    SetLastError(0);
    EXPECT_EQ(GetModuleFileName(nullptr, buffer, sizeof buffer), sizeof buffer);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(std::string(buffer), full.substr(0, 4));
}

}  // namespace
