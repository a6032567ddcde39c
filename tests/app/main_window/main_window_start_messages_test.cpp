// What a windowed start tells: the engine's start-up lines, the remote-control server's among
// them and the warning that no macro was found, go to the message bar, where the user looks, and
// none of them to standard error, which only a hidden run uses for its log.
#include "main_window_support.h"
#include "zontara/app/shell/main_frame.h"
#include "zontara/app/shell/message_bar.h"

namespace {

TEST(MainWindowStartMessages, AWindowedStartWritesItsStartUpLinesToTheMessageBarOnly) {
    mwtest::ProgramRun run;
    ::testing::internal::CaptureStderr();
    const BOOL bStarted = run.Start();
    const std::string strError = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(bStarted);
    // The bar takes its lines on the GUI thread's turn.
    ASSERT_TRUE(mwtest::PumpUntil([&run] {
        return run.frame().GetMessageBar()->GetText().find("DCOM") != std::string::npos;
    }));
    const std::string strBar = run.frame().GetMessageBar()->GetText();
    // The test's registry holds blocks and datatypes but no macro.
    for (const char* pszLine :
         {"(System)  System initialization: ", "(System)  Starting DCOM Server... ",
          "(Warning) \t\tNo valid registered Zontara macros.\n", "(System)  \tFound "}) {
        EXPECT_NE(strBar.find(pszLine), std::string::npos) << pszLine << "\n" << strBar;
        const std::string strText = std::string(pszLine).substr(10);
        EXPECT_EQ(strError.find(strText), std::string::npos) << strError;
    }
}

}  // namespace
