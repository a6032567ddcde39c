// ExcludeAreas: keeps up to 64 rectangles picked on a display, paints them in a background colour
// on one picture and outlines them (the selected one thicker) on a second. Each new rectangle adds
// an area or replaces the selected one; the dialog lists, selects and removes them.
#pragma once

#include "custom_dialog_slot.h"

#include <cstdint>
#include <mutex>

#include "analysis_block.h"
#include "colour_chooser.h"

class CExcludeAreasDlg;

class CExcludeAreas : public ztr::oldsdk::IPLBlock<CExcludeAreas> {
public:
    static constexpr int kMaxAreas = 64;
    static constexpr int kNotPlaced = -99999;

    static constexpr auto Declare() {
        using namespace ztr::analysis;
        return ZtrDeclare<CExcludeAreas>(
            {.clsid = &CLSID_ExcludeAreas,
             .version = "2.2",
             .libraries = "Imaging.Operations",
             .icons = ZtrIcons<22074>,
             .description = "Erases multiple rectangular areas with the specified background "
                            "color. The areas are specified with a DisplayClick block.",
             .guiFlags = ZTRGF_CUSTOM_DIALOG},
            ZtrInputs<3>{{ImageInput("ERASE_IMAGE"), ImageInput("OVERLAY_IMAGE"),
                          MatrixInput("INPUT_RECTANGLE", ZTRIF_REQUIRED_EXECUTION)}},
            ZtrOutputs<2>{
                {ImageInPlaceOutput("ERASED_IMAGE", 0), ImageInPlaceOutput("OVERLAYED_IMAGE", 1)}});
    }
    ZTR_ANALYSIS_COMPONENT_TEXTS("ExcludeAreas", "Kelvora.OpenCv.ExcludeAreas")

    struct Area {
        std::int32_t left;
        std::int32_t top;
        std::int32_t right;
        std::int32_t bottom;
    };
    // The private data: 1116 bytes.
    struct Record {
        std::int32_t addMode;
        std::int32_t overlay;
        std::int32_t count;
        std::int32_t selected;
        COLORREF background;
        COLORREF custom[ztr::analysis::kCustomColours];
        Area areas[kMaxAreas];
        std::int32_t dialogX;
        std::int32_t dialogY;
    };
    static_assert(sizeof(Record) == 1116);

    CExcludeAreas();
    ~CExcludeAreas() override;

    STDMETHOD(Init)() override;
    STDMETHOD(Check)() override;
    HRESULT OnExecute() override;
    STDMETHOD(SavePrivateData)(void* pData) override;
    HRESULT OnLoadPrivateData(void* pData) override;
    STDMETHOD(OpenCustomDlg)(HWND* pWnd) override;
    STDMETHOD(CloseCustomDlg)() override;

    // A copy of the record, and changes to it, under the lock Execute shares.
    Record Snapshot() const;
    template <class Change>
    void Edit(Change&& change) {
        std::lock_guard<std::mutex> guard(m_recordLock);
        change(m_record);
    }
    // The dialog's actions.
    void SelectArea(int index);
    void SetAddMode(bool add);
    void SetOverlay(bool overlay);
    void RemoveSelected();
    void ChooseBackground();
    // The fill value of the background colour (UpdateColors).
    int FillValue() const { return m_fillValue; }
    // The block's label (the dialog's caption).
    std::string Label();
    void Notify(int ID) { NotifyParamChange(ID); }
    // The dialog tells the block it is gone.
    void DialogClosed(CExcludeAreasDlg* dialog);

private:
    void UpdateColors();
    // Takes a rectangle from the input; true when the dialog needs refilling.
    bool TakeRectangle(int left, int top, int right, int bottom, bool* notify);
    void Paint(IplImage* erase, IplImage* overlay, const Record& record);
    void RefreshDialog();

    mutable std::mutex m_recordLock;
    Record m_record{};
    bool m_multiChannel = false;
    bool m_bgr = false;
    int m_width = 0;
    int m_height = 0;
    bool m_eraseFlipped = false;
    bool m_overlayFlipped = false;
    int m_overlayValue = 255;
    int m_fillValue = 0;
    DWORD m_lastStamp = 0;
    IplROI* m_roi = nullptr;
    CCustomDialogSlot<CExcludeAreasDlg> m_dialog;
};
