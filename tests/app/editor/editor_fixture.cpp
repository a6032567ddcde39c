#include "editor_fixture.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QProcess>
#include <QtCore/QProcessEnvironment>
#include <QtGui/QMouseEvent>
#include <QtTest/QTest>

#include <sys/wait.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "zontara/app/editor/block_view.h"
#include "zontara/app/editor/param_changer_view.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/app/editor/zontara_view.h"
#include "zontara/app/shell/zontara_doc.h"

namespace editortest {

namespace {

// The generic blocks and their datatypes are registered beside the sample library that the
// document tests' environment registers (which also starts the component runtime).
class GenericLibraries : public ::testing::Environment {
public:
    void SetUp() override {
        for (const char* pszPath :
             {ZTR_MATH_DATATYPE_PATH, ZTR_GENERIC_DATATYPE_PATH, ZTR_GENERIC_LIBRARY_PATH}) {
            const std::string command =
                std::string("'") + ZTR_REGSVR + "' -s '" + pszPath + "' 2>&1";
            const int status = std::system(command.c_str());
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
        }
    }
};

[[maybe_unused]] auto* const g_generic = ::testing::AddGlobalTestEnvironment(new GenericLibraries);

void SendMouse(CZontaraView& view, QEvent::Type type, POINT at, Qt::MouseButton button,
               Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    const POINT scroll = view.GetPatchView()->GetScrollPosition();
    const QPointF local(at.x - scroll.x, at.y - scroll.y);
    QMouseEvent event(type, local, view.mapToGlobal(local), button, buttons, modifiers);
    QCoreApplication::sendEvent(&view, &event);
}

}  // namespace

HiddenRun RunHidden(const std::string& path, const std::string& marker) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    process.setProcessEnvironment(environment);
    process.start(ZTR_ZONTARA_PATH,
                  {"-Hidden", "-AutoStart", "-AutoQuit", QString::fromStdString(path)});
    HiddenRun run;
    if (!process.waitForStarted(10000))
        return run;
    const bool bEnded = process.waitForFinished(120000);
    if (!bEnded) {
        process.kill();
        process.waitForFinished(5000);
    }
    run.log = process.readAllStandardError().toStdString();
    if (bEnded)
        run.nExit = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    std::istringstream lines(run.log);
    std::string line;
    while (std::getline(lines, line)) {
        const size_t at = line.find(marker);
        if (at != std::string::npos)
            run.lines.push_back(line.substr(at));
    }
    return run;
}

EditorTest::EditorTest() {
    CParamChangerView::SetBeepHandler([this] { ++beeps; });
}

EditorTest::~EditorTest() {
    CParamChangerView::SetBeepHandler({});
}

CZontaraDoc* EditorTest::NewDocument() {
    CZontaraDoc* pDocument = host.documents.OnFileNew();
    pDocument->GetFrame()->resize(800, 600);
    pDocument->GetFrame()->show();
    document = pDocument;
    return pDocument;
}

CPatchView& EditorTest::Patch(CZontaraDoc* pDocument) const {
    return *(pDocument != nullptr ? pDocument : document)->GetPatchView();
}

CZontaraView& EditorTest::View(CZontaraDoc* pDocument) const {
    return *(pDocument != nullptr ? pDocument : document)->GetView();
}

CBlockView* EditorTest::DropBlock(REFCLSID clsid, POINT at, CZontaraDoc* pDocument) {
    CBlockView* pBlock = View(pDocument).InsertBlockAt(clsid, at);
    EXPECT_NE(pBlock, nullptr) << TakeMessages();
    return pBlock;
}

void EditorTest::Press(POINT at, Qt::KeyboardModifiers modifiers, Qt::MouseButton button) {
    SendMouse(View(), QEvent::MouseButtonPress, at, button, button, modifiers);
}

void EditorTest::MoveTo(POINT at, Qt::KeyboardModifiers modifiers) {
    SendMouse(View(), QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton, modifiers);
}

void EditorTest::Release(POINT at, Qt::KeyboardModifiers modifiers, Qt::MouseButton button) {
    SendMouse(View(), QEvent::MouseButtonRelease, at, button, Qt::NoButton, modifiers);
}

void EditorTest::Click(POINT at, Qt::KeyboardModifiers modifiers) {
    MoveTo(at, modifiers);
    Press(at, modifiers);
    Release(at, modifiers);
}

void EditorTest::DoubleClick(POINT at) {
    Click(at);
    SendMouse(View(), QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton,
              Qt::NoModifier);
    Release(at);
}

void EditorTest::Drag(POINT from, POINT to, Qt::KeyboardModifiers modifiers) {
    MoveTo(from, modifiers);
    Press(from, modifiers);
    MoveTo(POINT{(from.x + to.x) / 2, (from.y + to.y) / 2}, modifiers);
    MoveTo(to, modifiers);
    Release(to, modifiers);
}

void EditorTest::KeyDown(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QTest::keyPress(&View(), key, modifiers);
}

void EditorTest::KeyUp(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QTest::keyRelease(&View(), key, modifiers);
}

void EditorTest::Key(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    KeyDown(key, modifiers);
    KeyUp(key, modifiers);
}

bool EditorTest::Command(UINT nCommand, CZontaraDoc* pDocument) {
    if (!Enabled(nCommand, pDocument))
        return false;
    return View(pDocument).OnCommand(nCommand);
}

bool EditorTest::Enabled(UINT nCommand, CZontaraDoc* pDocument) {
    CZontaraDoc::CCommandState state;
    return View(pDocument).GetCommandState(nCommand, state) && state.bEnabled;
}

std::string EditorTest::MenuText(UINT nCommand, CZontaraDoc* pDocument) {
    CZontaraDoc::CCommandState state;
    View(pDocument).GetCommandState(nCommand, state);
    return state.strText;
}

POINT EditorTest::BodyCentre(CBlockView* pBlock) {
    const RECT& rc = pBlock->GetBodyRect();
    return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
}

POINT EditorTest::PinCentre(CObjectView* pObject, int nPin) {
    const RECT& rc = pObject->GetHandles().at(static_cast<size_t>(nPin));
    return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
}

POINT EditorTest::AnchorPoint(CObjectView* pObject, int nAnchor) {
    return pObject->GetAnchors().at(static_cast<size_t>(nAnchor));
}

POINT EditorTest::OutputPin(CBlockView* pBlock, int nOutput) {
    return PinCentre(pBlock, pBlock->GetInfo().iNumInputs + nOutput);
}

POINT EditorTest::InputPin(CBlockView* pBlock, int nInput) {
    return PinCentre(pBlock, nInput);
}

POINT EditorTest::ParamPin(CBlockView* pBlock, int nPosition) {
    const ZTR_BLOCK_INFO& info = pBlock->GetInfo();
    return PinCentre(pBlock, info.iNumInputs + info.iNumOutputs + nPosition);
}

void EditorTest::DrawLink(POINT from, POINT to) {
    Click(from);
    Click(to);
}

CObjectView* EditorTest::PlaceControl(UINT nTool, POINT from, POINT to) {
    EXPECT_TRUE(Command(nTool));
    Drag(from, to);
    return Patch().GetObjects().back();
}

std::vector<BYTE> EditorTest::Bytes(CZontaraDoc* pDocument) const {
    return Store(Patch(pDocument));
}

}  // namespace editortest
