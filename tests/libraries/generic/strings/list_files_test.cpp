// "ListFiles": the search, its order, looping, reversing and refreshing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>

#include "generic_clsids.h"
#include "generic_host.h"
#include "temp_folder.h"
#include "zontara/datatypes/generic.h"

namespace {

using gentest::GenericHost;

enum { kFileName = 0, kSubfolders = 2, kLoop = 3, kReverse = 4, kRefresh = 5 };

class ListFiles : public ::testing::Test {
protected:
    void SetUp() override {
        folder.Write("a.txt", "");
        folder.Write("b.txt", "");
        folder.Write("c.dat", "");
        folder.Write("noext", "");
        folder.Write("sub/d.txt", "");
        folder.Write("sub/deeper/e.txt", "");
    }

    // Runs `passes` passes and gives the paths output, relative to the folder.
    std::vector<std::string> Run(GenericHost& host, int passes) {
        host.scheduler.SetInput(0, CLSID_DTBang);
        for (int i = 0; i < passes; ++i)
            EXPECT_EQ(host.Execute(), S_OK);
        std::vector<std::string> paths;
        for (const gentest::Publication& p : host.scheduler.Published(0)) {
            std::string path = gentest::TextOf(p);
            EXPECT_EQ(path.rfind(folder.path(), 0), 0u) << path;
            paths.push_back(path.substr(folder.path().size()));
        }
        return paths;
    }

    TempFolder folder;
};

using Paths = std::vector<std::string>;

Paths Sorted(Paths paths) {
    std::sort(paths.begin(), paths.end());
    return paths;
}

TEST_F(ListFiles, ListsTheFolderBeforeItsSubfolders) {
    GenericHost host(CLSID_GenericListFiles);
    host.SetText(kFileName, folder.path() + "*.txt");
    host.SetInt(kLoop, 0);
    host.Connect();
    ASSERT_EQ(host.Init(), S_OK);
    const Paths paths = Run(host, 6);
    ASSERT_EQ(paths.size(), 4u);
    EXPECT_EQ(Sorted(Paths(paths.begin(), paths.begin() + 2)), (Paths{"a.txt", "b.txt"}));
    EXPECT_EQ(paths[2], "sub/d.txt");
    EXPECT_EQ(paths[3], "sub/deeper/e.txt");
    // Refresh starts the list again from the beginning.
    host.Command(kRefresh);
    EXPECT_EQ(Run(host, 1).size(), 5u);
}

TEST_F(ListFiles, StarDotStarTakesEveryNameAndSubfoldersCanBeLeftOut) {
    GenericHost host(CLSID_GenericListFiles);
    host.SetText(kFileName, folder.path() + "*.*");
    host.SetInt(kSubfolders, 0);
    host.SetInt(kLoop, 0);
    host.Connect();
    ASSERT_EQ(host.Init(), S_OK);
    EXPECT_EQ(Sorted(Run(host, 5)), (Paths{"a.txt", "b.txt", "c.dat", "noext"}));
}

TEST_F(ListFiles, ReverseAndLoopWalkBackwardsForEver) {
    GenericHost host(CLSID_GenericListFiles);
    host.SetText(kFileName, folder.path() + "sub/*.txt");
    host.SetInt(kReverse, 1);
    host.Connect();
    ASSERT_EQ(host.Init(), S_OK);
    EXPECT_EQ(Run(host, 5), (Paths{"sub/deeper/e.txt", "sub/d.txt", "sub/deeper/e.txt", "sub/d.txt",
                                   "sub/deeper/e.txt"}));
    EXPECT_EQ(host.GetInt(kReverse), 1);
    EXPECT_EQ(host.GetText(kFileName), folder.path() + "sub/*.txt");
    ZTR_PARAM_VALUE value{};
    EXPECT_EQ(host.block()->GetParam(kRefresh, &value), E_FAIL);
}

TEST_F(ListFiles, NoMatchOutputsNothingAndALinkLoopIsNotFollowed) {
    ASSERT_EQ(symlink(folder.path().c_str(), (folder.path() + "sub/loop").c_str()), 0);
    GenericHost host(CLSID_GenericListFiles);
    host.SetText(kFileName, folder.path() + "*.none");
    host.Connect();
    ASSERT_EQ(host.Init(), S_OK);
    EXPECT_TRUE(Run(host, 3).empty());
    host.SetText(kFileName, folder.path() + "d.*");
    host.Command(kRefresh);
    EXPECT_EQ(Run(host, 2), (Paths{"sub/d.txt", "sub/d.txt"}));
}

}  // namespace
