// Common tasks: the registered lists, the user's edited lists replacing them, and their survival
// across restarts.
#include "zontara/core/common_tasks.h"
#include "catalog_block_ids.h"
#include "catalog_test_support.h"
#include "platform/profile.h"
#include "platform/registry.h"
#include "zontara/core/datatype_type.h"
#include "zontara/datatypes/math.h"
#include "zontara/datatypes/sound.h"

namespace cattest {
namespace {

// The block the sound library's "Play" task inserts: {4430BBA1-6798-46FB-8282-6102B20F295D}.
constexpr CLSID kWaveOutputBlock = {
    0x4430BBA1, 0x6798, 0x46FB, {0x82, 0x82, 0x61, 0x02, 0xB2, 0x0F, 0x29, 0x5D}};

std::vector<std::string> ShortNames(const CDatatypeType* pDatatype) {
    std::vector<std::string> names;
    for (const CCommonTask* pTask : pDatatype->GetCommonTasks())
        names.push_back(pTask->GetShortName());
    return names;
}

bool UserSectionExists(REFCLSID clsid) {
    HKEY key = nullptr;
    const std::string path =
        ztr::GetProfileKeyPath() + "\\" + CLibraryTree::DatatypeSection(clsid) + "\\CommonTasks";
    if (RegOpenKeyEx(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

void WriteUserTask(REFCLSID datatype, int i, const char* value, const char* text) {
    const std::string section =
        CLibraryTree::DatatypeSection(datatype) + "\\CommonTasks\\Task" + std::to_string(i);
    ztr::WriteProfileString(section.c_str(), value, text);
}

using CommonTasksTest = CatalogTest;

TEST_F(CommonTasksTest, RegisteredTasksAreLoadedAndNeverSavedAsTheUsers) {
    CLibraryTree& catalog = Fill();
    const CDatatypeType* pSound = catalog.FindDatatype(CLSID_DTSoundBuffer);
    ASSERT_EQ(ShortNames(pSound), (std::vector<std::string>{"Play", "Save"}));
    const CCommonTask* pPlay = pSound->GetCommonTasks()[0];
    EXPECT_TRUE(pPlay->IsBlockTask());
    EXPECT_EQ(pPlay->GetBlockCLSID(), kWaveOutputBlock);
    EXPECT_EQ(pPlay->GetLongName(), "Plays the sound stream through an audio device (sound card)");
    EXPECT_EQ(pPlay->GetMacroPath(), "");
    EXPECT_EQ(pPlay->GetOwner(), pSound);
    EXPECT_FALSE(pSound->AreTasksModified());

    const CCommonTask* pMidi = catalog.FindDatatype(CLSID_DTMIDIBuffer)->GetCommonTasks().at(0);
    EXPECT_FALSE(pMidi->IsBlockTask());
    EXPECT_EQ(pMidi->GetMacroPath(), "Midi.Output.BufferOutput");
    EXPECT_EQ(pMidi->GetBlockCLSID(), CLSID_NULL);

    // "Any" reads the tasks registered for every datatype.
    const CDatatypeType* pAny = catalog.FindDatatype(CLSID_NULL);
    ASSERT_EQ(ShortNames(pAny), std::vector<std::string>{"Inspect"});
    EXPECT_EQ(pAny->GetCommonTasks()[0]->GetBlockCLSID(), CLSID_CatalogTwoHomes);
    EXPECT_TRUE(catalog.FindDatatype(CLSID_DTScalar)->GetCommonTasks().empty());

    catalog.SaveAndClear();
    EXPECT_FALSE(UserSectionExists(CLSID_DTSoundBuffer));
    EXPECT_FALSE(UserSectionExists(CLSID_NULL));
}

TEST_F(CommonTasksTest, AnEditedListSurvivesARestartUntilItIsReset) {
    Fill().FindDatatype(CLSID_DTSoundBuffer)->SwapCommonTasks(0, 1);  // "Save" moved up
    CDatatypeType* pSound = Restart().FindDatatype(CLSID_DTSoundBuffer);
    EXPECT_EQ(ShortNames(pSound), (std::vector<std::string>{"Save", "Play"}));
    EXPECT_TRUE(pSound->AreTasksModified());
    EXPECT_EQ(pSound->GetCommonTasks()[1]->GetBlockCLSID(), kWaveOutputBlock);
    EXPECT_EQ(ShortNames(tree->FindDatatype(CLSID_DTMIDIBuffer)),
              std::vector<std::string>{"Play"});  // untouched lists stay the registered ones

    pSound->AddCommonTask(new CCommonTask(pSound, "Macro", "Runs a macro", "Sound.Tools.Fade"),
                          TRUE);
    pSound = Restart().FindDatatype(CLSID_DTSoundBuffer);
    ASSERT_EQ(ShortNames(pSound), (std::vector<std::string>{"Save", "Play", "Macro"}));
    EXPECT_EQ(pSound->GetCommonTasks()[2]->GetMacroPath(), "Sound.Tools.Fade");
    EXPECT_EQ(pSound->GetCommonTasks()[2]->GetLongName(), "Runs a macro");

    pSound->ResetCommonTasks();
    EXPECT_FALSE(pSound->AreTasksModified());
    EXPECT_EQ(ShortNames(pSound), (std::vector<std::string>{"Play", "Save"}));
    pSound = Restart().FindDatatype(CLSID_DTSoundBuffer);
    EXPECT_EQ(ShortNames(pSound), (std::vector<std::string>{"Play", "Save"}));
    EXPECT_FALSE(UserSectionExists(CLSID_DTSoundBuffer));
}

TEST_F(CommonTasksTest, AnEmptiedListStaysEmpty) {
    CDatatypeType* pSound = Fill().FindDatatype(CLSID_DTSoundBuffer);
    pSound->RemoveCommonTask(1);
    pSound->RemoveCommonTask(0);
    pSound->RemoveCommonTask(0);  // nothing left to remove
    EXPECT_TRUE(pSound->GetCommonTasks().empty());
    for (int restart = 0; restart < 2; ++restart) {
        pSound = Restart().FindDatatype(CLSID_DTSoundBuffer);
        EXPECT_TRUE(pSound->GetCommonTasks().empty()) << "after restart " << restart;
    }
}

TEST_F(CommonTasksTest, UserTasksReadWhatTheyHold) {
    const CLSID& kScalar = CLSID_DTScalar;
    ztr::WriteProfileInt((CLibraryTree::DatatypeSection(kScalar) + "\\CommonTasks").c_str(),
                         "Count", 3);
    const std::string block = ztr::GuidToString(CLSID_CatalogSingle);
    WriteUserTask(kScalar, 0, "ShortName", "Both");
    WriteUserTask(kScalar, 0, "BlockCLSID", block.c_str());
    WriteUserTask(kScalar, 0, "Macro", "Ignored.Macro");
    WriteUserTask(kScalar, 1, "ShortName", "Malformed");
    WriteUserTask(kScalar, 1, "BlockCLSID", "{not a class id}");
    WriteUserTask(kScalar, 1, "Macro", "Some.Macro");
    // Task 2 has no values at all.
    const CDatatypeType* pScalar = Fill().FindDatatype(kScalar);
    ASSERT_EQ(ShortNames(pScalar), (std::vector<std::string>{"Both", "Malformed", ""}));
    const std::vector<CCommonTask*>& tasks = pScalar->GetCommonTasks();
    EXPECT_TRUE(tasks[0]->IsBlockTask());
    EXPECT_EQ(tasks[0]->GetBlockCLSID(), CLSID_CatalogSingle);
    EXPECT_FALSE(tasks[1]->IsBlockTask());
    EXPECT_EQ(tasks[1]->GetMacroPath(), "Some.Macro");
    EXPECT_FALSE(tasks[2]->IsBlockTask());
    EXPECT_EQ(tasks[2]->GetMacroPath(), "");
}

TEST_F(CommonTasksTest, AUserCountOfZeroHidesTheRegisteredTasks) {
    ztr::WriteProfileInt(
        (CLibraryTree::DatatypeSection(CLSID_DTSoundBuffer) + "\\CommonTasks").c_str(), "Count", 0);
    EXPECT_TRUE(Fill().FindDatatype(CLSID_DTSoundBuffer)->GetCommonTasks().empty());
}

// Registered tasks written by hand for the matrix datatype, which registers none.
class RegisteredTasksTest : public CommonTasksTest {
protected:
    void SetUp() override {
        CommonTasksTest::SetUp();
        SetCount(4);
        SetTask(0, {{"ShortName", "First"}, {"LongName", "The first"}, {"Macro", "A.B"}});
        SetTask(1, {{"ShortName", "NoLong"}, {"Macro", "A.C"}});
        SetTask(2, {{"ShortName", "Third"},
                    {"LongName", "The third"},
                    {"BlockCLSID", ztr::GuidToString(CLSID_CatalogIconic)}});
        SetTask(3, {{"ShortName", "BadBlock"}, {"LongName", "Bad"}, {"BlockCLSID", "Iconic"}});
    }
    void TearDown() override {
        RegDeleteTree(HKEY_CLASSES_ROOT, ListKey().c_str());
        CommonTasksTest::TearDown();
    }

    static std::string ListKey() {
        return "CLSID\\" + ztr::GuidToString(CLSID_DTMatrix) + "\\CommonTasks";
    }
    void SetCount(DWORD count) {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyEx(HKEY_CLASSES_ROOT, ListKey().c_str(), 0, nullptr, 0, KEY_WRITE,
                                 nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        RegSetValueEx(key, "Count", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&count),
                      sizeof count);
        RegCloseKey(key);
    }
    void SetTask(int i, const std::vector<std::pair<const char*, std::string>>& values) {
        HKEY key = nullptr;
        const std::string path = ListKey() + "\\Task" + std::to_string(i);
        ASSERT_EQ(RegCreateKeyEx(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr,
                                 &key, nullptr),
                  ERROR_SUCCESS);
        for (const auto& [name, text] : values) {
            RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                          static_cast<DWORD>(text.size() + 1));
        }
        RegCloseKey(key);
    }
};

TEST_F(RegisteredTasksTest, IncompleteRegisteredTasksAreSkipped) {
    const CDatatypeType* pMatrix = Fill().FindDatatype(CLSID_DTMatrix);
    ASSERT_EQ(ShortNames(pMatrix), (std::vector<std::string>{"First", "Third"}));
    EXPECT_EQ(pMatrix->GetCommonTasks()[0]->GetMacroPath(), "A.B");
    EXPECT_EQ(pMatrix->GetCommonTasks()[1]->GetBlockCLSID(), CLSID_CatalogIconic);
}

TEST_F(RegisteredTasksTest, ACountOfZeroAddsNothing) {
    SetCount(0);
    EXPECT_TRUE(Fill().FindDatatype(CLSID_DTMatrix)->GetCommonTasks().empty());
}

}  // namespace
}  // namespace cattest
