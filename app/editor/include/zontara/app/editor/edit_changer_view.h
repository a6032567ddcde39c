// The edit changer: a one-line edit box that shows the value of its linked parameters as text and
// sends a typed value when the user commits it, with a spin button at its right edge for integer
// and double values that steps the text by the changer's step. The only changer that drives
// string parameters.
//
// The box and the spin are kept here as their state (the text, whether the box takes input,
// whether the spin is there and the interval it steps in); the changer draws them as they look.
#pragma once

#include <string>

#include "zontara/app/editor/text_changer_view.h"

class CEditParamChangerView : public CTextParamChangerView {
    DECLARE_SERIAL(CEditParamChangerView)
public:
    // The version word of the edit part of the record.
    static constexpr DWORD kEditRecordVersion = 1;
    // What the box shows at design time.
    static constexpr const char* kDesignText = "Edit Ctrl";
    // The text whose extent gives the box its smallest width and its height.
    static constexpr const char* kMeasureText = "MgO";
    // The object is the text's height plus this (the control rectangle 4 more than the text, the
    // pin strip 5).
    static constexpr LONG kExtraHeight = 9;

    // For loading.
    CEditParamChangerView();
    // A changer placed with the tool: the patch font and text colour.
    explicit CEditParamChangerView(CObjectViewOwner* pOwner);
    ~CEditParamChangerView() override;

    // The changer record, then DWORD 1, the font and the text colour.
    void Serialize(CArchive& ar) override;

    // ---- Overrides of the patch object.
    // Takes a control identifier; the box starts disabled with the design text, and a spin is
    // there for a numeric value type.
    void CreateControl(QWidget* pParent) override;
    // While the control exists, the object is at least as wide as "MgO" and exactly as high as
    // its text plus 9 in the changer's font.
    void SetRect(const RECT& rect, BOOL bRepaint) override;
    void MoveBy(SIZE offset, BOOL bKeepLinks) override;
    void Detach() override;
    // The box takes input while the patch is locked and the changer has links; unlocking shows
    // the design text again and drops a pending text.
    void OnLockChanged(BOOL bLocked) override;
    std::string GetDescription(POINT point) override;
    BOOL ShowContextMenu(POINT point) override;
    void Draw(QPainter& dc) override;
    void DrawScaled(QPainter& dc) override;

    // ---- The value flow.
    // The spin follows the value type: there for integers and doubles, gone otherwise.
    void UpdateFromParam() override;
    // Then the pending text is gone (committed, or replaced by the parameter's value).
    void ApplyControlValue() override;
    // The box's text as a value of the value type within the interval; FALSE (with the beep for a
    // text that is not such a number) when it is not one, or when the box is empty.
    BOOL ReadControlValue(CParamValue& value) override;
    // Shows the value, clamped into the interval; a clamped value leaves the text pending.
    void WriteControlValue(const CParamValue& value) override;
    void SetRange(double dLow, double dHigh, double dStep) override;

    // ---- The changed-value state (the box's height follows the font).
    // Set while the text shown differs from the parameters' value.
    void SetPending(BOOL bPending);
    BOOL IsPending() const { return m_bPending; }

    // ---- The box and the spin.
    const std::string& GetText() const { return m_strText; }
    // The user changes the text: it becomes pending.
    void TypeText(const std::string& strText);
    // One click of the spin (+1 up, -1 down): the text's number moves by the step within the
    // interval; a text that is not a number is cleared. The value goes out only when committed.
    void StepSpin(int nDelta);
    BOOL HasControl() const { return m_nControlID != 0 ? TRUE : FALSE; }
    BOOL IsBoxEnabled() const { return m_bBoxEnabled; }
    BOOL HasSpin() const { return m_bSpin; }
    // The interval the spin steps in, copied from the changer whenever its interval changes.
    double GetSpinLow() const { return m_dSpinLow; }
    double GetSpinHigh() const { return m_dSpinHigh; }
    double GetSpinStep() const { return m_dSpinStep; }
    // The control rectangle shrunk by 1: where the box (and the spin at its right) sits.
    const RECT& GetInnerRect() const { return m_rcInner; }

    // The width of the spin at the right of the box.
    static constexpr LONG kSpinWidth = 16;

protected:
    // The box beeps itself for a text it refuses; an empty box is refused quietly.
    void OnValueRefused() override {}

private:
    void CreateSpin();
    void DestroySpin();
    void CopyRangeToSpin();
    void DrawBox(QPainter& dc);

    RECT m_rcInner{};
    BOOL m_bPending = FALSE;
    BOOL m_bSpin = FALSE;
    BOOL m_bBoxEnabled = FALSE;
    std::string m_strText = kDesignText;
    double m_dSpinLow = 0.0;
    double m_dSpinHigh = 0.0;
    double m_dSpinStep = 0.0;
};
