// Sessions recorded by "SaveToFile" and played back by "LoadFromFile" in running patches: each
// run of a patch appends a session, each session plays back its own values in order, and a file
// of another datatype is refused and left as it was.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "generic_clsids.h"
#include "generic_patch_fixture.h"
#include "patch_expect.h"

namespace genpatch {
namespace {

constexpr int kSaveFileName = 0;
constexpr int kSaveWriteMode = 1;
constexpr int kSaveAppend = 1;
constexpr int kLoadFileName = 0;
constexpr int kLoadStartingSession = 1;
constexpr int kLoadLoop = 2;
constexpr size_t kSessionCountOffset = 32;

uint32_t SessionCount(const std::string& file) {
    uint32_t nCount = 0;
    if (file.size() >= kSessionCountOffset + sizeof nCount)
        std::memcpy(&nCount, file.data() + kSessionCountOffset, sizeof nCount);
    return nCount;
}

class RecordPatchTest : public GenericPatchTest {
protected:
    std::string RecordingPath() const { return TempPath("take.zadt"); }

    // Two runs of one patch recording the source in "Append" mode into a fresh file; the values
    // of each session (the source counts on across the runs).
    std::vector<std::vector<double>> RecordTwoSessions() {
        CBlockInstance* pSource = AddSource("source");
        CBlockInstance* pSave = AddGeneric(CLSID_GenericSaveToFile, "save",
                                           {{kSaveFileName, CParamValue(RecordingPath())},
                                            {kSaveWriteMode, CParamValue(kSaveAppend)}});
        std::vector<std::vector<double>> sessions;
        if (HasFailure())
            return sessions;
        LinkPins(pSource, 0, pSave, 0);
        size_t nBefore = 0;
        for (size_t nTarget : {12u, 30u}) {
            if (!Run())
                return sessions;
            EXPECT_TRUE(WaitUntil([&] { return Block(pSource).CountExecutions() >= nTarget; }));
            Halt();
            const size_t nAfter = Block(pSource).CountExecutions();
            std::vector<double>& session = sessions.emplace_back();
            for (size_t k = nBefore; k < nAfter; ++k)
                session.push_back(static_cast<double>(k + 1));
            nBefore = nAfter;
        }
        return sessions;
    }

    // Plays the recording from the session into a sink until it has the count of values.
    std::vector<double> PlayBack(int nSession, size_t nCount) {
        NewPatch();
        CBlockInstance* pLoad = AddGeneric(CLSID_GenericLoadFromFile, "load",
                                           {{kLoadFileName, CParamValue(RecordingPath())},
                                            {kLoadStartingSession, CParamValue(nSession)},
                                            {kLoadLoop, CParamValue(0)}});
        CBlockInstance* pSink = AddSink("sink");
        if (HasFailure())
            return {};
        LinkPins(pLoad, 0, pSink, 0);
        if (!Run())
            return {};
        EXPECT_TRUE(WaitUntil([&] { return Block(pSink).CountExecutions() >= nCount; }));
        Halt();
        return Received(pSink);
    }
};

TEST_F(RecordPatchTest, EachRunAppendsASessionThatPlaysBackInOrder) {
    const std::vector<std::vector<double>> sessions = RecordTwoSessions();
    ASSERT_EQ(sessions.size(), 2u);
    ASSERT_FALSE(sessions[0].empty());
    ASSERT_FALSE(sessions[1].empty());
    EXPECT_EQ(SessionCount(ReadFile(RecordingPath())), 2u);

    // Without looping, a session plays its values once and then stops its scheduler.
    EXPECT_EQ(PlayBack(0, sessions[0].size()), sessions[0]);
    EXPECT_EQ(PlayBack(1, sessions[1].size()), sessions[1]);
    EXPECT_EQ(sink.Text().find("does not exist"), std::string::npos) << sink.Text();
}

TEST_F(RecordPatchTest, SessionBeyondTheFilePlaysTheLastOne) {
    const std::vector<std::vector<double>> sessions = RecordTwoSessions();
    ASSERT_EQ(sessions.size(), 2u);
    sink.Clear();

    EXPECT_EQ(PlayBack(5, sessions[1].size()), sessions[1]);
    EXPECT_NE(sink.Text().find("The specified session (5) does not exist. Using the last one (1) "
                               "instead"),
              std::string::npos)
        << sink.Text();
}

TEST_F(RecordPatchTest, FileOfAnotherDatatypeIsRefusedAndKept) {
    const std::vector<std::vector<double>> sessions = RecordTwoSessions();
    ASSERT_EQ(sessions.size(), 2u);
    const std::string before = ReadFile(RecordingPath());

    // Strings appended to the file of scalars.
    NewPatch();
    CBlockInstance* pSource = AddSource("source");
    CBlockInstance* pText = AddGeneric(CLSID_GenericFromScalar, "text");
    CBlockInstance* pSave = AddGeneric(CLSID_GenericSaveToFile, "save",
                                       {{kSaveFileName, CParamValue(RecordingPath())},
                                        {kSaveWriteMode, CParamValue(kSaveAppend)}});
    ASSERT_FALSE(HasFailure());
    LinkPins(pSource, 0, pText, 0);
    LinkPins(pText, 0, pSave, 0);
    sink.Clear();
    ASSERT_TRUE(patch->Initialize(FALSE)) << sink.Text();
    EXPECT_FALSE(patch->Start());
    patch->Stop();
    EXPECT_TRUE(patch->Release()) << sink.Text();

    EXPECT_NE(sink.Text().find("Mismatched InputInfo (wrong clsid or InitdataSize)"),
              std::string::npos)
        << sink.Text();
    EXPECT_EQ(ReadFile(RecordingPath()), before);
}

}  // namespace
}  // namespace genpatch
