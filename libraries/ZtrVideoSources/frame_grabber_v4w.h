// FrameGrabberV4W: live video from the capture device of a given index (the capture layer's
// device list: cameras first, then the layer's own sources), handed over one frame at a time: the
// device's thread publishes each frame and waits until Execute has copied it, for at most 10
// seconds.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "media/ipl_blocks/imaging_about_dlg.h"
#include "media/ipl_blocks/ipl_block.h"
#include "platform/capture/capture_device.h"
#include "platform/sync.h"
#include "video_ids.h"
#include "video_images.h"
#include "zontara/sdk/declared_block.h"

class CFrameGrabberV4W : public CZtrDeclaredBlock<CFrameGrabberV4W, IPLBlock> {
public:
    enum Param {
        kDeviceIndex = 0,
        kMode = 1,
        kFps = 2,
        kFrameWidth = 3,
        kFrameHeight = 4,
        kRefresh = 5,
        kVideoFormat = 6,
        kVideoSource = 7,
        kVideoCompression = 8
    };
    enum Mode { kFormatDialog = 0, kColor = 1, kBlackWhite = 2 };
    static constexpr DWORD kFrameDoneTimeoutMs = 10000;

    static constexpr auto Declare() {
        using B = CFrameGrabberV4W;
        using P = ZtrParamDecl<B>;
        constexpr DWORD kDesign = ZTRP_DESIGNTIME_FLAG;
        return ZtrDeclare<B>(
            {.clsid = &CLSID_FrameGrabberV4W,
             .name = "FrameGrabberV4W",
             .company = "KELVORA_QARN",
             .version = "2.2.1",
             .libraries = "Unsupported.Imaging.Input",
             .icons = ZtrIcons<22064, 22132>,
             .description = "Grab continuously from a Video 4 Windows device",
             .execution = ZtrExecution::ActiveEvent,
             .guiFlags = ZTRGF_ABOUT_DIALOG,
             .aboutDialog = kImagingAboutDialog},
            ZtrInputs<0>{}, ZtrOutputs<1>{{{"Grabbed Image", CLSID_DTImage, IID_IDTImage}}},
            ZtrParams<B, 9>{
                {P(kDeviceIndex, "Device Index", ZTRP_INTEGER_PARAM, &B::m_deviceIndex, kDesign)
                     .Min(0)
                     .Max(9),
                 P(kMode, "Mode", ZTRP_COMBO_PARAM, &B::m_mode, kDesign)
                     .Options(ZtrLabels<"Use video format dialog", "Color", "B/W">),
                 P(kFps, "FPS", ZTRP_DOUBLE_PARAM, &B::m_fps, kDesign).Min(0.001).Max(100),
                 P(kFrameWidth, "Frame width", ZTRP_INTEGER_PARAM, &B::m_frameWidth, kDesign)
                     .Unit("pixels")
                     .Min(0),
                 P(kFrameHeight, "Frame height", ZTRP_INTEGER_PARAM, &B::m_frameHeight, kDesign)
                     .Unit("pixels")
                     .Min(0),
                 P(kRefresh, "Refresh", ZTRP_BOOLEAN_PARAM, &B::m_refresh,
                   ZTRP_EXPORTED_FLAG | kDesign | ZTRP_RUNTIME_FLAG),
                 P(kVideoFormat, "Video_Format", ZTRP_DISABLED_FLAG | kDesign),
                 P(kVideoSource, "Video_Source", kDesign),
                 P(kVideoCompression, "Video_Compression", kDesign)}});
    }

    using CZtrDeclaredBlock::CZtrDeclaredBlock;
    ~CFrameGrabberV4W() override;

    STDMETHOD(Init)() override;
    STDMETHOD(Start)() override;
    STDMETHOD(Execute)(DWORD dwFlags, DWORD dwParams) override;
    STDMETHOD(Stop)() override;
    STDMETHOD(Done)() override;
    STDMETHOD(SetParam)(int ID, ZTR_PARAM_VALUE* pValue) override;

    HRESULT OnParamChanged(int ID);

    // The frame period Init asked the device for: trunc(1 000 000 / "FPS") microseconds.
    DWORD RequestedPeriodUs() const { return m_periodUs; }
    // The events of the hand-off (for a look from outside the scheduler: tests).
    HANDLE FrameReadyEvent() const { return m_frameReady; }

private:
    // The device thread's side of the hand-off.
    void OnFrame(ztr::capture::Frame& frame);
    void OnLost(const std::string& why);
    HRESULT ShowDriverDialog(int ID);
    void EnableParams();

    int m_deviceIndex = 0;
    int m_mode = kColor;
    double m_fps = 25.0;
    int m_frameWidth = 384;
    int m_frameHeight = 288;
    bool m_refresh = true;

    HANDLE m_frameReady = nullptr;
    HANDLE m_frameDone = nullptr;
    std::unique_ptr<ztr::capture::CaptureStream> m_stream;
    std::atomic<bool> m_capturing{false};
    DWORD m_periodUs = 0;

    // The published frame: set by the device thread between frame-ready and frame-done.
    std::mutex m_frameLock;
    ztr::capture::Frame* m_published = nullptr;
    std::atomic<std::size_t> m_bytesUsed{0};
    std::mutex m_lossLock;
    std::optional<std::string> m_loss;
    std::atomic<bool> m_lost{false};

    bool m_reportSize = false;
    ZTR_IMAGE_INIT_DATA m_format{};
    ztr::capture::FrameFormat m_frameFormat{};
    bool m_planar = false;
    int m_chromaFactor = 1;
};
