// The command changer: triggers command parameters of blocks on one event the user chooses: a
// click on its push button (on press, on release or both), a key, the locking or unlocking of the
// patch, its start or stop, or a periodic timer. Firing sends a value without type to every linked
// command parameter. In the mouse mode it shows a push button; in every other mode it shows its
// event as text in a coloured box. The patch keeps the registrations through which the non-mouse
// events reach it (CCommandEvents).
#pragma once

#include <string>

#include "platform/types.h"
#include "zontara/app/editor/text_changer_view.h"

class CCommandEvents;

// The event a command changer fires on; the numbers are stored in the patch file.
enum CommandEventMode : int {
    kEventMouseClick = 0,
    kEventKeyPress = 1,
    kEventPatchLock = 2,
    kEventPatchUnlock = 3,
    kEventPatchStart = 4,
    kEventPatchStop = 5,
    kEventTimer = 6,
};

class CCommandParamChangerView : public CTextParamChangerView {
    DECLARE_SERIAL(CCommandParamChangerView)
public:
    // The version of the command fields this program writes (after the changer record).
    static constexpr DWORD kCommandRecordVersion = 3;
    static constexpr UINT kDefaultKey = 112;  // F1
    static constexpr int kDefaultPeriod = 1000;
    static constexpr const char* kDefaultKeyName = "F1";
    // The system's button-text and button-face colours.
    static constexpr COLORREF kButtonTextColor = 0x00000000;
    static constexpr COLORREF kButtonFaceColor = 0x00F0F0F0;
    // The margins the box keeps around its text.
    static constexpr LONG kTextMarginX = 10;
    static constexpr LONG kTextMarginY = 9;

    // For loading: no owner; the font is the patch's control font until the record gives one.
    CCommandParamChangerView();
    // A changer placed with the tool: mouse mode firing on press, key F1, 1000 ms, the patch's
    // control font, the system's button colours.
    explicit CCommandParamChangerView(CObjectViewOwner* pOwner);
    // Gives up its registration while it still has one.
    ~CCommandParamChangerView() override;

    // The patch's control font (Tahoma at 8.5 points), which new command changers start with and
    // which a record of version 1 (no font) leaves in place.
    static LOGFONT ControlFont();

    // The changer record, then the command fields (see the definition for the version branches).
    void Serialize(CArchive& ar) override;

    // ---- Overrides of the patch object.
    // Takes a control identifier, registers for the event mode and shows the button or the text.
    void CreateControl(QWidget* pParent) override;
    // At least the display text plus the margins, with the text centred in the control rectangle.
    void SetRect(const RECT& rect, BOOL bRepaint) override;
    void MoveBy(SIZE offset, BOOL bKeepLinks) override;
    // Unregisters, drops the button and the control identifier, then the changer's detach.
    void Detach() override;
    // The pin and anchors as any changer, then the button (mouse mode) or the coloured box with
    // the event text.
    void Draw(QPainter& dc) override;
    // The box with the display text in every mode (the label stands for the button).
    void DrawScaled(QPainter& dc) override;
    void OnLockChanged(BOOL bLocked) override;
    std::string GetDescription(POINT point) override;
    BOOL ShowContextMenu(POINT point) override;

    // ---- The changer's value flow: the type stays "none", the interval is not used.
    void UpdateFromParam() override {}
    // Command parameters only; bounds play no part.
    BOOL IsCompatibleParam(CBlockView* pBlock, int nParam) override;
    BOOL IsCompatibleCurrentParam(CBlockView* pBlock, int nParam) override;
    void SyncFromParam(CBlockView*, int, const CParamValue*, BOOL) override {}
    // An undefined value: firing is ApplyControlValue.
    BOOL ReadControlValue(CParamValue& value) override;
    void WriteControlValue(const CParamValue&) override {}

    // ---- The event.
    // Moves the registration to the mode (unknown modes register nothing), sets the event text
    // and resizes the object for it. The caller sets the fire flags and the key name first.
    void SetEventMode(int nMode, int nPeriod, UINT nKey);
    // Removes the registration of the current mode; nothing when there is none.
    void Unregister();
    // The label in the mouse mode, the event text in every other mode.
    std::string GetDisplayText() const;

    int GetEventMode() const { return m_nEventMode; }
    int GetPeriod() const { return m_nPeriod; }
    UINT GetKey() const { return m_nKey; }
    const std::string& GetKeyName() const { return m_strKeyName; }
    void SetKeyName(const std::string& strName) { m_strKeyName = strName; }
    const std::string& GetEventText() const { return m_strEventText; }
    BOOL GetFireOnPress() const { return m_bFireOnPress; }
    BOOL GetFireOnRelease() const { return m_bFireOnRelease; }
    void SetFireFlags(BOOL bOnPress, BOOL bOnRelease);
    // The button the mouse mode shows exists (the control was created in that mode).
    BOOL HasButton() const { return m_bButton; }
    BOOL IsButtonEnabled() const { return m_bButtonEnabled; }
    BOOL IsRegistered() const { return m_bRegistered; }
    POINT GetTextPosition() const { return m_ptText; }

    // ---- Look.
    void SetLabel(const std::string& strLabel);
    const std::string& GetLabel() const { return m_strLabel; }
    // Marks the background as the user's choice.
    void SetBkColor(COLORREF color);
    // The background colour and whether it is the user's own (undo gives both back).
    void SetBackground(COLORREF color, BOOL bCustom);
    COLORREF GetBkColor() const { return m_bkColor; }
    BOOL HasCustomBackground() const { return m_bCustomBackground; }

    // The mouse button went down on the button, and came up on it (a click): the changer fires
    // when the matching flag is set.
    void OnButtonPressed();
    void OnButtonClicked();

private:
    void SerializeCommand(CArchive& ar);
    // Where the changer registers, or nullptr when its patch keeps no registrations.
    CCommandEvents* GetEvents() const;
    // The box with the text in it, in the changer's colours and font.
    void DrawTextBox(QPainter& dc);
    void DrawButton(QPainter& dc);

    BOOL m_bFireOnPress = TRUE;
    BOOL m_bFireOnRelease = FALSE;
    BOOL m_bButton = FALSE;
    BOOL m_bButtonEnabled = FALSE;
    BOOL m_bRegistered = FALSE;
    POINT m_ptText{0, 0};
    int m_nEventMode = kEventMouseClick;
    UINT m_nKey = kDefaultKey;
    int m_nPeriod = kDefaultPeriod;
    std::string m_strKeyName = kDefaultKeyName;
    std::string m_strEventText;
    std::string m_strLabel;
    COLORREF m_bkColor = kButtonFaceColor;
    BOOL m_bCustomBackground = FALSE;
};
