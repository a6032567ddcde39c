// The program's own switches (any prefix, either introducer, any case, first match in a fixed
// order) and what is left for the document commands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zontara/app/shell/zontara_app.h"

namespace {

struct SwitchCase {
    std::vector<std::string> args;  // after the program's name
    // Expected flags, in the order AutoStart, AutoQuit, Hidden, RegServer, UnregServer, Embedding.
    const char* expected;
};

std::string Flags(const CAppSwitches& s) {
    std::string flags;
    for (BOOL b :
         {s.bAutoStart, s.bAutoQuit, s.bHidden, s.bRegServer, s.bUnregServer, s.bEmbedding}) {
        flags += b ? '1' : '0';
    }
    return flags;
}

TEST(CommandLineTest, SwitchesMatchTheFirstNameTheyArePrefixesOf) {
    const SwitchCase cases[] = {
        {{}, "000000"},
        {{"-AutoStart"}, "100000"},
        {{"/autostart"}, "100000"},
        {{"/Auto"}, "100000"},  // the first of AutoStart and AutoQuit
        {{"-"}, "100000"},      // empty text: a prefix of every name, so the first
        {{"/"}, "100000"},
        {{"/AutoStartX"}, "000000"},  // longer than every name
        {{"-autoq"}, "010000"},
        {{"/AUTOQUIT"}, "010000"},
        {{"-h"}, "001000"},
        {{"/R"}, "000100"},
        {{"-u"}, "000010"},
        {{"-UnregServer"}, "000010"},
        {{"-e"}, "001001"},  // Embedding implies Hidden
        {{"/Embedding"}, "001001"},
        {{"-x"}, "000000"},
        {{"AutoStart"}, "000000"},  // a plain argument is a file name, not a switch
        {{"-AutoStart", "-AutoQuit", "-Hidden", "patch.ztr"}, "111000"},
        {{"--AutoStart"}, "000000"},
        {{"/tmp/patch.ztr"}, "000000"},
    };
    for (const SwitchCase& c : cases) {
        std::vector<std::string> args{"zontara"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        EXPECT_EQ(Flags(CZontaraApp::ParseSwitches(args)), c.expected)
            << (c.args.empty() ? std::string("(none)") : c.args.front());
    }
}

TEST(CommandLineTest, TheProgramNameIsNeverASwitch) {
    EXPECT_EQ(Flags(CZontaraApp::ParseSwitches({"-Hidden"})), "000000");
}

TEST(CommandLineTest, TheDocumentCommandComesFromWhatIsLeft) {
    struct ShellCase {
        std::vector<std::string> args;
        CShellCommandInfo::EShellCommand command;
        const char* file;
        BOOL bShowSplash;
    };
    const ShellCase cases[] = {
        {{}, CShellCommandInfo::FileNew, "", TRUE},
        {{"-Hidden", "-AutoStart"}, CShellCommandInfo::FileNew, "", TRUE},
        {{"-AutoStart", "a.ztr"}, CShellCommandInfo::FileOpen, "a.ztr", TRUE},
        {{"a.ztr", "b.ztr"}, CShellCommandInfo::FileOpen, "a.ztr", TRUE},
        {{"-dde"}, CShellCommandInfo::FileDDE, "", TRUE},
        {{"/p", "a.ztr"}, CShellCommandInfo::FilePrint, "a.ztr", TRUE},
        {{"/pt", "a.ztr", "printer"}, CShellCommandInfo::FilePrintTo, "a.ztr", TRUE},
        {{"-Unregister"}, CShellCommandInfo::AppUnregister, "", TRUE},
        // A start by COM activation makes no empty document and shows no splash.
        {{"-Embedding"}, CShellCommandInfo::FileNothing, "", FALSE},
        {{"-Automation"}, CShellCommandInfo::FileNothing, "", FALSE},
        {{"-Embedding", "a.ztr"}, CShellCommandInfo::FileOpen, "a.ztr", FALSE},
        // An absolute path is a file, though it starts with a switch introducer.
        {{"-Hidden", "/tmp/a.ztr"}, CShellCommandInfo::FileOpen, "/tmp/a.ztr", TRUE},
        {{"/dde"}, CShellCommandInfo::FileDDE, "", TRUE},
        // The program's own abbreviations are not the class library's switches.
        {{"-e"}, CShellCommandInfo::FileNew, "", TRUE},
    };
    for (const ShellCase& c : cases) {
        std::vector<std::string> args{"zontara"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const CShellCommandInfo info = CZontaraApp::ParseShellCommand(args);
        const std::string label = c.args.empty() ? std::string("(none)") : c.args.front();
        EXPECT_EQ(info.nShellCommand, c.command) << label;
        EXPECT_EQ(info.strFileName, c.file) << label;
        EXPECT_EQ(info.bShowSplash, c.bShowSplash) << label;
    }
}

}  // namespace
