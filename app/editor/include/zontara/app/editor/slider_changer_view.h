// The slider changers: a trackbar whose whole-number positions, from 0 to the number of steps
// that fit into the interval, map onto the changer's interval and drive integer and double
// parameters. The horizontal one has its minimum on the left; the vertical one has the high bound
// at its top end. Values go out continuously while the thumb moves.
//
// The trackbar is kept here as its state (range, position, whether it takes input); the changer
// draws it as it looks.
#pragma once

#include <string>

#include "zontara/app/editor/param_changer_view.h"

class CSliderParamChangerView : public CParamChangerView {
    DECLARE_SERIAL(CSliderParamChangerView)
public:
    // The most positions a trackbar has.
    static constexpr double kMaxSteps = 2147483647.0;
    // The smallest rectangle of a horizontal slider's control.
    static constexpr LONG kMinWidth = 40;
    static constexpr LONG kMinHeight = 29;

    CSliderParamChangerView();
    explicit CSliderParamChangerView(CObjectViewOwner* pOwner);
    ~CSliderParamChangerView() override;

    // Both sliders store only the changer record.

    // ---- Overrides of the patch object.
    // Takes a control identifier; the trackbar starts disabled with its thumb at 0 and its range
    // from the number of steps.
    void CreateControl(QWidget* pParent) override;
    // While the control exists, the rectangle is at least the trackbar's smallest size.
    void SetRect(const RECT& rect, BOOL bRepaint) override;
    void Detach() override;
    // The trackbar takes input while the patch is locked and the changer has links; unlocking
    // puts the thumb back to the start.
    void OnLockChanged(BOOL bLocked) override;
    std::string GetDescription(POINT point) override;
    BOOL ShowContextMenu(POINT point) override;
    void Draw(QPainter& dc) override;

    // ---- The value flow.
    void UpdateFromParam() override;
    void SetRange(double dLow, double dHigh, double dStep) override;
    // Strings cannot be driven by a slider.
    BOOL IsCompatibleParam(CBlockView* pBlock, int nParam) override;
    BOOL IsCompatibleCurrentParam(CBlockView* pBlock, int nParam) override;
    // The thumb's position as a value in the interval (never refused).
    BOOL ReadControlValue(CParamValue& value) override;
    // Places the thumb for the value, clamped into the interval.
    void WriteControlValue(const CParamValue& value) override;

    // ---- The trackbar.
    BOOL HasControl() const { return m_nControlID != 0 ? TRUE : FALSE; }
    BOOL IsTrackbarEnabled() const { return m_bEnabled; }
    // The range is 0 to GetRangeMax().
    int GetRangeMax() const { return m_nRangeMax; }
    // The trackbar's own position: from the left, or from the top end of a vertical slider.
    int GetPosition() const { return m_nPosition; }
    // The user moves the thumb (the trackbar keeps it within its range).
    void SetPosition(int nPosition);
    virtual BOOL IsVertical() const { return FALSE; }

protected:
    // The position counted from the low end.
    int PositionFromLow(int nPosition) const;
    // The smallest size of the control.
    virtual SIZE MinimumSize() const { return SIZE{kMinWidth, kMinHeight}; }
    // The kind's name in the description, and the text before the interval.
    virtual const char* DescriptionKind() const { return "HorizSliderCtrl"; }
    virtual const char* IntervalPrefix() const { return "Interval(["; }
    // The range from the number of steps; a step too small for the trackbar is made larger.
    void ComputeRange();

private:
    void DrawTrackbar(QPainter& dc);

    BOOL m_bEnabled = FALSE;
    int m_nRangeMax = 0;
    int m_nPosition = 0;
};

class CVSliderParamChangerView : public CSliderParamChangerView {
    DECLARE_SERIAL(CVSliderParamChangerView)
public:
    static constexpr LONG kMinWidth = 25;
    static constexpr LONG kMinHeight = 49;

    CVSliderParamChangerView();
    explicit CVSliderParamChangerView(CObjectViewOwner* pOwner);
    ~CVSliderParamChangerView() override;

    BOOL IsVertical() const override { return TRUE; }

protected:
    SIZE MinimumSize() const override { return SIZE{kMinWidth, kMinHeight}; }
    const char* DescriptionKind() const override { return "VertSliderCtrl"; }
    const char* IntervalPrefix() const override { return " Interval(["; }
};
