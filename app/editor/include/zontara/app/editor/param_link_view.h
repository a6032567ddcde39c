// A parameter link: from a parameter-changer control to an exported-parameter pin of a block. It
// carries no data through the engine: the changer sets the parameter through the block view, and
// the block view shows new values on the changers linked to the parameter.
#pragma once

#include <string>
#include <vector>

#include "zontara/app/editor/link_view.h"

class CParamLinkView;

// What a parameter link needs of the changer it starts at. The changer controls implement it beside
// their CObjectView, so that links are built and tested before the controls.
class CParamLinkChanger {
public:
    virtual ~CParamLinkChanger() = default;

    // The changer as a patch object (its first handle is its pin).
    virtual CObjectView* GetChangerView() = 0;
    // The changer's parameter links, in the order they were made.
    virtual std::vector<CParamLinkView*>& GetParamLinks() = 0;
    // Re-derives the value type and bounds from all its links.
    virtual void UpdateFromParam() = 0;
    // Whether the changer can drive the parameter with its current type and bounds, judged on the
    // block's host copy of the parameter information.
    virtual BOOL IsCompatibleParam(CBlockView* pBlock, int nParam) = 0;
    // The same, judged on the block's own (live) parameter information.
    virtual BOOL IsCompatibleCurrentParam(CBlockView* pBlock, int nParam) = 0;
    // A combo-box changer places the starts of its links itself and takes the option labels of a
    // combo parameter as its items.
    virtual BOOL IsComboChanger() const = 0;
    virtual void LoadItemsFromParam(CBlockView* pBlock, int nParam) = 0;
};

class CParamLinkView : public CLinkView {
    DECLARE_SERIAL(CParamLinkView)
public:
    CParamLinkView();
    explicit CParamLinkView(CObjectViewOwner* pOwner);
    // Touches no other object: the owner detaches the link first (see the definition).
    ~CParamLinkView() override;

    // The link record (destination block and parameter), then DWORD 1 and the changer. Loading
    // marks the link broken when the destination or the parameter is gone.
    void Serialize(CArchive& ar) override;

    // ---- Link creation.
    // Starts at the changer: the first point is the snapped centre of its first pin.
    POINT StartAtChanger(CParamLinkChanger* pChanger);
    // Starts on another parameter link of a changer, at the foot of the point on its segment.
    POINT BranchFrom(CParamLinkView* pOther, POINT point);
    // nPosition: the position in the destination's exported list.
    BOOL CanConnect(CBlockView* pDestination, int nPosition);
    POINT ConnectTo(CBlockView* pDestination, int nPosition);
    // Joins the changer and the block's parameter again as recorded, with the recorded polyline
    // (the changer's items are left as they are).
    void Reconnect(CParamLinkChanger* pChanger, CBlockView* pDestination, int nParam,
                   const std::vector<POINT>& points);

    // ---- Overrides.
    // Leaves the changer (which re-derives its type and bounds unless the link is broken) and the
    // destination, and clears the points and fields.
    void Detach() override;
    // Once changer and destination exist: the ends on their pins (after loading, pasting).
    void CreateControl(QWidget* pParent) override;
    std::string GetDescription(POINT point) override;
    void Draw(QPainter& dc) override;
    // The design-mode flag keeps its value.
    void SetDesignMode(BOOL bDesignMode, BOOL bRepaint) override;
    void DetachSource() override;
    void DetachDestination() override;
    BOOL EndsAtParam() override { return TRUE; }
    // The last link of its changer's list (or the changer has none).
    BOOL IsMainLink() override;
    BOOL IsCompatible() override;
    POINT ComputeEndPoints() override;

    CParamLinkChanger* GetChanger() const { return m_pChanger; }

    // The parameter-link pen's colour: dark blue.
    static constexpr COLORREF kLinkColor = 0x00B90000;  // RGB(0, 0, 185)

protected:
    CObjectView* GetSourceObject() const override;

private:
    void LeaveChanger();

    CParamLinkChanger* m_pChanger = nullptr;
};
