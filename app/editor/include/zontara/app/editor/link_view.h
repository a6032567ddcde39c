// The base of the two link objects of a patch (data links and parameter links): a polyline whose
// first point sits on the source pin and whose last point sits on the destination pin, the points
// between being the user's bend points. It keeps the polyline in the object's anchors and a table
// of segment lines beside it, and does the geometry both links share: bounds, hit tests by
// segment, the foot of a point on a segment, keeping the end segments axis-aligned when an end
// moves, moving and feedback drawing.
#pragma once

#include <vector>

#include "zontara/app/editor/link_geometry.h"
#include "zontara/app/editor/object_view.h"

class CBlockView;
class CPatchData;

// Whether the object is a link of either kind.
bool IsLinkView(const CObjectView* pObject);

class CLinkView : public CObjectView {
    DECLARE_SERIAL(CLinkView)
public:
    CLinkView();
    explicit CLinkView(CObjectViewOwner* pOwner);
    ~CLinkView() override;

    // The link record that both link classes begin with: DWORD 1, the owner, the block at the
    // link's block end (a CBlockView), the pin index at that end and the polyline.
    void Serialize(CArchive& ar) override;

    // Leaves the destination's input links, clears the points and the fields.
    void Detach() override;
    // Rebuilds the bounds and the segment table from the points, and returns the bounds.
    RECT GetRect() override;
    BOOL HitTest(POINT point) override;
    // The link menu, while the patch is unlocked and the hit anchor is not an end; TRUE when shown.
    BOOL ShowContextMenu(POINT point) override;
    // Without bKeepLinks an end stays where its object is not selected.
    void MoveBy(SIZE offset, BOOL bKeepLinks) override;
    void DrawMoveFeedback(QPainter& dc, SIZE offset) override;
    // The polyline with the painter's pen; the bend points marked while selected and unlocked.
    void Draw(QPainter& dc) override;
    void DrawScaled(QPainter& dc) override;

    // Forget the source (destination) and the engine connection without touching them: the block
    // at that end is being removed and releases its channels itself.
    virtual void DetachSource();
    virtual void DetachDestination();
    // The segment under the point and the foot of the point on it (see the definition).
    virtual void HitTestSegment(POINT& foot, POINT point, int& nIndex);
    // Moves the first (last) point by the offset, keeping the first (last) segment horizontal or
    // vertical when it was.
    virtual void AdjustFirstSegment(SIZE offset);
    virtual void AdjustLastSegment(SIZE offset);
    virtual void SetPoint(POINT point, int nIndex);
    // The polyline's points; setting them recomputes the rectangle and the segments.
    std::vector<POINT> GetPoints() const;
    void SetPoints(const std::vector<POINT>& points);
    // For each given point q, the segments from point nIndex - 1 to q and from q to nIndex + 1.
    virtual void DrawPointFeedback(QPainter& dc, int nIndex, const POINT* pNewPoint,
                                   const POINT* pOldPoint);
    virtual BOOL EndsAtParam();
    virtual BOOL IsMainLink();
    virtual BOOL IsCompatible();
    // Places the ends on their pins and returns the end point; the base returns (0, 0).
    virtual POINT ComputeEndPoints();

    CBlockView* GetDestination() const { return m_pDestination; }
    int GetDestinationIndex() const { return m_nDestIndex; }
    const std::vector<CLinkSegment>& GetSegments() const { return m_segments; }
    // The menu's hit code: the anchor under the mouse, -1 on a segment.
    void SetMenuHitCode(int nHitCode) { m_nMenuHitCode = nHitCode; }

    // The link menu's commands.
    static constexpr UINT kCommandAddPin = 32847;
    static constexpr UINT kCommandRemovePin = 32849;
    static constexpr UINT kCommandCut = 57635;
    static constexpr UINT kCommandCopy = 57634;
    static constexpr UINT kCommandDelete = 32814;
    static constexpr UINT kCommandSelectAll = 57642;

protected:
    // A branch's points: the other link's points up to the segment under the point, then the
    // snapped foot of the point on that segment, which it answers.
    POINT FollowUpTo(CLinkView* pOther, POINT point);
    // The object at the link's source end (a block or a changer), or nullptr.
    virtual CObjectView* GetSourceObject() const;
    // The run-time patch, through the link's owner (or its destination's): NULL without one.
    CPatchData* FindPatchData() const;
    // The points of the polyline (the anchor count, within the array).
    int PointCount() const;
    // Clears the polyline and the link fields (destination, index, segments).
    void ClearLink();
    // Stores or loads the destination reference; loading refuses another class.
    void SerializeDestination(CArchive& ar);
    // The polyline with the painter's current pen.
    void DrawPolyline(QPainter& dc, const std::vector<POINT>& points) const;
    // Leaves the destination's input links.
    void LeaveDestination();

    std::vector<CLinkSegment> m_segments;
    CBlockView* m_pDestination = nullptr;
    int m_nDestIndex = -1;
    int m_nMenuHitCode = -1;
};
