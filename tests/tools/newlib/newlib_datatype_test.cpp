// The sources the generator writes for a datatype and what it adds to the library, the command
// line that asks for one, and what it refuses or rolls back without touching the folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "newlib/block_generator.h"
#include "newlib/command_line.h"
#include "newlib/datatype_generator.h"
#include "newlib/project_datatypes.h"
#include "newlib/wizard_rules.h"
#include "newlib_test_folder.h"
#include "newlib_test_record.h"

namespace {

using namespace ztr::newlib;
using newlibtest::Component;
using newlibtest::Snapshot;
using tooltest::ReadText;
namespace fs = std::filesystem;

constexpr const char* kClassId = "{01234567-89AB-CDEF-0123-456789ABCDEF}";
constexpr const char* kInterfaceId = "{FEDCBA98-7654-3210-FEDC-BA9876543210}";

CWizardData Datatype(const std::string& name) {
    return Component(name, 1);
}

std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++count;
    }
    return count;
}

bool InOrder(const std::string& text, const std::vector<std::string>& parts) {
    std::size_t at = 0;
    for (const std::string& part : parts) {
        at = text.find(part, at);
        if (at == std::string::npos) {
            return false;
        }
        at += part.size();
    }
    return true;
}

TEST(NewLibDatatypeTest, TextsCarryTheRecordAndOnlyTheStayingMarkers) {
    CWizardData data = Datatype("My_Tally");
    data.version = "2.0 \"beta\"";
    const CDatatypeTexts texts = DatatypeTexts(data, "Tests", kClassId, kInterfaceId);
    const std::string initializer =
        "{0x01234567, 0x89AB, 0xCDEF, { 0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF} }";
    struct Case {
        const char* what;
        const std::string& text;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"header",
         texts.header,
         {"#ifndef My_Tally_DATA_TYPE\n#define My_Tally_DATA_TYPE", "#include \"Tests.h\"",
          "class CDTMy_Tally : public CZtrDatatype<IDTMy_Tally> {",
          "return CreateObject<CDTMy_Tally>(ppNewComponent, pCLSID);",
          "STDMETHOD(GetSerializedSize)(DWORD* pdwSize) override;", "// IDTMy_Tally Methods",
          "std::string m_csInfoStr;", "ZTR_MY_TALLY_INIT_DATA initData{};"}},
        {"source",
         texts.source,
         {"CZtrDatatype<IDTMy_Tally>(pCLSID, IID_IDTMy_Tally, IID_IZontaraDatatypeDisp)",
          "m_csInfoStr(\"Uninitialized\")", "m_csInfoStr = \"Initialized\";",
          "return CZtrDatatype<IDTMy_Tally>::CopyFrom(pDatatype);",
          "return dwSize == 0 ? S_OK : E_FAIL;", "*pdwSize = sizeof(initData);"}},
        {"init data", texts.initData, {"struct ZTR_MY_TALLY_INIT_DATA {\n", "int iReserved;"}},
        {"interface",
         texts.interfaceDecl,
         {"// {FEDCBA98-7654-3210-FEDC-BA9876543210}: the interface IDTMy_Tally\n",
          "inline constexpr IID IID_IDTMy_Tally = {0xFEDCBA98, 0x7654, 0x3210, { 0xFE,",
          "struct IDTMy_Tally : IZontaraDatatype {"}},
        {"class id",
         texts.classId,
         {"// {01234567-89AB-CDEF-0123-456789ABCDEF}: the class DTMy_Tally\n",
          "inline constexpr CLSID CLSID_DTMy_Tally = " + initializer + ";"}},
        {"records",
         texts.records,
         {"#include \"My_Tally.h\"", "&CLSID_DTMy_Tally,\n    CDTMy_Tally::CreateInstance,",
          "\"My_Tally\",\n    \"Test_Lab\",\n    \"2.0 \\\"beta\\\"\",\n    \"Tests\",\n"
          "    true,\n    true);",
          "CRegistryData cRegistryInfoMy_Tally(&CLSID_DTMy_Tally, &IID_IDTMy_Tally, "
          "\"IDTMy_Tally\");"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.text.find("%%"), std::string::npos) << c.what << "\n" << c.text;
        EXPECT_EQ(c.text.find("$$root$$"), std::string::npos) << c.what;
        for (const std::string& expected : c.expected) {
            EXPECT_NE(c.text.find(expected), std::string::npos)
                << c.what << ": " << expected << "\n"
                << c.text;
        }
    }
}

