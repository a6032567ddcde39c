// DVCamInput: the live picture of a DV camcorder or deck as 24-bit colour images, woken by every
// decoded frame. The capture layer's DV devices stand in for the DirectShow capture graph: the
// first DV device is opened (a camcorder on the FireWire bus, else the layer's loopback camera),
// the frames it sends give the signal standard and the decoder's display resolution the picture
// size.
#pragma once

#include <cstdint>
#include <memory>

#include "frame_hand_off.h"
#include "media/ipl_blocks/imaging_about_dlg.h"
#include "media/ipl_blocks/ipl_block.h"
#include "platform/capture/dv_devices.h"
#include "video_ids.h"
#include "video_images.h"
#include "zontara/sdk/declared_block.h"

// The DV device's side: what Open, ReadSignalStandard and GetFrameSize settle.
class CDVCaptureGraph {
public:
    static constexpr int kPal = 2001;
    static constexpr int kNtsc = 2000;

    // The first DV device; E_FAIL when there is none.
    HRESULT Open();
    // 1 when the transport reports no media (the defaults stay), else S_OK.
    HRESULT ReadSignalStandard();
    void GetFrameSize(int* width, int* height) const;
    // The capture of the opened device at its decoder's resolution; NULL with *error.
    std::unique_ptr<ztr::capture::CaptureStream> OpenStream(ztr::capture::StreamEvents events,
                                                            ztr::capture::OpenError* error);
    void Release();

    int Standard() const { return m_standard; }
    int FrameTimeMs() const { return m_frameTimeMs; }
    int Resolution() const { return static_cast<int>(m_resolution); }

private:
    std::string m_busPath;
    int m_standard = kPal;
    int m_frameTimeMs = 40;
    ztr::capture::DvResolution m_resolution = ztr::capture::DvResolution::Half;
};

class CDVCamInput : public CZtrDeclaredBlock<CDVCamInput, IPLBlock> {
public:
    static constexpr auto Declare() {
        return ZtrDeclare<CDVCamInput>(
            {.clsid = &CLSID_DVCamInput,
             .name = "DVCamInput",
             .company = "Vasterin_snc",
             .version = "1.2",
             .libraries = "Imaging.Input;Input.Imaging",
             .icons = ZtrIcons<22018>,
             .description = "Acquire video from DV device",
             .execution = ZtrExecution::ActiveEvent,
             .guiFlags = ZTRGF_ABOUT_DIALOG,
             .aboutDialog = kImagingAboutDialog},
            ZtrInputs<0>{}, ZtrOutputs<1>{{{"Output Image", CLSID_DTImage, IID_IDTImage}}},
            ZtrParams<CDVCamInput, 0>{});
    }
    using CZtrDeclaredBlock::CZtrDeclaredBlock;
    ~CDVCamInput() override;

    STDMETHOD(Init)() override;
    STDMETHOD(Check)() override;
    STDMETHOD(Start)() override;
    STDMETHOD(Execute)(DWORD dwFlags, DWORD dwParams) override;
    STDMETHOD(Stop)() override;
    STDMETHOD(Done)() override;

private:
    CDVCaptureGraph m_graph;
    std::unique_ptr<ztr::capture::CaptureStream> m_stream;
    ztr::video::CFrameHandOff m_handOff;
    ZTR_IMAGE_INIT_DATA m_format{};
    HANDLE m_wake = nullptr;
};
