// The desktop's session ending while a patch is modified: the user is asked to save, and a
// refusal holds the session up unless the program was told to end by itself (-AutoQuit).
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QSessionManager>
#include <QtWidgets/QApplication>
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

TEST(MainWindowSession, TheDesktopsRequestComesThroughQtAndAsksNothingWithoutLeaveToAsk) {
    // Qt's own session manager of the application, as the desktop's request reaches it. This
    // platform's never grants leave to talk to the user: nothing may be asked then, and the
    // session must not be held up waiting for an answer nobody gives.
    auto* pManager = qApp->findChild<QSessionManager*>();
    ASSERT_NE(pManager, nullptr);
    ASSERT_FALSE(pManager->allowsInteraction());
    for (const bool bAutoQuit : {true, false}) {
        SCOPED_TRACE(bAutoQuit ? "-AutoQuit" : "no switch");
        std::vector<std::string> args;
        if (bAutoQuit)
            args.emplace_back("-AutoQuit");
        args.push_back(mwtest::Example("hello_counter.ztr"));
        ProgramRun run(args);
        ASSERT_TRUE(run.Start());
        CZontaraDoc* pDocument = run.ActiveDocument();
        ASSERT_NE(pDocument, nullptr);
        pDocument->MarkModified();
        // A question would hold the request up in its own event loop: it is noted and closed.
        bool bAsked = false;
        QTimer answerer;
        QObject::connect(&answerer, &QTimer::timeout, [&bAsked] {
            if (QWidget* pModal = QApplication::activeModalWidget()) {
                bAsked = true;
                pModal->close();
            }
        });
        answerer.start(20);
        emit qApp->commitDataRequest(*pManager);
        mwtest::Pump();
        EXPECT_FALSE(bAsked);
        EXPECT_EQ(run.ActiveDocument(), pDocument);
        EXPECT_TRUE(pDocument->IsModified());
        pDocument->SetModifiedFlag(FALSE);
        run.Finish();
        // The program that has ended no longer listens.
        emit qApp->commitDataRequest(*pManager);
        EXPECT_FALSE(bAsked);
    }
}

}  // namespace