// Two datatypes and then a block that carries the first: each datatype adds its parts in front of
// the insertion points, which stay; the library's id and the block table are left alone.
TEST(NewLibDatatypeTest, DatatypesJoinTheProjectAndItsBlocksCarryThem) {
    const tooltest::CTempFolder temporary("newlib-test");
    const fs::path project = temporary.path / "Tests";
    const CGenerated tally = GenerateDatatype(Datatype("Tally"), project.string(), "/sdk");
    ASSERT_TRUE(tally.error.empty()) << tally.error;
    EXPECT_TRUE(tally.createdProject);
    const std::vector<std::string> written = {
        (project / "CMakeLists.txt").string(), (project / "TestsAboutDlg.cpp").string(),
        (project / "Tally.h").string(),        (project / "Tally.cpp").string(),
        (project / "Tests.h").string(),        (project / "library.cpp").string()};
    EXPECT_EQ(tally.files, written);
    const std::string firstHeader = ReadText(project / "Tests.h");
    const std::size_t libraryId = firstHeader.find("inline constexpr GUID LIBID_Tests");
    ASSERT_NE(libraryId, std::string::npos);
    const std::string libraryIdLine =
        firstHeader.substr(libraryId, firstHeader.find('\n', libraryId) - libraryId);

    const CGenerated count = GenerateDatatype(Datatype("Count"), project.string(), "/other");
    ASSERT_TRUE(count.error.empty()) << count.error;
    EXPECT_FALSE(count.createdProject);
    EXPECT_NE(count.clsid, tally.clsid);
    EXPECT_NE(count.iid, tally.iid);
    const std::string header = ReadText(project / "Tests.h");
    EXPECT_NE(header.find(libraryIdLine), std::string::npos);
    for (const char* marker :
         {"//%%NEW_INITDATA_STRUCT%%", "//%%NEW_DATA_TYPE%%", "//%%ZONTARA_NEW_COCLASS%%"}) {
        EXPECT_EQ(Count(header, marker), 1u) << marker;
    }
    EXPECT_TRUE(
        InOrder(header, {"ZTR_TALLY_INIT_DATA", "ZTR_COUNT_INIT_DATA", "//%%NEW_INITDATA_STRUCT%%",
                         "struct IDTTally", "struct IDTCount", "//%%NEW_DATA_TYPE%%",
                         "CLSID_DTTally =", "CLSID_DTCount =", "//%%ZONTARA_NEW_COCLASS%%"}))
        << header;
    const std::string library = ReadText(project / "library.cpp");
    EXPECT_TRUE(InOrder(library, {"//%%COMPONENTS%%", "ZTR_COMPONENT_TABLE", "cFactoryInfoTally",
                                  "cFactoryInfoCount", "//%%DATATYPES%%"}))
        << library;
    EXPECT_EQ(ReadText(project / "CMakeLists.txt").find("/other"), std::string::npos);

    const std::vector<CDatatypeChoice> own = ProjectDatatypes(project.string());
    ASSERT_EQ(own.size(), 2u);
    EXPECT_EQ(own[0].name, "Tally");
    EXPECT_EQ(own[0].clsid, tally.clsid);
    ASSERT_EQ(own[0].interfaces.size(), 1u);
    EXPECT_EQ(own[0].interfaces[0].first, tally.iid);
    EXPECT_EQ(own[0].interfaces[0].second, "IDTTally");
    EXPECT_EQ(own[1].clsid, count.clsid);

    // Once built, the registry lists the library's datatype too: it is offered once. Another
    // library's datatype of the same name gives way to the library's own.
    const CDatatypeChoice any{
        "CLSID_NULL", kNullClassId, {{kGeneralDatatypeIid, "IZontaraDatatype"}}};
    const CDatatypeChoice foreign{"Tally", kClassId, {{kInterfaceId, "IDTTally"}}};
    const std::vector<CDatatypeChoice> offered = WithProjectDatatypes({any, own[0], foreign}, own);
    ASSERT_EQ(offered.size(), 4u);
    EXPECT_EQ(offered[0].name, "CLSID_NULL");
    EXPECT_EQ(offered[1].clsid, tally.clsid);
    EXPECT_EQ(offered[2].clsid, count.clsid);
    EXPECT_EQ(offered[3].clsid, kClassId);

    // The block names the library's own datatype before anything is built or registered.
    CNewLibCommand command;
    const std::vector<CDatatypeChoice> registered = {any, foreign};
    ASSERT_EQ(ParseCommandLine({"--block", "Relay", "--input", "In:Tally", "--output", "Out:Count",
                                project.string()},
                               registered, command),
              "");
    ASSERT_EQ(command.data.inputs.size(), 1u);
    EXPECT_EQ(command.data.inputs[0].clsid, tally.clsid);
    EXPECT_EQ(command.data.inputs[0].iid, tally.iid);
    EXPECT_EQ(command.data.outputs[0].iid, count.iid);
    const CGenerated relay = GenerateBlock(command.data, project.string(), "/sdk");
    ASSERT_TRUE(relay.error.empty()) << relay.error;
    EXPECT_TRUE(InOrder(ReadText(project / "library.cpp"),
                        {"X(Relay)", "//%%COMPONENTS%%", "cFactoryInfoTally", "//%%DATATYPES%%"}));
    EXPECT_EQ(ReadText(project / "Tests.h"), header);
}

