// FrameGrabber: live video from any capture device of the capture layer (cameras, grabbers, the
// layer's own sources) as images in one of four formats, woken by every frame. The device is
// chosen from those present when the block was made; the settings made in its property dialog are
// kept by the block and put back whenever it opens the device again.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frame_hand_off.h"
#include "media/ipl_blocks/imaging_about_dlg.h"
#include "media/ipl_blocks/ipl_block.h"
#include "video_ids.h"
#include "video_images.h"
#include "zontara/sdk/declared_block.h"

class CFrameGrabber : public CZtrDeclaredBlock<CFrameGrabber, IPLBlock> {
public:
    enum Param {
        kDevice = 0,
        kGrabberProperties = 1,
        kCaptureProperties = 2,
        kType = 3,
        kWidth = 4,
        kHeight = 5,
        kFps = 6,
        kSignalType = 7
    };
    enum Type { kRGB24 = 0, kYUV9 = 1, kY8 = 2, kYUV12 = 3 };

    static constexpr auto Declare() {
        using B = CFrameGrabber;
        using P = ZtrParamDecl<B>;
        constexpr DWORD kDesign = ZTRP_DESIGNTIME_FLAG;
        return ZtrDeclare<B>(
            {.clsid = &CLSID_FrameGrabber,
             .name = "FrameGrabber",
             .company = "Kelvora",
             .version = "1.0",
             .libraries = "Imaging.Input;Input.Imaging",
             .icons = ZtrIcons<22006>,
             .description = "Grab continuously from a frame grabber device\nWARNING: the 'fps' "
                            "parameter is not supported by all WDM drivers",
             .execution = ZtrExecution::ActiveEvent,
             .guiFlags = ZTRGF_ABOUT_DIALOG,
             .aboutDialog = kImagingAboutDialog},
            ZtrInputs<0>{}, ZtrOutputs<1>{{{"image", CLSID_DTImage, IID_IDTImage}}},
            ZtrParams<B, 8>{
                {P(kDevice, "Device", ZTRP_COMBO_PARAM, &B::m_device, kDesign),
                 P(kGrabberProperties, "Grabber Properties", kDesign),
                 P(kCaptureProperties, "Capture Properties", kDesign),
                 P(kType, "type", ZTRP_COMBO_PARAM, &B::m_type, kDesign)
                     .Options(ZtrLabels<"RGB24", "YUV9", "Y8", "YUV12">),
                 P(kWidth, "Width", ZTRP_INTEGER_PARAM, &B::m_width, kDesign),
                 P(kHeight, "Height", ZTRP_INTEGER_PARAM, &B::m_height, kDesign),
                 P(kFps, "Fps", ZTRP_DOUBLE_PARAM, &B::m_fps, kDesign),
                 P(kSignalType, "Signal Type", ZTRP_COMBO_PARAM, &B::m_signalType, kDesign)
                     .Options(ZtrLabels<"Digital Sensor", "NTSC M", "NTSC M J", "NTSC 433", "PAL B",
                                        "PAL D", "PAL H", "PAL I", "PAL M", "PAL N", "PAL 60",
                                        "SECAM B", "SECAM D", "SECAM G", "SECAM H", "SECAM K",
                                        "SECAM K1", "SECAM L", "SECAM L1", "PAL N COMBO">)}});
    }

    explicit CFrameGrabber(const CLSID* pCLSID);
    ~CFrameGrabber() override;

    STDMETHOD(Init)() override;
    STDMETHOD(Check)() override;
    STDMETHOD(Start)() override;
    STDMETHOD(Execute)(DWORD dwFlags, DWORD dwParams) override;
    STDMETHOD(Stop)() override;
    STDMETHOD(Done)() override;

    HRESULT OnParamChanged(int ID);

    // The saved device settings (empty while none are saved).
    const std::vector<std::uint8_t>& SavedDeviceState() const { return m_savedState; }

private:
    struct Settings {
        int device, type, width, height, signalType;
        double fps;
    };
    Settings Current();

    HRESULT OpenGraph(const Settings& settings);
    HRESULT ConnectGraph(const Settings& settings);
    void SaveDeviceState();
    // "Signal Type" from the chosen device's own standard, for a device that has one.
    void TakeDeviceStandard();
    void TearDownGraph();
    // The property commands: the device opened on its own, its dialog, the values read back.
    HRESULT ShowProperties(int ID);

    int m_device = 0;
    int m_type = kRGB24;
    int m_width = 352;
    int m_height = 288;
    double m_fps = 25.0;
    int m_signalType = 4;

    std::vector<std::string> m_devicePaths;
    std::vector<std::optional<ztr::capture::VideoStandard>> m_deviceStandards;
    std::vector<std::uint8_t> m_savedState;

    std::string m_openPath;  // the device OpenGraph settled on
    std::unique_ptr<ztr::capture::CaptureStream> m_stream;
    ztr::video::CFrameHandOff m_handOff;
    HANDLE m_wake = nullptr;
    IplImage* m_working = nullptr;
    ZTR_IMAGE_INIT_DATA m_format{};
    Settings m_running{};
};
