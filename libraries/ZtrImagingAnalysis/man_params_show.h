// ManParamsShow: every value of a silhouette parameter vector as numbers in a popup, each at the
// body part it belongs to. The command hides and shows the popup; its place is kept with the
// patch.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "analysis_block.h"
#include "man_params_show_window.h"

class CManParamsShow : public ztr::oldsdk::IPLBlock<CManParamsShow> {
public:
    static constexpr auto Declare() {
        using namespace ztr::analysis;
        using P = ZtrParamDecl<CManParamsShow>;
        return ZtrDeclare<CManParamsShow>(
            {.clsid = &CLSID_ManParamsShow,
             .version = "2.2",
             .libraries = "Imaging.Output;Output.Imaging",
             .icons = ZtrIcons<22140, 22141>,
             .description =
                 "Displays the analysis parameters in a numerical form using a popup-window."},
            ZtrInputs<1>{{MatrixInput("ANALYSIS_VECTOR")}}, ZtrOutputs<0>{},
            ZtrParams<CManParamsShow, 1>{{P(0, "Disable Output", kExportedDesignRun)}});
    }
    ZTR_ANALYSIS_COMPONENT_TEXTS("ManParamsShow", "Kelvora.OpenCv.ManParamsShow")

    // The private data: 12 bytes.
    struct Record {
        std::int32_t enabled;
        std::int32_t x;
        std::int32_t y;
    };
    static_assert(sizeof(Record) == 12);

    CManParamsShow();

    // The command: hides or shows the popup, with the label and icon that say so.
    HRESULT OnParamChanged(int ID);
    STDMETHOD(Init)() override;
    HRESULT OnExecute() override;
    STDMETHOD(Done)() override;
    STDMETHOD(SavePrivateData)(void* pData) override;
    HRESULT OnLoadPrivateData(void* pData) override;

    ztr::analysis::CParamShowWindow& Window() { return m_window; }
    bool Enabled() const { return m_enabled.load(); }

private:
    static void CreateOnGui(DWORD_PTR self);
    static void DestroyOnGui(DWORD_PTR self);
    void SetLabel(const char* label);
    void KeepPosition();

    std::atomic<bool> m_enabled{true};
    std::atomic<int> m_x{ztr::analysis::CParamShowDlg::kNotPlaced};
    std::atomic<int> m_y{ztr::analysis::CParamShowDlg::kNotPlaced};
    std::string m_caption;
    bool m_made = false;
    ztr::analysis::CParamShowWindow m_window;
};