// A project made before datatypes could be added gets the sections with its first datatype.
TEST(NewLibDatatypeTest, AnOlderProjectGetsTheDatatypeSections) {
    const tooltest::CTempFolder temporary("newlib-test");
    const fs::path project = temporary.path / "Tests";
    ASSERT_TRUE(GenerateBlock(Component("First", 0), project.string(), "/sdk").error.empty());
    for (const char* file : {"Tests.h", "library.cpp"}) {
        std::string text = ReadText(project / file);
        text.erase(text.find("\n// The library's datatypes"));
        std::ofstream(project / file, std::ios::binary) << text << "\n";
    }
    ASSERT_EQ(ReadText(project / "Tests.h").find("%%NEW_DATA_TYPE"), std::string::npos);
    ASSERT_TRUE(GenerateDatatype(Datatype("Tally"), project.string(), "/sdk").error.empty());
    EXPECT_TRUE(InOrder(ReadText(project / "Tests.h"),
                        {"IDI_ICON_RESOURCE_ID", "#include \"zontara/datatype.h\"",
                         "ZTR_TALLY_INIT_DATA", "struct IDTTally", "//%%NEW_DATA_TYPE%%"}));
    EXPECT_TRUE(InOrder(ReadText(project / "library.cpp"),
                        {"ZTR_COMPONENT_TABLE", "zontara/sdk/registry_data.h", "cFactoryInfoTally",
                         "//%%DATATYPES%%"}));
    EXPECT_EQ(ProjectDatatypes(project.string()).size(), 1u);
}

TEST(NewLibDatatypeTest, RefusalsLeaveTheFolderAsItWas) {
    const tooltest::CTempFolder temporary("newlib-test");
    const fs::path& root = temporary.path;
    const fs::path project = root / "Tests";
    ASSERT_TRUE(GenerateDatatype(Datatype("Tally"), project.string(), "/sdk").error.empty());
    ASSERT_TRUE(GenerateDatatype(Datatype("Gone"), project.string(), "/sdk").error.empty());
    fs::remove(project / "Gone.h");  // the developer removed the files, not the declarations
    fs::remove(project / "Gone.cpp");
    ASSERT_TRUE(GenerateBlock(Component("DTFoo", 0), project.string(), "/sdk").error.empty());
    fs::create_directory(root / "plain");
    std::ofstream(root / "plain" / "notes.txt") << "mine";
    std::ofstream(root / "a_file") << "x";

    CWizardData emptied = Datatype(SanitizeComponentName("()!?"));
    CWizardData noCompany = Datatype("Fine");
    noCompany.company.clear();
    CWizardData dottedCompany = Datatype("Fine");
    dottedCompany.company = "a.b";
    CWizardData newLibrary = Datatype("Lib");
    newLibrary.projectName = "Lib";
    struct Case {
        const char* what;
        CWizardData data;
        fs::path folder;
        bool datatype = true;
    };
    const std::vector<Case> cases = {
        {"a name the sanitiser empties", emptied, project},
        {"a digit-led name", Datatype("2nd"), project},
        {"no company", noCompany, project},
        {"a company with a dot", dottedCompany, project},
        {"a block record", Component("Fine", 0), project},
        {"an existing datatype", Datatype("Tally"), project},
        {"a datatype whose declarations stayed", Datatype("Gone"), project},
        {"the class of the block DTFoo", Datatype("Foo"), project},
        {"the files of a block", Datatype("DTFoo"), project},
        {"the library header's name", Datatype("Tests"), project},
        {"the start-up's name", Datatype("library"), project},
        {"the about box's name", Datatype("TestsAboutDlg"), project},
        {"a new library's own name", newLibrary, root / "Lib"},
        {"an existing folder that is no project", Datatype("Fine"), root / "plain"},
        {"an unwritable target", Datatype("Fine"), root / "a_file" / "lib"},
        {"a block taking a datatype's ids", Component("DTTally", 0), project, false},
        {"a block with the library's name", Component("Lib", 0), root / "Lib", false},
        {"a block named as the start-up", Component("library", 0), project, false},
    };
    const std::string before = Snapshot(root);
    for (const Case& c : cases) {
        CWizardData data = c.data;
        if (c.folder.filename() == "Lib") {
            data.projectName = "Lib";
        }
        const CGenerated result = c.datatype ? GenerateDatatype(data, c.folder.string(), "/sdk")
                                             : GenerateBlock(data, c.folder.string(), "/sdk");
        EXPECT_FALSE(result.error.empty()) << c.what;
        EXPECT_TRUE(result.files.empty()) << c.what;
        EXPECT_TRUE(result.clsid.empty()) << c.what;
        EXPECT_EQ(Snapshot(root), before) << c.what;
    }
}

