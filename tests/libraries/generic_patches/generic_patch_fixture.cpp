#include "generic_patch_fixture.h"

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "zontara/core/block_type.h"
#include "zontara/core/channel.h"
#include "zontara/core/library_tree.h"

namespace genpatch {

namespace {

// Registers the generic libraries into the test's registry before any fixture starts a manager
// (the patch support registers the math datatypes and starts COM).
class GenericLibraries : public ::testing::Environment {
public:
    void SetUp() override {
        for (const char* pszPath : {ZTR_GENERIC_DATATYPE_PATH, ZTR_GENERIC_LIBRARY_PATH}) {
            const std::string command =
                std::string("\"") + ZTR_REGSVR_PATH + "\" -s \"" + pszPath + "\" 2>&1";
            const int status = std::system(command.c_str());
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
        }
    }
};

[[maybe_unused]] auto* const g_environment =
    ::testing::AddGlobalTestEnvironment(new GenericLibraries);

}  // namespace

GenericPatchTest::GenericPatchTest() {
    std::string pattern = (std::filesystem::temp_directory_path() / "genpatch-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr)
        m_tempFolder = pattern;
    EXPECT_FALSE(m_tempFolder.empty()) << "no temporary folder";
}

GenericPatchTest::~GenericPatchTest() {
    // Unlocked here rather than by the base class (which comes after this), so that the blocks
    // have closed their files before the folder is removed.
    if (!patch->GetActiveBlocks().empty()) {
        patch->Stop();
        patch->Release();
    }
    std::error_code error;
    if (!m_tempFolder.empty())
        std::filesystem::remove_all(m_tempFolder, error);
}

void GenericPatchTest::NewPatch() {
    patch = std::make_unique<CPatchData>(&manager);
}

std::string GenericPatchTest::TempPath(const std::string& name) const {
    return m_tempFolder + "/" + name;
}

std::string GenericPatchTest::ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

CBlockInstance* GenericPatchTest::AddGeneric(REFCLSID clsid, const std::string& name,
                                             const std::vector<Param>& params) {
    CBlockType* pType = manager.GetLibraryTree()->FindBlockType(clsid);
    EXPECT_NE(pType, nullptr) << name << ": not in the catalog";
    if (pType == nullptr)
        return nullptr;
    patchtest::FakeBlockView& view = views.emplace_back(&patchView);
    CBlockInstance* pInstance = patch->AddBlock(pType, &view, name, FALSE);
    EXPECT_NE(pInstance, nullptr) << name << "\n" << sink.Text();
    if (pInstance == nullptr)
        return nullptr;
    for (const auto& [nID, value] : params)
        EXPECT_EQ(pInstance->SetParam(nID, value), S_OK) << name << " param " << nID;
    // What the editor does on the block's notice: a parameter may have changed the pins, and the
    // fake views have no window to carry the notice.
    if (!params.empty())
        pInstance->RefreshBlockInfo();
    return pInstance;
}

CBlockInstance* GenericPatchTest::AddSource(const std::string& name) {
    return Add({name, true, {}});
}

CBlockInstance* GenericPatchTest::AddSink(const std::string& name) {
    return Add({name, false, {kRequired}, false});
}

void GenericPatchTest::LinkPins(CBlockInstance* pProducer, int nOutput, CBlockInstance* pConsumer,
                                int nInput) {
    ASSERT_NE(pProducer, nullptr);
    ASSERT_NE(pConsumer, nullptr);
    EXPECT_TRUE(patch->CheckLinkCompatibility(pProducer, nOutput, pConsumer, nInput, LINK_TO_INPUT))
        << pProducer->GetName() << " -> " << pConsumer->GetName();
    EXPECT_NE(pProducer->ConnectOutput(nOutput, pConsumer, CHANNEL_INPUT_LINK, nInput), nullptr)
        << pProducer->GetName() << " -> " << pConsumer->GetName();
}

std::vector<double> GenericPatchTest::Received(const CBlockInstance* pSink) {
    std::vector<double> values;
    for (const patchtest::Execution& execution : Block(pSink).Executions())
        values.push_back(execution.inputs.at(0));
    return values;
}

bool GenericPatchTest::Run() {
    EXPECT_TRUE(patch->Initialize(FALSE)) << sink.Text();
    if (::testing::Test::HasFailure())
        return false;
    EXPECT_TRUE(patch->Start()) << sink.Text();
    return !::testing::Test::HasFailure();
}

void GenericPatchTest::Halt() {
    patch->Stop();
    EXPECT_TRUE(patch->Release()) << sink.Text();
}

}  // namespace genpatch
