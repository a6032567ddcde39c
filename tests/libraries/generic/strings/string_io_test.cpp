// The string sources and sinks: "FromFile", "Generator" (timer and Sync variants), "LogToFile"
// and "StringToMessageBar".
#include <gtest/gtest.h>

#include "generic_clsids.h"
#include "generic_host.h"
#include "temp_folder.h"
#include "zontara/datatypes/generic.h"

namespace {

using gentest::GenericHost;

// The texts the block published on output 0, in order.
std::vector<std::string> Outputs(GenericHost& host) {
    std::vector<std::string> texts;
    for (const gentest::Publication& p : host.scheduler.Published(0))
        texts.push_back(gentest::TextOf(p));
    return texts;
}

TEST(StringSources, TheSyncRecordsArePassiveBehindASyncInput) {
    struct Case {
        CLSID clsid;
        bool sync;
        const char* firstParam;
    };
    const Case cases[] = {{CLSID_GenericFromFile, false, "Period"},
                          {CLSID_GenericFromFileSync, true, "Filename"},
                          {CLSID_GenericGenerator, false, "Period"},
                          {CLSID_GenericGeneratorSync, true, "String"}};
    for (const Case& c : cases) {
        GenericHost host(c.clsid);
        ZTR_BLOCK_INFO* info = host.Info();
        SCOPED_TRACE(c.firstParam);
        EXPECT_EQ(info->iNumInputs, c.sync ? 1 : 0);
        EXPECT_EQ(info->dwSchedulerFlags, c.sync ? 2u : 1u);
        EXPECT_STREQ(info->pParam[0].pchName, c.firstParam);
        EXPECT_EQ(info->iNumParams, c.sync ? (c.firstParam[0] == 'F' ? 2 : 1)
                                           : (c.clsid == CLSID_GenericFromFile ? 3 : 2));
    }
}

TEST(FromFile, OutputsTheLinesThenStartsAgainWithLoop) {
    TempFolder folder;
    const std::string file = folder.Write("two.txt", "line 1\r\nline 2\n");
    GenericHost host(CLSID_GenericFromFile);
    host.SetText(1, file);
    host.SetInt(0, 40);
    host.Connect();
    ASSERT_EQ(host.Init(), S_OK);
    EXPECT_EQ(host.scheduler.PollingTimes(), std::vector<DWORD>{40});
    for (int pass = 0; pass < 6; ++pass)
        ASSERT_EQ(host.Execute(), S_OK);
    // The pass that finds the end outputs nothing; lines keep their newline.
    EXPECT_EQ(Outputs(host),
              (std::vector<std::string>{"line 1\n", "line 2\n", "line 1\n", "line 2\n"}));
    host.SetInt(0, 5);
    EXPECT_EQ(host.scheduler.PollingTimes(), (std::vector<DWORD>{40, 5}));
    EXPECT_EQ(host.Done(), S_OK);
}

TEST(FromFile, WithoutLoopStopsAtTheEnd) {
    TempFolder folder;
    const std::string file = folder.Write("one.txt", "last line without newline");
    GenericHost host(CLSID_GenericFromFileSync);
    host.SetText(0, file);
    host.SetInt(1, 0);
    host.Connect();
    host.scheduler.SetInput(0, CLSID_DTBang);
    ASSERT_EQ(host.Init(), S_OK);
    EXPECT_TRUE(host.scheduler.PollingTimes().empty());
    for (int pass = 0; pass < 4; ++pass)
        ASSERT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(Outputs(host), std::vector<std::string>{"last line without newline"});
}

TEST(FromFile, AFileThatCannotBeOpenedFailsInit) {
    TempFolder folder;
    GenericHost host(CLSID_GenericFromFile);
    host.SetText(1, folder.path() + "missing.txt");
    host.Connect();
    EXPECT_EQ(host.Init(), E_FAIL);
    EXPECT_EQ(host.manager.Texts(ZTRM_ERROR_LEVEL),
              std::vector<std::string>{"String.Input.StringFromFile::Init -- Failed to open file " +
                                       folder.path() + "missing.txt\n"});
}

TEST(FromFile, ANewFileThatFailsKeepsThePreviousOne) {
    TempFolder folder;
    const std::string first = folder.Write("a.txt", "a1\na2\n");
    GenericHost host(CLSID_GenericFromFile);
    host.SetText(1, first);
    host.Connect();
    ASSERT_EQ(host.Init(), S_OK);
    ASSERT_EQ(host.Execute(), S_OK);
    ASSERT_EQ(host.SetText(1, folder.path() + "nope.txt"), S_OK);
    EXPECT_EQ(host.GetText(1), first);
    EXPECT_EQ(host.manager.Texts(ZTRM_ERROR_LEVEL).size(), 1u);
    ASSERT_EQ(host.Execute(), S_OK);  // the previous file, opened again from its start
    const std::string second = folder.Write("b.txt", "b1\n");
    ASSERT_EQ(host.SetText(1, second), S_OK);
    ASSERT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(Outputs(host), (std::vector<std::string>{"a1\n", "a1\n", "b1\n"}));
}

TEST(Generator, OutputsItsStringAtEveryPass) {
    GenericHost host(CLSID_GenericGeneratorSync);
    host.SetText(0, "tick");
    host.Connect();
    host.scheduler.SetInput(0, CLSID_DTBang);
    ASSERT_EQ(host.Init(), S_OK);
    ASSERT_EQ(host.Execute(), S_OK);
    host.SetText(0, "tock");
    ASSERT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(Outputs(host), (std::vector<std::string>{"tick", "tock"}));
    EXPECT_TRUE(host.Info()->pParam[0].dwFlags & ZTRP_EXPORTED_FLAG);
}

TEST(LogToFile, WritesTheStringsAsTheyComeAppendingOrFromEmpty) {
    TempFolder folder;
    const std::string file = folder.Write("log.txt", "old\r\n");
    for (bool append : {true, false}) {
        SCOPED_TRACE(append);
        folder.Write("log.txt", "old\r\n");
        GenericHost host(CLSID_GenericLogToFile);
        host.SetText(0, file);
        host.SetInt(1, append);
        host.Connect();
        IZontaraDatatype* in = host.scheduler.SetInput(0, CLSID_DTString);
        ASSERT_EQ(host.Init(), S_OK);
        EXPECT_EQ(folder.Read("log.txt"), append ? "old\r\n" : "");
        gentest::SetStringValue(in, "one\n");
        ASSERT_EQ(host.Execute(), S_OK);
        gentest::SetStringValue(in, "");  // no text: nothing written
        ASSERT_EQ(host.Execute(), S_OK);
        gentest::SetStringValue(in, "two");
        ASSERT_EQ(host.Execute(), S_OK);
        ASSERT_EQ(host.Done(), S_OK);
        EXPECT_EQ(folder.Read("log.txt"), std::string(append ? "old\r\n" : "") + "one\r\ntwo");
    }
}

// /dev/full opens but takes no write: the lock fails there, not the run's every entry. Each
// failure says which file and the system's reason.
TEST(LogToFile, AFileThatCannotBeOpenedOrWrittenFailsInit) {
    const struct {
        std::string file;
        std::string reason;
    } cases[] = {
        {"/nonexistent-folder/log.txt",
         "cannot open \"/nonexistent-folder/log.txt\": No such file or directory"},
        {"/dev/full", "cannot write \"/dev/full\": No space left on device"},
    };
    for (const auto& c : cases) {
        GenericHost host(CLSID_GenericLogToFile);
        host.SetText(0, c.file);
        host.Connect();
        host.scheduler.SetInput(0, CLSID_DTString);
        EXPECT_EQ(host.Init(), E_FAIL) << c.file;
        EXPECT_EQ(host.manager.Texts(ZTRM_ERROR_LEVEL),
                  (std::vector<std::string>{
                      "String.Output.StringToFile::Init -- Failed to open file " + c.file + "\n",
                      c.reason + "\n"}));
    }
}

TEST(StringToMessageBar, PrintsEachTextAsAMessage) {
    GenericHost host(CLSID_GenericStringToMessageBar);
    host.Connect();
    IZontaraDatatype* in = host.scheduler.SetInput(0, CLSID_DTString);
    gentest::SetStringValue(in, "100% done");
    ASSERT_EQ(host.Execute(), S_OK);
    gentest::SetStringValue(in, "");
    ASSERT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(host.manager.Texts(ZTRM_MESSAGE_LEVEL), std::vector<std::string>{"100% done\n"});
}

}  // namespace
