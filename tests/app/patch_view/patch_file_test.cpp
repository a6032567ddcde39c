// The patch file on disk: a failed save leaves the previous file as it was, and a damaged file is
// refused with a message; a file far larger than a patch is refused unread, a smaller one is read
// as it is checked.
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "patch_view_support.h"
#include "platform/archive.h"
#include "sample_ids.h"
#include "zontara/app/editor/label_view.h"
#include "zontara/app/editor/patch_file.h"
#include "zontara/app/editor/patch_view.h"

// An object whose record cannot be written, as when the disk fills up half-way.
class CUnwritableObject : public CObjectView {
    DECLARE_SERIAL(CUnwritableObject)
public:
    CUnwritableObject() = default;
    explicit CUnwritableObject(CObjectViewOwner* pOwner) : CObjectView(pOwner) {}
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring())
            throw CFileException(28, "", "No space left on device.");
    }
};

IMPLEMENT_SERIAL(CUnwritableObject, CObjectView, 2)

namespace patchviewtest {
namespace {

namespace fs = std::filesystem;

std::vector<BYTE> ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<BYTE>(std::istreambuf_iterator<char>(in), {});
}

class PatchFileTest : public PatchViewTest {
protected:
    PatchFileTest() {
        dir = fs::path(::testing::TempDir()) / ("patch_file_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~PatchFileTest() override { fs::remove_all(dir); }

    size_t FilesInDir() const {
        return static_cast<size_t>(std::distance(fs::directory_iterator(dir), {}));
    }

    fs::path dir;
};

TEST_F(PatchFileTest, AFailedSaveLeavesThePreviousFileIntact) {
    const fs::path path = dir / "patch.ztr";
    CPatchView view;
    Insert(view, CLSID_SampleCounter, POINT{50, 50});
    std::string error;
    ASSERT_TRUE(ztr::SavePatchFile(path.string(), view, &error)) << error;
    const std::vector<BYTE> before = ReadAll(path);
    EXPECT_EQ(before, Store(view));

    view.AddObject(new CUnwritableObject(&view), FALSE);
    EXPECT_FALSE(ztr::SavePatchFile(path.string(), view, &error));
    EXPECT_NE(error.find("No space left"), std::string::npos) << error;
    EXPECT_EQ(ReadAll(path), before);
    EXPECT_EQ(FilesInDir(), 1u);  // no temporary file left behind

    EXPECT_FALSE(ztr::SavePatchFile((dir / "missing" / "patch.ztr").string(), view, &error));
    EXPECT_FALSE(error.empty());
}

TEST_F(PatchFileTest, ASaveReplacesTheFileAndLoadsBack) {
    const fs::path path = dir / "patch.ztr";
    { std::ofstream(path, std::ios::binary) << "old contents"; }
    CPatchView view;
    Insert(view, CLSID_SampleGain, POINT{50, 50});
    std::string error;
    ASSERT_TRUE(ztr::SavePatchFile(path.string(), view, &error)) << error;
    EXPECT_EQ(FilesInDir(), 1u);
    std::unique_ptr<CPatchView> pLoaded = ztr::LoadPatchFile(path.string(), &error);
    ASSERT_NE(pLoaded, nullptr) << error;
    EXPECT_EQ(Store(*pLoaded), ReadAll(path));
}

TEST_F(PatchFileTest, SavingOverASymbolicLinkWritesTheLinkedFileAndKeepsItsMode) {
    const fs::path target = dir / "real.ztr";
    const fs::path link = dir / "link.ztr";
    { std::ofstream(target, std::ios::binary) << "old contents"; }
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink(target.filename(), link);
    CPatchView view;
    Insert(view, CLSID_SampleGain, POINT{50, 50});
    std::string error;
    ASSERT_TRUE(ztr::SavePatchFile(link.string(), view, &error)) << error;
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadAll(target), Store(view));
    EXPECT_EQ(fs::status(target).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(FilesInDir(), 2u);
}

TEST_F(PatchFileTest, ADamagedOrMissingFileIsRefusedWithAMessage) {
    const fs::path path = dir / "damaged.ztr";
    {
        CPatchView view;
        Insert(view, CLSID_SampleCounter, POINT{50, 50});
        std::vector<BYTE> bytes = Store(view);
        bytes.resize(bytes.size() / 2);
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
    }
    std::string error;
    EXPECT_EQ(ztr::LoadPatchFile(path.string(), &error), nullptr);
    EXPECT_NE(error.find("Cannot load"), std::string::npos) << error;
    EXPECT_EQ(InUse(), 0);

    EXPECT_EQ(ztr::LoadPatchFile((dir / "none.ztr").string(), &error), nullptr);
    EXPECT_NE(error.find("Cannot open"), std::string::npos) << error;

    // A document that holds a null reference instead of a patch.
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write("\1\0\0\0\0\0", 6);
    }
    EXPECT_EQ(ztr::LoadPatchFile(path.string(), &error), nullptr);
    EXPECT_NE(error.find("no patch"), std::string::npos) << error;
}

long PeakMemoryKb() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Sparse files of zeros: one above the bound, refused by its size, and one at it, whose first
// record already shows it holds no patch. Neither is taken into memory.
TEST_F(PatchFileTest, AHugeFileIsRefusedWithoutBeingReadWhole) {
    struct Case {
        std::uintmax_t size;
        const char* error;
    };
    for (const Case& c : {Case{(std::uintmax_t{4} << 30) + 1, "far more than any patch"},
                          Case{std::uintmax_t{256} << 20, "holds no patch"}}) {
        SCOPED_TRACE(c.size);
        const fs::path path = dir / "huge.ztr";
        { std::ofstream create(path, std::ios::binary | std::ios::trunc); }
        fs::resize_file(path, c.size);
        const long before = PeakMemoryKb();
        std::string error;
        EXPECT_EQ(ztr::LoadPatchFile(path.string(), &error), nullptr);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_LT(PeakMemoryKb() - before, 16 * 1024);
        fs::remove(path);
    }
}

}  // namespace
}  // namespace patchviewtest
