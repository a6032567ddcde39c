// A stand-in for the patch view that owns objects in these tests: the owner services objects use,
// and a record of its own (a count, then one reference per object) so that object records can be
// stored and loaded inside an owner as in a patch file.
#pragma once

#include <QWidget>
#include <map>
#include <memory>
#include <vector>

#include "platform/archive.h"
#include "zontara/app/object_view.h"

class CPatchView : public CObject, public CObjectViewOwner {
    DECLARE_SERIAL(CPatchView)
public:
    CPatchView();
    ~CPatchView() override;

    void Serialize(CArchive& ar) override;

    QWidget* GetPatchWindow() const override { return m_pWindow; }
    POINT LogicalToDevice(POINT pt) const override {
        return POINT{pt.x - m_scroll.x, pt.y - m_scroll.y};
    }
    BOOL IsPatchLocked() const override { return m_bLocked; }
    BOOL IsPatchProtected() const override { return m_bProtected; }
    const ztr::FontRecord& GetPatchFont() const override { return m_font; }
    COLORREF GetPatchTextColor() const override { return m_textColor; }
    COLORREF GetMenuColor() const override { return RGB(200, 200, 200); }
    UINT NewControlID(CObjectView* pObject) override;
    void ReleaseControlID(UINT nID) override { m_controls.erase(nID); }

    // Takes ownership.
    void Add(CObjectView* pObject) { m_objects.emplace_back(pObject); }
    CObjectView* At(size_t i) const { return m_objects.at(i).get(); }
    size_t Count() const { return m_objects.size(); }

    QWidget* m_pWindow = nullptr;
    POINT m_scroll{0, 0};
    BOOL m_bLocked = FALSE;
    BOOL m_bProtected = FALSE;
    ztr::FontRecord m_font;
    COLORREF m_textColor = RGB(1, 2, 3);
    std::map<UINT, CObjectView*> m_controls;
    UINT m_nNextID = 100;

private:
    std::vector<std::unique_ptr<CObjectView>> m_objects;
};

namespace testing_support {

// The stored bytes of an outermost reference to the object.
std::vector<BYTE> Store(const CObject* pObject);
// Loads an outermost reference from the bytes and takes ownership of it.
std::unique_ptr<CPatchView> LoadPatch(const std::vector<BYTE>& bytes);

LOGFONT MakeLogFont(LONG height, const char* faceName);

}  // namespace testing_support
