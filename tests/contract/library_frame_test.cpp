// The frame every plug-in library keeps, run over every block library and datatype library the
// build installs, all registered and loaded together as an installation has them: its component
// table, written out as text, equals its checked-in golden table (so no refactor moves a
// component index, class id, name, ProgID, parameter id or type that patches and the registry
// store), and every icon a block names is one of the library's resources.
//
// To write the golden tables again after a deliberate change of a table:
//     ninja -C build frame-goldens
// (the program run with --write-golden), then review the difference before committing it.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QFile>
#include <QString>
#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "datatype_test_support.h"
#include "identity_table.h"
#include "platform/unknown.h"
#include "temp_folder.h"
#include "zontara/block.h"
#include "zontara/contract_ids.h"
#include "zontara/sdk/plugin_exports.h"

namespace {

bool g_writeGolden = false;

std::vector<std::string> Split(const std::string& all, char separator) {
    std::vector<std::string> parts;
    std::istringstream in(all);
    for (std::string part; std::getline(in, part, separator);) {
        if (!part.empty())
            parts.push_back(part);
    }
    return parts;
}

// Every installed library: its target name and its file.
struct Library {
    std::string name;
    std::string path;
};

void PrintTo(const Library& library, std::ostream* out) {
    *out << library.name;
}

std::vector<Library> Libraries() {
    std::vector<Library> libraries;
    const std::vector<std::string> names = Split(ZTR_FRAME_LIBRARY_NAMES, '|');
    const std::vector<std::string> paths = Split(ZTR_FRAME_LIBRARY_PATHS, '|');
    for (std::size_t i = 0; i < std::min(names.size(), paths.size()); ++i)
        libraries.push_back({names[i], paths[i]});
    return libraries;
}

// The datatype libraries first, as the blocks' pins name their datatypes.
std::vector<std::string> RegistrationOrder() {
    std::vector<std::string> datatypes;
    std::vector<std::string> blocks;
    for (const Library& library : Libraries()) {
        const bool datatype = library.name.find("Datatype") != std::string::npos;
        (datatype ? datatypes : blocks).push_back(library.path);
    }
    datatypes.insert(datatypes.end(), blocks.begin(), blocks.end());
    return datatypes;
}

std::string GoldenPath(const std::string& name) {
    return std::string(ZTR_FRAME_GOLDEN_DIR) + "/" + name + ".txt";
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The libraries stay loaded for the program's life, as in the editor.
class LibraryFrame : public ::testing::TestWithParam<Library> {
protected:
    void SetUp() override {
        m_library = dlopen(GetParam().path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
        ASSERT_NE(m_library, nullptr) << dlerror();
    }

    void* m_library = nullptr;
};

TEST_P(LibraryFrame, ItsComponentTableEqualsTheGoldenTable) {
    const std::string golden = GoldenPath(GetParam().name);
    const std::string table = contracttest::IdentityTable(m_library, GetParam().name);
    if (g_writeGolden) {
        std::ofstream(golden, std::ios::binary) << table;
        GTEST_SKIP() << "wrote " << golden;
    }
    const std::vector<std::string> expected = Split(ReadFile(golden), '\n');
    const std::vector<std::string> actual = Split(table, '\n');
    ASSERT_FALSE(expected.empty()) << "no golden table at " << golden;
    // The first line that differs says which component and which fact moved.
    for (std::size_t i = 0; i < std::min(expected.size(), actual.size()); ++i) {
        ASSERT_EQ(actual[i], expected[i]) << "line " << i + 1 << " of " << golden;
    }
    EXPECT_EQ(actual.size(), expected.size()) << "lines of " << golden;
}

using GetClassObjectFn = HRESULT (*)(REFCLSID, REFIID, void**);

TEST_P(LibraryFrame, EveryIconABlockNamesIsAResourceOfTheLibrary) {
    const auto count =
        reinterpret_cast<ZTR_PFN_GetNumOfComponents>(dlsym(m_library, "GetNumOfComponents"));
    const auto clsidAt = reinterpret_cast<ZTR_PFN_GetCLSID>(dlsym(m_library, "GetCLSID"));
    const auto getClassObject =
        reinterpret_cast<GetClassObjectFn>(dlsym(m_library, "DllGetClassObject"));
    ASSERT_TRUE(count != nullptr && clsidAt != nullptr && getClassObject != nullptr);
    for (int i = 0; i < count(); ++i) {
        SCOPED_TRACE("component " + std::to_string(i));
        dttest::Ptr<IClassFactory> factory;
        ASSERT_EQ(getClassObject(*clsidAt(i), IID_IClassFactory, factory.out()), S_OK);
        dttest::Ptr<IZontaraBlock> block;
        if (factory->CreateInstance(nullptr, IID_IZontaraBlock, block.out()) != S_OK)
            continue;  // a datatype, or a block not written yet
        ZTR_BLOCK_INFO* info = nullptr;
        ASSERT_EQ(block->GetBlockInfo(&info), S_OK);
        for (int k = 0; k < info->iNumIcons; ++k) {
            const QString icon = QString(":/%1/icons/%2")
                                     .arg(QString::fromStdString(GetParam().name))
                                     .arg(info->lpdwIconResource[k]);
            EXPECT_TRUE(QFile::exists(icon)) << icon.toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Installed, LibraryFrame, ::testing::ValuesIn(Libraries()),
                         [](const ::testing::TestParamInfo<Library>& info) {
                             return info.param.name;
                         });

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> arguments;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--write-golden") == 0)
            g_writeGolden = true;
        else
            arguments.push_back(argv[i]);
    }
    int count = static_cast<int>(arguments.size());
    arguments.push_back(nullptr);
    // A combo of sound devices lists the machine's own: the tables are described as a machine
    // with no sound device configured sees them, so that they read the same everywhere.
    const std::string noDevices =
        (tempfolder::OwnTempFolder("ztr-library-frame-test") / "no_sound_devices.conf").string();
    std::ofstream{noDevices};
    setenv("ALSA_CONFIG_PATH", noDevices.c_str(), 1);
    unsetenv("ZONTARA_AUDIO_BACKEND");
    // The about boxes are widgets.
    QApplication application(count, arguments.data());
    ::testing::InitGoogleTest(&count, arguments.data());
    ::testing::AddGlobalTestEnvironment(new dttest::RegisteredLibraries(RegistrationOrder()));
    return RUN_ALL_TESTS();
}
