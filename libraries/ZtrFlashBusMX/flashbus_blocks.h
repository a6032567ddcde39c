// FlashBusMX332_BW (up to three monochrome inputs of the card into three grey outputs) and
// FlashBusMX332_RGB (one colour input), each as a polling block with "Fps" and as a "_Sync" block
// that grabs one frame whenever its "SYNC_IN" input brings data.
#pragma once

#include "flashbus_card.h"
#include "flashbus_ids.h"
#include "zontara/contract_ids.h"
#include "zontara/datatypes/image_pins.h"
#include "zontara/sdk/declared_block.h"

namespace ztr::flashbus {

inline constexpr DWORD kDesign = ZTRP_DESIGNTIME_FLAG;
inline constexpr DWORD kFpsFlags = ZTRP_EXPORTED_FLAG | ZTRP_DESIGNTIME_FLAG | ZTRP_RUNTIME_FLAG;

inline constexpr ZtrInputDecl kSyncInput{"SYNC_IN", CLSID_NULL, IID_IZontaraDatatype,
                                         ZTRIF_REQUIRED_INITIALIZATION | ZTRIF_REQUIRED_EXECUTION};

constexpr ZtrBlockMeta Meta(const CLSID* clsid, const char* name, DWORD icon,
                            const char* description, bool sync) {
    ZtrBlockMeta meta{.clsid = clsid,
                      .name = name,
                      .company = kVendor,
                      .version = kVersion,
                      .libraries = kLibraries,
                      .description = description,
                      .execution = sync ? ZtrExecution::Passive : ZtrExecution::ActivePolling,
                      .guiFlags = ZTRGF_ABOUT_DIALOG,
                      .aboutDialog = kAboutDialog};
    meta.icons = icon == 22002 ? ZtrIcons<22002> : ZtrIcons<22003>;
    return meta;
}

}  // namespace ztr::flashbus

class CFlashBusMX332_BW : public CZtrDeclaredBlock<CFlashBusMX332_BW> {
public:
    enum Param { kInput0 = 0, kInput1 = 1, kInput2 = 2, kSource = 3, kFps = 4 };
    static constexpr int kInputs = 3;

    static constexpr auto Declare() {
        using namespace ztr::flashbus;
        using B = CFlashBusMX332_BW;
        using P = ZtrParamDecl<B>;
        constexpr const char* kText =
            "Grabs up to 3 grayscale live inputs from a FlashBus MX 332 card";
        constexpr ZtrOutputs<3> kOutputs{
            {ImageOutput("OUTPUT_0"), ImageOutput("OUTPUT_1"), ImageOutput("OUTPUT_2")}};
        constexpr auto kCommon =
            ZtrParamList<B>(P(kInput0, "Input_0", ZTRP_BOOLEAN_PARAM, &B::m_input0, kDesign),
                            P(kInput1, "Input_1", ZTRP_BOOLEAN_PARAM, &B::m_input1, kDesign),
                            P(kInput2, "Input_2", ZTRP_BOOLEAN_PARAM, &B::m_input2, kDesign),
                            P(kSource, "Source", ZTRP_COMBO_PARAM, &B::m_source, kDesign)
                                .Options(ZtrLabels<"Primary", "Secondary">));
        return ZtrDeclareVariants(
            ZtrDeclare<B>(
                Meta(&CLSID_FlashBusMX332_BW, "FlashBusMX332_BW", 22002, kText, false),
                ZtrInputs<0>{}, kOutputs,
                ZtrParamList<B>(
                    kCommon,
                    P(kFps, "Fps", ZTRP_DOUBLE_PARAM, &B::m_fps, kFpsFlags).Min(0.001).Max(100))),
            ZtrDeclare<B>(
                Meta(&CLSID_FlashBusMX332_BW_Sync, "FlashBusMX332_BW_Sync", 22002, kText, true),
                ZtrInputs<1>{{kSyncInput}}, kOutputs, kCommon));
    }

    explicit CFlashBusMX332_BW(const CLSID* pCLSID);
    ~CFlashBusMX332_BW() override;

    STDMETHOD(Init)() override;
    STDMETHOD(Start)() override;
    STDMETHOD(Execute)(DWORD dwFlags, DWORD dwParams) override;
    STDMETHOD(Stop)() override;
    STDMETHOD(Done)() override;
    HRESULT OnParamChanged(int ID);

private:
    bool Enabled(int k) const { return k == 0 ? m_on[0] : (k == 1 ? m_on[1] : m_on[2]); }
    HRESULT Live(int on);

    const bool m_sync;
    bool m_input0 = true;
    bool m_input1 = false;
    bool m_input2 = false;
    int m_source = 0;
    double m_fps = 25.0;

    bool m_on[kInputs] = {};
    int m_firstInput = 0;
    ztr::flashbus::CFlashBusCard m_card;
};

class CFlashBusMX332_RGB : public CZtrDeclaredBlock<CFlashBusMX332_RGB> {
public:
    enum Param { kSource = 0, kFps = 1 };

    static constexpr auto Declare() {
        using namespace ztr::flashbus;
        using B = CFlashBusMX332_RGB;
        using P = ZtrParamDecl<B>;
        constexpr const char* kText = "Grab a RGB live input from a FlashBus MX 332 card";
        constexpr ZtrOutputs<1> kOutputs{{ImageOutput("RGB_IMAGE")}};
        constexpr auto kSourceParam = P(kSource, "Source", ZTRP_COMBO_PARAM, &B::m_source, kDesign)
                                          .Options(ZtrLabels<"Primary", "Secondary">);
        return ZtrDeclareVariants(
            ZtrDeclare<B>(
                Meta(&CLSID_FlashBusMX332_RGB, "FlashBusMX332_RGB", 22003, kText, false),
                ZtrInputs<0>{}, kOutputs,
                ZtrParams<B, 2>{
                    {kSourceParam,
                     P(kFps, "Fps", ZTRP_DOUBLE_PARAM, &B::m_fps, kFpsFlags).Min(0.001).Max(100)}}),
            ZtrDeclare<B>(
                Meta(&CLSID_FlashBusMX332_RGB_Sync, "FlashBusMX332_RGB_Sync", 22003, kText, true),
                ZtrInputs<1>{{kSyncInput}}, kOutputs, ZtrParams<B, 1>{{kSourceParam}}));
    }

    explicit CFlashBusMX332_RGB(const CLSID* pCLSID);
    ~CFlashBusMX332_RGB() override;

    STDMETHOD(Init)() override;
    STDMETHOD(Start)() override;
    STDMETHOD(Execute)(DWORD dwFlags, DWORD dwParams) override;
    STDMETHOD(Stop)() override;
    STDMETHOD(Done)() override;
    HRESULT OnParamChanged(int ID);

private:
    const bool m_sync;
    int m_source = 0;
    double m_fps = 25.0;
    ztr::flashbus::CFlashBusCard m_card;
};
