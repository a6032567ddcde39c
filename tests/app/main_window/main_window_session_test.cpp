// The desktop's session ending while a patch is modified: the user is asked to save, and a
// refusal holds the session up unless the program was told to end by itself (-AutoQuit).
#include <QtWidgets/QMessageBox>

#include "main_window_support.h"
#include "zontara/app/shell/zontara_doc.h"

namespace {

using mwtest::AnswerMessageBox;
using mwtest::ProgramRun;

TEST(MainWindowSession, ARefusedSaveHoldsTheSessionUpOnlyWithoutAutoQuit) {
    const struct {
        bool bAutoQuit;
        bool bMayEnd;
    } cases[] = {{false, false}, {true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bAutoQuit ? "-AutoQuit" : "no switch");
        std::vector<std::string> args;
        if (c.bAutoQuit)
            args.emplace_back("-AutoQuit");
        args.push_back(mwtest::Example("hello_counter.ztr"));
        ProgramRun run(args);
        ASSERT_TRUE(run.Start());
        CZontaraDoc* pDocument = run.ActiveDocument();
        ASSERT_NE(pDocument, nullptr);
        pDocument->MarkModified();
        std::string strQuestion;
        AnswerMessageBox(QMessageBox::Cancel, &strQuestion);
        EXPECT_EQ(run.app().QueryEndSession(), c.bMayEnd);
        EXPECT_NE(strQuestion.find("Save changes"), std::string::npos) << strQuestion;
        // The patch is still there, unsaved, in either case.
        EXPECT_TRUE(pDocument->IsModified());
        pDocument->SetModifiedFlag(FALSE);
    }
}

}  // namespace
