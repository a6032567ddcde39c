// A text label: a free piece of text on the patch (titles, notes, instructions), shown by a static
// text control on the patch window. It has 8 anchors (its resize points), no pin and no link.
#pragma once

#include <QPointer>
#include <string>

#include "zontara/app/editor/font_record.h"
#include "zontara/app/editor/object_view.h"

class QLabel;

class CLabelView : public CObjectView {
    DECLARE_SERIAL(CLabelView)
public:
    // The text of a label placed with the tool.
    static constexpr const char* kNewLabelText = "Static Text";
    // The text whose size is the smallest a label is made.
    static constexpr const char* kMinimumSizeText = "MgO";

    // For loading.
    CLabelView();
    // A label placed with the tool: "Static Text" in the patch font and text colour.
    explicit CLabelView(CObjectViewOwner* pOwner);
    ~CLabelView() override;

    void Serialize(CArchive& ar) override;

    void CreateControl(QWidget* pParent) override;
    // Normalises the rectangle and, while the control exists, makes it at least one line of
    // "MgO" in the label's font.
    void SetRect(const RECT& rect, BOOL bRepaint) override;
    void MoveBy(SIZE offset, BOOL bKeepLinks) override;
    void Detach() override;
    void OnLockChanged(BOOL bLocked) override;
    void Draw(QPainter& dc) override;
    void DrawScaled(QPainter& dc) override;
    std::string GetDescription(POINT point) override;
    BOOL ShowContextMenu(POINT point) override;

    // The text lives in the control once it exists.
    void SetText(const std::string& text);
    std::string GetText() const;
    // Replaces the font without resizing the label; the next resize applies its minimum.
    void SetFont(const LOGFONT& lf);
    void GetFont(LOGFONT& lf) const { lf = m_font.GetLogFont(); }
    const ztr::FontRecord& GetFontRecord() const { return m_font; }
    void SetTextColor(COLORREF color);
    COLORREF GetTextColor() const { return m_textColor; }

    // The static control, nullptr until it is created.
    QLabel* GetControl() const;

private:
    void ApplyFont();
    void ApplyColours();
    void MoveControl();
    void DestroyControl();

    QPointer<QLabel> m_pControl;
    ztr::FontRecord m_font;
    COLORREF m_textColor = 0;
    std::string m_strText;
};
