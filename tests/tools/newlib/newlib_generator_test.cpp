// The sources the generator writes for a block, and what it refuses without touching the folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "newlib/block_generator.h"
#include "newlib/wizard_rules.h"
#include "newlib_test_folder.h"
#include "newlib_test_record.h"

namespace {

using namespace ztr::newlib;
namespace fs = std::filesystem;

using newlibtest::Snapshot;
using tooltest::ReadText;

CWizardData Block(const std::string& name) {
    return newlibtest::Component(name, 0);
}

class NewLibGeneratorTest : public ::testing::Test {
protected:
    tooltest::CTempFolder temporary{"newlib-test"};
    const fs::path& root = temporary.path;
};

TEST_F(NewLibGeneratorTest, BlockTextsCarryTheRecordAndNoMarker) {
    CWizardData data = Block("Mixer");
    data.blockType = 1;
    data.description = "Mixes \"two\" inputs";
    data.ownerDrawn = "1";
    data.iconCount = "3";
    data.maxInstances = "4";
    const CParamTicks bounded{true, true, true, true, true, false};
    data.params = {
        MakeParamEntry(*FindParamKind("Integer"), "Count", "3", bounded, "1", "9", {}),
        MakeParamEntry(*FindParamKind("Combo"), "Mode", "", {}, "", "", {}),
        MakeParamEntry(*FindParamKind("Command"), "Reset", "", {}, "", "", {}),
    };
    data.inputs = {{"Left", "{44AFB1CB-88EF-4AD7-894E-DC44F59F33E2}", "Scalar",
                    "{DEE0EC69-7DE1-4CC6-B189-312119C56414}", "IDTScalar", "0"}};
    const CBlockTexts texts = BlockTexts(data, "Tests", "{01234567-89AB-CDEF-0123-456789ABCDEF}");
    for (const std::string* text : {&texts.header, &texts.source}) {
        EXPECT_EQ(text->find("%%"), std::string::npos) << *text;
        EXPECT_EQ(text->find("$$root$$"), std::string::npos) << *text;
    }
    for (const char* expected : {
             "#include \"Tests.h\"",
             "{0x01234567, 0x89AB, 0xCDEF, { 0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF} }",
             ".description = \"Mixes \\\"two\\\" inputs\"",
             ".execution = ZtrExecution::ActiveEvent,",
             ".guiFlags = ZTRGF_ABOUT_DIALOG | ZTRGF_OWNER_DRAWN,",
             "ZtrInputs<1>",
             "ZtrOutputs<0>{{}}",
             "ZtrParams<CMixer, 3>",
             "#define ZTRPAR_COUNT 0\n#define ZTRPAR_MODE 1\n#define ZTRPAR_RESET 2\n"
             "#define ZTRIN_LEFT 0\n",
             ".Min(1).Max(9)",
             ".Options(ZtrLabels<>)",
             "int m_Count = 3;",
             "int m_Mode = 0;",
             "ZtrParamDecl<CMixer>(ZTRPAR_RESET, \"Reset\",  ZTRP_DESIGNTIME_FLAG",
         }) {
        EXPECT_NE(texts.header.find(expected), std::string::npos) << expected << "\n"
                                                                  << texts.header;
    }
    EXPECT_EQ(texts.header.find("m_Reset"), std::string::npos);  // a command holds no value
    for (const char* expected : {
             "SetMaxNumInstances(4);",
             "SetNumIcons(3);",
             "SetIconResourceID(0, IDI_ICON_RESOURCE_ID);",
             "SetIconResourceID(2, IDI_ICON_RESOURCE_ID);",
             "case ZTRPAR_RESET:\n            // Add command handling code here",
             "ZTR_DECLARED_COMPONENT(Mixer, CMixer);",
         }) {
        EXPECT_NE(texts.source.find(expected), std::string::npos) << expected << "\n"
                                                                  << texts.source;
    }
    EXPECT_EQ(texts.source.find("SetIconResourceID(3"), std::string::npos);
    EXPECT_EQ(texts.tableLine, "    X(Mixer) \\\n");
}

TEST_F(NewLibGeneratorTest, SecondBlockJoinsTheProjectAndLeavesTheFirstAlone) {
    const fs::path project = root / "Tests";
    const CGenerated first = GenerateBlock(Block("First"), project.string(), "/sdk");
    ASSERT_TRUE(first.error.empty()) << first.error;
    EXPECT_TRUE(first.createdProject);
    const std::string firstHeader = ReadText(project / "First.h");
    EXPECT_NE(ReadText(project / "CMakeLists.txt").find("set(ZontaraSDK_DIR \"/sdk\""),
              std::string::npos);
    EXPECT_EQ(ReadProjectName(project.string()), "Tests");

    CWizardData second = Block("Second");
    second.projectName = "Ignored";  // the project's own name wins
    const CGenerated added = GenerateBlock(second, project.string(), "/other");
    ASSERT_TRUE(added.error.empty()) << added.error;
    EXPECT_FALSE(added.createdProject);
    EXPECT_NE(first.clsid, added.clsid);
    EXPECT_EQ(ReadText(project / "First.h"), firstHeader);
    const std::string library = ReadText(project / "library.cpp");
    EXPECT_NE(library.find("    X(First) \\\n    X(Second) \\\n//%%COMPONENTS%%"),
              std::string::npos)
        << library;
    EXPECT_NE(ReadText(project / "Second.h").find("#include \"Tests.h\""), std::string::npos);
    EXPECT_NE(ReadText(project / "CMakeLists.txt").find("\"/sdk\""), std::string::npos);
}

TEST_F(NewLibGeneratorTest, BadInputIsRefusedAndTheFolderStaysAsItWas) {
    const fs::path project = root / "Tests";
    ASSERT_TRUE(GenerateBlock(Block("First"), project.string(), "/sdk").error.empty());
    fs::create_directory(root / "plain");
    std::ofstream(root / "plain" / "notes.txt") << "mine";
    std::ofstream(root / "a_file") << "x";

    struct Case {
        const char* what;
        CWizardData data;
        fs::path folder;
    };
    CWizardData emptied = Block(SanitizeComponentName("()!?"));
    CWizardData digitLed = Block("2nd");
    CWizardData badLibrary = Block("Fine");
    badLibrary.projectName = "my-blocks";
    CWizardData twice = Block("Twice");
    twice.params = {MakeParamEntry(*FindParamKind("Integer"), "gain", "", {}, "", "", {}),
                    MakeParamEntry(*FindParamKind("Double"), "Gain", "", {}, "", "", {})};
    CWizardData badDefault = Block("BadDefault");
    badDefault.params = {MakeParamEntry(*FindParamKind("Integer"), "n", "many", {}, "", "", {})};
    CWizardData badCount = Block("BadCount");
    badCount.iconCount = "two";
    CWizardData datatype = Block("Thing");
    datatype.isDatatype = 1;
    const std::vector<Case> cases = {
        {"a name the sanitiser empties", emptied, project},
        {"a digit-led name", digitLed, project},
        {"a library name that is no identifier", badLibrary, root / "new"},
        {"two parameters of one id", twice, project},
        {"a default that is no number", badDefault, project},
        {"an icon count that is no number", badCount, project},
        {"a datatype", datatype, project},
        {"an existing block", Block("First"), project},
        {"an existing folder that is no project", Block("Fine"), root / "plain"},
        {"an unwritable target", Block("Fine"), root / "a_file" / "lib"},
    };
    const std::string before = Snapshot(root);
    for (const Case& c : cases) {
        const CGenerated result = GenerateBlock(c.data, c.folder.string(), "/sdk");
        EXPECT_FALSE(result.error.empty()) << c.what;
        EXPECT_TRUE(result.files.empty()) << c.what;
        EXPECT_EQ(Snapshot(root), before) << c.what;
    }
}

}  // namespace
