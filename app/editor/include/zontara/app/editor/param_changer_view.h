// The common base of the parameter changers: patch objects whose control (an edit box, a slider,
// a push button, a drop-down list, a check box) drives exported block parameters through parameter
// links. The base keeps what every kind shares: the value type and the interval derived from the
// linked parameters, the step, the list of links, the single pin where links start, and the value
// flow between the control and the parameters. Each kind reads and writes its own control.
//
// Changers are a model like the other patch objects: a kind may own a live control on the patch
// window, but everything here works without one (the program may run hidden), and a kind draws
// its control's look with a QPainter when asked.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/types.h"
#include "zontara/app/editor/object_view.h"
#include "zontara/app/editor/param_link_view.h"
#include "zontara/param.h"

class CArchive;
class CBlockView;
class CParamValue;
class QPainter;
class QWidget;

class CParamChangerView : public CObjectView, public CParamLinkChanger {
    DECLARE_SERIAL(CParamChangerView)
public:
    // The version of the changer record this program writes.
    static constexpr DWORD kRecordVersion = 2;
    // The strip below the control where the pin sits.
    static constexpr LONG kPinStripHeight = 5;
    // The pin: from 8 to 20 units right of the left edge, in the strip.
    static constexpr LONG kPinLeft = 8;
    static constexpr LONG kPinRight = 20;

    CParamChangerView();
    // A changer placed in a patch: no interval yet (low = high = 0), step 1, no value type.
    explicit CParamChangerView(CObjectViewOwner* pOwner);
    // Touches no other object: the owner detaches the changer first (after a failed load the
    // archive deletes what it made in any order, so the links may be gone already).
    ~CParamChangerView() override;

    // The changer record: version, owner, rectangle, value type, interval, domain, step (from
    // version 2) and the links. Each kind's record begins with it.
    void Serialize(CArchive& ar) override;

    // ---- Overrides of the patch object.
    // Takes the changer out of its patch: releases the control identifier, deletes its links from
    // the patch (they go with the changer) and clears the base fields.
    void Detach() override;
    // The rectangle with its anchors; the control rectangle above the pin strip and the pin; the
    // first segment of every link follows the pin.
    void SetRect(const RECT& rect, BOOL bRepaint) override;
    // Changers are drawn alike whether their scheduler runs or not: the flag keeps its value.
    void SetDesignMode(BOOL bDesignMode, BOOL bRepaint) override;
    // Locked: the control shows the value of the first linked parameter that is not a command.
    void OnLockChanged(BOOL bLocked) override;
    // Moves the control rectangle, the rectangle, anchors and pin; without bKeepLinks, the first
    // segment of every link that is not itself selected follows.
    void MoveBy(SIZE offset, BOOL bKeepLinks) override;
    // The pin unless the patch is protected; the anchors when selected and unlocked.
    void Draw(QPainter& dc) override;
    // A frame on the control rectangle and the pin unless the patch is protected.
    void DrawScaled(QPainter& dc) override;

    // ---- CParamLinkChanger.
    CObjectView* GetChangerView() override { return this; }
    std::vector<CParamLinkView*>& GetParamLinks() override { return m_links; }
    // Derives the value type and the domain from the links (the last typed link gives the type,
    // the domain is the intersection of the declared ranges) and fits the interval into it, or
    // makes one when there is none yet.
    void UpdateFromParam() override;
    // Whether the changer can drive the parameter: the casts agree (or either has none) and the
    // parameter's declared range overlaps the interval.
    BOOL IsCompatibleParam(CBlockView* pBlock, int nParam) override;
    BOOL IsCompatibleCurrentParam(CBlockView* pBlock, int nParam) override;
    BOOL IsComboChanger() const override { return FALSE; }
    void LoadItemsFromParam(CBlockView* /*pBlock*/, int /*nParam*/) override {}

    // ---- The value flow.
    // The control's value to every linked parameter; a value the control cannot deliver is not
    // sent: the control is refilled from the first link and OnValueRefused gives the beep.
    virtual void ApplyControlValue();
    // Shows the value (pValue, or the current value of the block's parameter when null) and sends
    // it on to the other linked parameters, each link at most once per outermost call.
    virtual void SyncFromParam(CBlockView* pBlock, int nParam, const CParamValue* pValue,
                               BOOL bNested);
    // FALSE when the control holds no acceptable value; the base has no control.
    virtual BOOL ReadControlValue(CParamValue& value);
    // Shows the value in the control; the base has none.
    virtual void WriteControlValue(const CParamValue& value);
    // Stores the interval and the step; a step of exactly 0 becomes a hundredth of the interval.
    virtual void SetRange(double dLow, double dHigh, double dStep);