// A write that fails half-way (the start-up, written last, cannot be replaced) puts back what was
// written before it: the new files go and the library header gets its old text again.
TEST(NewLibDatatypeTest, AFailedWriteRollsBackTheFilesWrittenBeforeIt) {
    const tooltest::CTempFolder temporary("newlib-test");
    const fs::path project = temporary.path / "Tests";
    ASSERT_TRUE(GenerateDatatype(Datatype("Tally"), project.string(), "/sdk").error.empty());
    fs::create_directory(project / "library.cpp.new");
    const std::string before = Snapshot(temporary.path);
    for (const CWizardData& data : {Datatype("Count"), Component("Relay", 0)}) {
        const CGenerated result = GenerateComponent(data, project.string(), "/sdk");
        EXPECT_NE(result.error.find("library.cpp"), std::string::npos) << result.error;
        EXPECT_TRUE(result.files.empty());
        EXPECT_EQ(Snapshot(temporary.path), before) << data.name;
    }
}

TEST(NewLibDatatypeTest, CommandLineAsksForADatatype) {
    CNewLibCommand command;
    ASSERT_EQ(ParseCommandLine({"--datatype", "My Type", "--company", "A B", "--version", "2",
                                "--libraries", "Mine;Tests", "some/Lib"},
                               {}, command),
              "");
    EXPECT_EQ(command.data.isDatatype, 1);
    EXPECT_EQ(command.data.name, "My_Type");
    EXPECT_EQ(command.data.nameU, "MY_TYPE");
    EXPECT_EQ(command.data.company, "A_B");
    EXPECT_EQ(command.data.version, "2");
    EXPECT_EQ(command.data.libraries, "Mine;Tests");
    EXPECT_EQ(command.data.projectName, "Lib");
    EXPECT_EQ(command.folder, "some/Lib");

    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    const std::vector<Case> refused = {
        {{"--datatype", "T", "--param", "Integer:n", "d"}, "--param is for blocks, not datatypes"},
        {{"--datatype", "T", "--polling", "d"}, "--polling is for blocks, not datatypes"},
        {{"--datatype", "T", "--input", "a:Any", "d"}, "--input is for blocks, not datatypes"},
        {{"--datatype", "T", "--block", "B", "d"}, "--block and --datatype exclude each other"},
        {{"--datatype", "T"}, "--block NAME (or --datatype NAME) and FOLDER are needed"},
        {{"--block", "B", "--input", "a:Nothing", "d"},
         "--input a:Nothing: no registered "
         "datatype Nothing"},
    };
    for (const Case& c : refused) {
        CNewLibCommand refusedCommand;
        EXPECT_EQ(ParseCommandLine(c.args, {}, refusedCommand), c.error) << c.args[2];
    }
}

}  // namespace
