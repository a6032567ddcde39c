// A document of the fake application with its patch window shown, and the user's hands: mouse
// presses, moves, releases and double clicks at points of the patch (logical units), keys, and
// the commands of the menus by their ids.
#pragma once

#include <QtCore/Qt>

#include <string>
#include <vector>

#include "document_fixture.h"
#include "platform/types.h"

class CBlockView;
class CObjectView;
class CZontaraDoc;
class CZontaraView;
class QPoint;

namespace editortest {

// What the program writes to its message log when it runs a patch hidden (-Hidden -AutoStart
// -AutoQuit) until the patch quits it: the lines that hold the marker, from the marker on, in
// order; the whole log; and its exit status (-1 when it crashed or did not end in 120 s).
struct HiddenRun {
    std::vector<std::string> lines;
    std::string log;
    int nExit = -1;
};
HiddenRun RunHidden(const std::string& path, const std::string& marker);

class EditorTest : public doctest::DocumentTest {
public:
    EditorTest();
    ~EditorTest() override;

    // A new document whose window is shown at 800 x 600.
    CZontaraDoc* NewDocument();
    CPatchView& Patch(CZontaraDoc* pDocument = nullptr) const;
    CZontaraView& View(CZontaraDoc* pDocument = nullptr) const;

    // A block of the catalog inserted at the logical point through the window, as a drop of the
    // block tree does.
    CBlockView* DropBlock(REFCLSID clsid, POINT at, CZontaraDoc* pDocument = nullptr);

    // ---- The mouse, at logical points of the active document's window.
    void Press(POINT at, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
               Qt::MouseButton button = Qt::LeftButton);
    void MoveTo(POINT at, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void Release(POINT at, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                 Qt::MouseButton button = Qt::LeftButton);
    void Click(POINT at, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void DoubleClick(POINT at);
    // Press, a move halfway, a move to the end and the release there.
    void Drag(POINT from, POINT to, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void KeyDown(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void KeyUp(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // A command as the menus and bars send it; false when the window refuses it.
    bool Command(UINT nCommand, CZontaraDoc* pDocument = nullptr);
    bool Enabled(UINT nCommand, CZontaraDoc* pDocument = nullptr);
    std::string MenuText(UINT nCommand, CZontaraDoc* pDocument = nullptr);

    // Points of an object: the centre of its body, of one of its pins (handles), of an anchor.
    static POINT BodyCentre(CBlockView* pBlock);
    static POINT PinCentre(CObjectView* pObject, int nPin);
    static POINT AnchorPoint(CObjectView* pObject, int nAnchor);
    static POINT Offset(POINT pt, LONG dx, LONG dy) { return POINT{pt.x + dx, pt.y + dy}; }
    // Pins are numbered inputs first, then outputs, then exported parameters.
    static POINT OutputPin(CBlockView* pBlock, int nOutput);
    static POINT InputPin(CBlockView* pBlock, int nInput);
    static POINT ParamPin(CBlockView* pBlock, int nPosition);
    // A link drawn by mouse from the first point to the second, each a click.
    void DrawLink(POINT from, POINT to);
    // A control of a placing tool dragged out over the rectangle; the new object.
    CObjectView* PlaceControl(UINT nTool, POINT from, POINT to);

    // The view's objects of a kind.
    template <typename T>
    std::vector<T*> ObjectsOf(CZontaraDoc* pDocument = nullptr) const;

    // The patch's file record in memory.
    std::vector<BYTE> Bytes(CZontaraDoc* pDocument = nullptr) const;

    int beeps = 0;
    CZontaraDoc* document = nullptr;
};

template <typename T>
std::vector<T*> EditorTest::ObjectsOf(CZontaraDoc* pDocument) const {
    std::vector<T*> found;
    for (CObjectView* pObject : Patch(pDocument).GetObjects()) {
        if (auto* p = dynamic_cast<T*>(pObject))
            found.push_back(p);
    }
    return found;
}

}  // namespace editortest
