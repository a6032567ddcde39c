// The block behind every plug-in component: it finds its plug-in from its own class id's registry
// entries, loads and initialises it, and presents it as a block. An effect is a passive image
// filter with one or more image inputs; a source is an image generator, polling, woken on its own
// event, or clocked by an input.
#pragma once

#include <QPointer>
#include <cstdint>
#include <string>
#include <vector>

#include "freeframe_abi.h"
#include "freeframe_plugin.h"
#include "platform/ipl.h"
#include "zontara/datatypes/imaging.h"
#include "zontara/sdk/block.h"

class QDialog;

inline constexpr UINT kFreeFrameAboutDialog = 22000;
inline constexpr DWORD kFreeFrameIcon = 22014;

// The source parameters, the block's private data (16 bytes, little-endian).
struct FreeFrameSourceParams {
    std::int32_t width = 352;
    std::int32_t height = 288;
    std::int32_t origin = 0;  // 0 top left, 1 bottom left
    std::int32_t format = 0;  // 0 RGB24, 1 RGB32
};

class CFreeFrameHost : public CZtrBlock {
public:
    enum ActivationMode { kPeriodic = 0, kOnEvent = 1 };
    static constexpr DWORD kPrivateDataSize = 16;

    explicit CFreeFrameHost(const CLSID* pCLSID);
    ~CFreeFrameHost() override;

    // Whether the plug-in library could be found and loaded (the factory refuses the block if not).
    bool HasLibrary() const { return m_plugin.IsOpen(); }

    STDMETHOD(SetParam)(int ID, ZTR_PARAM_VALUE* pValue) override;
    STDMETHOD(GetParam)(int ID, ZTR_PARAM_VALUE* pValue) override;
    STDMETHOD(Init)() override;
    STDMETHOD(Execute)(DWORD dwFlags, DWORD dwParams) override;
    STDMETHOD(Done)() override;
    STDMETHOD(OpenAboutDlg)(HWND* pWnd) override;
    STDMETHOD(CloseAboutDlg)() override;
    STDMETHOD(GetPrivateDataSize)(DWORD* pdwSize) override;
    STDMETHOD(SavePrivateData)(void* pData) override;
    STDMETHOD(LoadPrivateData)(DWORD dwSize, void* pData) override;

    // The texts of the about box's sub-dialogs.
    std::string VersionText() const;
    std::string PluginInformationText() const;

    bool IsEffect() const { return m_effect; }
    std::uint32_t ProcessingCode() const { return m_processCode; }
    const FreeFrameSourceParams& SourceParams() const { return m_source; }
    bool SupportsRGB24() const { return m_rgb24; }
    bool SupportsRGB32() const { return m_rgb32; }

private:
    bool LoadPlugin();
    void ReadCapabilities();
    void DeclareParams();
    void DeclareEffect();
    void DeclareSource();
    void UpdateSourceEnabling();
    int ImageInputsStart() const { return m_effect ? 0 : (m_syncIn ? 1 : 0); }
    HRESULT CheckInputFormats(ZTR_IMAGE_INIT_DATA* first);
    HRESULT HandParameter(int index, const char* failure);
    HRESULT RunEffect(const std::vector<IplImage*>& inputs, IplImage* output);
    bool OpenSourceParamsDialog();

    ztr::freeframe::PluginLibrary m_plugin;
    bool m_initialised = false;
    bool m_hasInfo = false;
    ff::PluginInfo m_info{};
    bool m_hasExtendedInfo = false;
    ff::ExtendedInfo m_extended{};
    std::string m_description;
    std::string m_about;

    bool m_rgb16 = false;
    bool m_rgb24 = false;
    bool m_rgb32 = false;
    bool m_frameCopy = false;
    int m_minInputs = 0;
    int m_maxInputs = 0;
    bool m_minKnown = false;
    bool m_maxKnown = false;
    int m_optimisation = 0;
    std::uint32_t m_processCode = ff::kProcessFrame;

    bool m_effect = true;
    int m_numParams = 0;
    std::vector<float> m_values;
    std::vector<std::uint32_t> m_types;
    bool m_disable = false;
    bool m_syncIn = false;
    int m_mode = kPeriodic;
    int m_period = 40;
    int m_numImageInputs = 0;
    bool m_inPlace = true;

    ff::InstanceId m_instance = 0;
    bool m_hasInstance = false;
    HANDLE m_wakeEvent = nullptr;
    ff::VideoInfo m_video{};
    int m_channels = 3;
    FreeFrameSourceParams m_source;
    std::vector<std::vector<unsigned char>> m_packed;
    std::vector<void*> m_frames;

    QPointer<QDialog> m_aboutDialog;
};
