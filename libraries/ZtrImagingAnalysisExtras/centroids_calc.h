// CentroidsCalc: the silhouette vector of a segmented picture of a person, with the elements to
// compute chosen on a stick figure in the block's custom dialog and kept in its private data.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>

#include "analysis_extras_block.h"
#include "centroids_calc_vector.h"

namespace ztr::analysisextras {

class CCentroidsCalcCustomDlg;

class CCentroidsCalc : public CZtrDeclaredBlock<CCentroidsCalc, IPLBlock> {
public:
    static constexpr DWORD kPrivateSize = 64;
    static constexpr int kUnplaced = -99999;

    static constexpr auto Declare() {
        return ZtrDeclare<CCentroidsCalc>(
            ZtrBlockMeta{.clsid = &CLSID_AnalysisExtrasCentroidsCalc,
                         .name = "CentroidsCalc",
                         .company = "Vasterin",
                         .version = "2.4.1",
                         .libraries = "Imaging.FeatureCalc",
                         .icons = ZtrIcons<22041>,
                         .description = "Calculate the main parameters of a human silohuette",
                         .guiFlags = ZTRGF_CUSTOM_DIALOG,
                         .aboutDialog = kAboutBox},
            ZtrInputs<1>{{ImageInput("HUMAN_IMG")}}, ZtrOutputs<1>{{MatrixOutput("CALC_PARAMS")}},
            ZtrParams<CCentroidsCalc, 0>{});
    }

    explicit CCentroidsCalc(const CLSID* pCLSID);
    ~CCentroidsCalc() override;
    CCentroidsCalc(const CCentroidsCalc&) = delete;
    CCentroidsCalc& operator=(const CCentroidsCalc&) = delete;

    STDMETHOD(Init)() override;
    STDMETHOD(Check)() override;
    STDMETHOD(Execute)(DWORD, DWORD) override;
    STDMETHOD(Done)() override;
    STDMETHOD(OpenCustomDlg)(HWND* pWnd) override;
    STDMETHOD(CloseCustomDlg)() override;
    STDMETHOD(GetPrivateDataSize)(DWORD* pdwSize) override;
    STDMETHOD(SavePrivateData)(void* pData) override;
    STDMETHOD(LoadPrivateData)(DWORD dwSize, void* pData) override;

    // What the dialog reads and writes (GUI thread): the flags as selected or not, and the
    // dialog's last screen position.
    SilhouetteSelection Selection() const;
    void SetSelection(const SilhouetteSelection& selection);
    void StorePosition(int x, int y);
    // The block's label ("" outside a patch), for the dialog's caption.
    const char* Label();
    // A box changed: the host may offer to apply it.
    void DialogChanged();
    // The dialog is being destroyed, by CloseCustomDlg or by its host.
    void DialogGone(CCentroidsCalcCustomDlg* dialog);

private:
    template <class Work>
    void WithDialog(Work work);

    // 32-bit BOOLs as loaded (any non-zero value selects); read by Execute without a lock.
    std::array<std::atomic<std::int32_t>, kSilhouetteFlags> m_flags;
    std::atomic<std::int32_t> m_dialogX{kUnplaced};
    std::atomic<std::int32_t> m_dialogY{kUnplaced};
    int m_width = 0;
    int m_height = 0;
    bool m_flipped = false;
    IplROI* m_roi = nullptr;
    // The open dialog; its lock lets Init and Done reach it from the scheduler thread while the
    // GUI thread may close it.
    std::mutex m_dialogLock;
    CCentroidsCalcCustomDlg* m_dialog = nullptr;
};

}  // namespace ztr::analysisextras