    // Appends the link (once) and re-derives the type and the interval.
    void AddLink(CParamLinkView* pLink);
    // The five doubles as a copy or a held record gives them back.
    void SetBounds(double dLow, double dHigh, double dDomainLow, double dDomainHigh, double dStep) {
        m_dLow = dLow;
        m_dHigh = dHigh;
        m_dDomainLow = dDomainLow;
        m_dDomainHigh = dDomainHigh;
        m_dStep = dStep;
    }

    double GetLow() const { return m_dLow; }
    double GetHigh() const { return m_dHigh; }
    double GetDomainLow() const { return m_dDomainLow; }
    double GetDomainHigh() const { return m_dDomainHigh; }
    double GetStep() const { return m_dStep; }
    ZTR_PARAM_CAST GetValueType() const { return m_eValueType; }
    const RECT& GetControlRect() const { return m_rcControl; }
    const std::vector<CParamLinkView*>& GetLinks() const { return m_links; }

    // The standard beep of a refused value. Tests and a hidden program replace it; an empty
    // function restores the system's beep.
    static void SetBeepHandler(std::function<void()> handler);
    static void Beep();

    // "Integer", "Double", "String" or "None".
    static const char* CastName(ZTR_PARAM_CAST eCast);

protected:
    // A value the control could not deliver was refused: the standard beep. A kind whose control
    // beeps itself where a beep is due overrides it.
    virtual void OnValueRefused();
    // The compatibility rule on one parameter record; a parameter without a record is refused.
    BOOL IsCompatibleInfo(const ZTR_PARAM_INFO* pInfo) const;
    // The parameter's record on the block: the block's own (bLive) or the host copy; nullptr
    // without a block or an instance.
    static const ZTR_PARAM_INFO* ParamInfoOf(const CBlockView* pBlock, int nParam, bool bLive);
    // The rectangle turned round where it is inverted, so that a kind sizes from a proper one.
    static RECT Normalized(const RECT& rc);
    // The first link whose parameter is not a command; nullptr when there is none.
    CParamLinkView* FirstValueLink() const;
    // The control refilled from the first link that is not to a command parameter (lock).
    void SyncFromFirstValueLink();
    // The control's enabled state: while the patch is locked and the changer has links.
    BOOL IsControlEnabled() const;
    BOOL IsPatchLocked() const;
    BOOL IsPatchProtected() const;
    // A message to the manager without a block (the editor's messages end in "\n").
    void Report(const std::string& strText, int nLevel) const;
    // The pin, unless the patch is protected.
    void DrawPin(QPainter& dc);
    // Releases the control identifier (0 afterwards).
    void ReleaseControlID();

    double m_dLow = 0.0;
    double m_dHigh = 0.0;
    double m_dDomainLow = 0.0;
    double m_dDomainHigh = 0.0;
    double m_dStep = 1.0;
    RECT m_rcControl{};
    std::vector<CParamLinkView*> m_links;
    ZTR_PARAM_CAST m_eValueType = ZTRP_NO_CAST;

private:
    // The links leave the patch view with their changer (outside a patch view they stay).
    void DropLinks();
    // Every link not itself selected moves its first segment by the offset.
    void MoveLinkStarts(SIZE offset, BOOL bSkipSelected);
};

namespace ztr {

// The parameter flow between changers and blocks through the block views:
//
// Sets the link's parameter on its block (directly while unlocked, queued while locked); then,
// while locked, for a defined value at a block with at least two input links, the changer of
// every other parameter link to the same parameter that is its changer's main link shows it.
void SetParamFromLink(const CParamValue& value, CParamLinkView* pLink);
// While the patch is locked and the value (given, or the parameter's current one) is defined:
// every parameter link to the parameter shows it on its changer (bWrite: main links only, the
// control only) or makes its changer pass it on to its other links (bWrite clear).
void NotifyParam(CBlockView* pBlock, int nParam, const CParamValue* pValue, BOOL bWrite);
// After loading: every parameter link that starts at a changer is in that changer's list and
// every listed link starts at its changer; throws CArchiveException otherwise.
void CheckLoadedChangerLinks(const std::vector<CObjectView*>& objects);
// Every changer linked to the parameter re-derives its type and interval (its declared bounds
// changed).
void UpdateChangersOfParam(CBlockView* pBlock, int nParam);

}  // namespace ztr
