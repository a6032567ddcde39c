// The dialog tests run on real patch documents and windows (the document tests' fake
// application) with the generic library and the dialog test library registered besides the
// sample library. Helpers open a patch of given blocks in a document, select a block as a user
// does, and find a dialog's controls by their identifiers.
#pragma once

#include <QtWidgets/QWidget>

#include <string>
#include <vector>

#include "document_fixture.h"
#include "platform/guid.h"

class CBlockView;
class CObjectView;
class CZontaraDoc;
class CZontaraView;
class QPushButton;

namespace dlgtest {

class DialogTest : public doctest::DocumentTest {
protected:
    // A document of the blocks (each below the previous one), opened in its window.
    CZontaraDoc* OpenPatch(const std::vector<CLSID>& blocks, const std::string& strName = "p.ztr");
    // Block i of the document's patch.
    static CBlockView* BlockOf(CZontaraDoc& document, size_t i);
    // Selects the block alone, as a click does, and sends the command to the patch window.
    static bool RunCommand(CZontaraDoc& document, CObjectView* pObject, UINT nCommand);
    static void Pump();
};

// A child of the window by its control identifier.
template <typename T>
T* Control(QWidget* pWindow, UINT nId) {
    return pWindow->findChild<T*>(QString::number(nId));
}

}  // namespace dlgtest
