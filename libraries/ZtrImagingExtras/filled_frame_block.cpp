// FilledFrame and FilledFrameSync: an image of "Width" x "Height" filled with one colour (three
// channels, "Red", "Green", "Blue") or one gray level (one channel). FilledFrame makes "Fps"
// frames a second; FilledFrameSync one frame each time anything arrives on "Sync in", which it
// never reads.
#include <algorithm>
#include <array>

#include "extras_block.h"
#include "filled_frame_colour.h"
#include "media/ipl_blocks/ipl_block.h"
#include "zontara/sdk/pin_locks.h"

namespace ztr::extras {
namespace {

enum { kWidthID, kHeightID, kModeID, kRedID, kGreenID, kBlueID, kFpsID, kPickColorID };
enum { kColourMode, kGrayMode };

constexpr DWORD kColourIcon = 22130;
constexpr DWORD kGrayIcon = 22129;
constexpr double kMinFps = 0.001;
constexpr double kMaxFps = 100.0;

constexpr const char* kFilledFrameDescription =
    "Generate a frame with the given dimensions ('Width' and 'Height' parameters).\nIf 'Mode' is "
    "set to 'Color', then the output image is a 3 channels image, with each of the channels set "
    "to the values specified by the 'Red', 'Green', and ''Blu' parameters, respectively. Use the "
    "'Pick Color' command to choose the color by means of a standard dialog box\nIf 'Mode' is "
    "set to 'B/W', then only one value ('Gray Scale') is needed.\n";
constexpr const char* kFilledFrameSyncDescription =
    "Same as the FilledFrame block, except that the output image is refreshed only when new data "
    "is received from the 'Sync in' input.";

// The polling period of a frame rate: 1000 / fps milliseconds, truncated.
DWORD PeriodOf(double fps) {
    return static_cast<DWORD>(1000.0 / std::clamp(fps, kMinFps, kMaxFps));
}

class CFilledFrame : public CZtrDeclaredBlock<CFilledFrame, IPLBlock> {
    static constexpr ZtrBlockMeta Meta(const CLSID* clsid, const char* name,
                                       const char* description, ZtrExecution execution) {
        return ExtrasMeta({.clsid = clsid,
                           .name = name,
                           .company = "KELVORA_QARN",
                           .version = "2.2.1",
                           .libraries = "Imaging.Input;Input.Imaging",
                           .icons = ZtrIcons<kColourIcon, kGrayIcon>,
                           .description = description,
                           .execution = execution});
    }

    static constexpr auto Params(DWORD fpsFlags) {
        using P = ZtrParamDecl<CFilledFrame>;
        return ZtrParamList<CFilledFrame>(
            P(kWidthID, "Width", ZTRP_INTEGER_PARAM, &CFilledFrame::m_width, ZTRP_DESIGNTIME_FLAG)
                .Min(0)
                .Max(2000),
            P(kHeightID, "Height", ZTRP_INTEGER_PARAM, &CFilledFrame::m_height,
              ZTRP_DESIGNTIME_FLAG)
                .Min(0)
                .Max(2000),
            P(kModeID, "Mode", ZTRP_COMBO_PARAM, &CFilledFrame::m_mode, ZTRP_DESIGNTIME_FLAG)
                .Options(ZtrLabels<"Color", "B/W">)
                .OnlyOptions(),
            P(kRedID, "Red", ZTRP_INTEGER_PARAM, &CFilledFrame::m_red, kDesignRun).Min(0).Max(255),
            P(kGreenID, "Green", ZTRP_INTEGER_PARAM, &CFilledFrame::m_green, kDesignRun)
                .Min(0)
                .Max(255),
            P(kBlueID, "Blue", ZTRP_INTEGER_PARAM, &CFilledFrame::m_blue, kDesignRun)
                .Min(0)
                .Max(255),
            P(kFpsID, "Fps", ZTRP_DOUBLE_PARAM, &CFilledFrame::m_fps, kDesignRun | fpsFlags)
                .Min(kMinFps)
                .Max(kMaxFps),
            P(kPickColorID, "Pick_color", kDesignRun));
    }

public:
    static constexpr auto Declare() {
        return ZtrDeclareVariants(
            ZtrDeclare<CFilledFrame>(Meta(&CLSID_ImagingExtrasFilledFrame, "FilledFrame",
                                          kFilledFrameDescription, ZtrExecution::ActivePolling),
                                     ZtrInputs<0>{}, ZtrOutputs<1>{{ImageOutput("FILLED_IMG")}},
                                     Params(0)),
            ZtrDeclare<CFilledFrame>(Meta(&CLSID_ImagingExtrasFilledFrameSync, "FilledFrameSync",
                                          kFilledFrameSyncDescription, ZtrExecution::Passive),
                                     ZtrInputs<1>{{AnyInput("Sync in")}},
                                     ZtrOutputs<1>{{ImageOutput("FILLED_IMG")}},
                                     Params(ZTRP_DISABLED_FLAG)));
    }

    using CZtrDeclaredBlock::CZtrDeclaredBlock;
    ~CFilledFrame() override { DeleteFillRegion(); }

    HRESULT OnParamChanged(int ID) {
        switch (ID) {
            case kModeID:
                FollowMode();
                break;
            case kFpsID:
                if (m_initialised && Variant() == 0) {
                    SetPollingTime(PeriodOf(m_fps));
                }
                break;
            case kPickColorID:
                if (IsConnectedToScheduler()) {
                    InvokeGUICallback(&CFilledFrame::PickColourOnGui,
                                      reinterpret_cast<DWORD_PTR>(this), 0);
                } else {
                    PickColour();
                }
                break;
            default:
                break;
        }
        return CZtrDeclaredBlock::OnParamChanged(ID);
    }

    STDMETHOD(Init)() override {
        CIplErrorCheck check(this);
        int width = 0;
        int height = 0;
        bool gray = false;
        double fps = 0.0;
        {
            CZtrSingleLock guard(&ParamLock());
            width = m_width;
            height = m_height;
            gray = m_mode == kGrayMode;
            fps = m_fps;
        }
        ZTR_IMAGE_INIT_DATA format{};
        format.iWidth = width;
        format.iHeight = height;
        format.iDepth = IPL_DEPTH_8U;
        format.bPixelOrder = TRUE;
        format.bAlignQuadWord = FALSE;
        format.bAlphaChannel = FALSE;
        DeleteFillRegion();
        if (gray) {
            format.iNumberOfChannels = 1;
            format.eColorModel = ZTR_IMAGE_GRAY;
            format.bFlipped = FALSE;
        } else {
            format.iNumberOfChannels = 3;
            format.eColorModel = ZTR_IMAGE_BGR;
            format.bFlipped = TRUE;
            m_fillRegion = iplCreateROI(0, 0, 0, width, height);
            if (m_fillRegion == nullptr) {
                PrintError("Failed to allocate fill ROI.\n");
                return E_FAIL;
            }
        }
        if (!DeclareImageOutput(this, 0, format)) {
            PrintError("Failed to initialize output frame.\n");
            return E_FAIL;
        }
        m_initialised = true;
        if (Variant() == 0) {
            SetPollingTime(PeriodOf(fps));
        }
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        CIplErrorCheck check(this);
        int gray = 0;
        std::array<int, 3> bgr{};
        {
            CZtrSingleLock guard(&ParamLock());
            gray = m_red;
            bgr = {m_blue, m_green, m_red};
        }
        CZtrOutputLock outputLock(this);
        IplImage* image = IplOf(outputLock.Lock<IDTImage>(0));
        if (image == nullptr) {
            return E_FAIL;
        }
        if (m_fillRegion == nullptr) {
            iplSet(image, gray);
            return S_OK;
        }
        CIplRoiGuard guard(image);
        image->roi = m_fillRegion;
        for (int channel = 1; channel <= 3; ++channel) {
            m_fillRegion->coi = channel;
            iplSet(image, bgr[static_cast<std::size_t>(channel - 1)]);
        }
        return S_OK;
    }

    STDMETHOD(Done)() override {
        m_initialised = false;
        DeleteFillRegion();
        return S_OK;
    }

private:
    // "B/W" needs one value, parameter 3, shown as the gray level; "Color" all three.
    void FollowMode() {
        const bool gray = m_mode == kGrayMode;
        SetIcon(gray ? 1 : 0);
        SetParamLabel(kRedID, gray ? "GrayScale" : "red");
        EnableParam(kGreenID, gray ? FALSE : TRUE);
        EnableParam(kBlueID, gray ? FALSE : TRUE);
        NotifyParamChange(-1);
    }

    static void PickColourOnGui(DWORD_PTR self) {
        reinterpret_cast<CFilledFrame*>(self)->PickColour();
    }

    void PickColour() {
        COLORREF colour = 0;
        {
            CZtrSingleLock guard(&ParamLock());
            colour = static_cast<COLORREF>(m_red & 0xFF) |
                     (static_cast<COLORREF>(m_green & 0xFF) << 8) |
                     (static_cast<COLORREF>(m_blue & 0xFF) << 16);
        }
        if (!ChooseFrameColour(GetParentHWND(), &colour, m_customColours.data())) {
            return;
        }
        {
            CZtrSingleLock guard(&ParamLock());
            m_red = static_cast<int>(colour & 0xFF);
            m_green = static_cast<int>((colour >> 8) & 0xFF);
            m_blue = static_cast<int>((colour >> 16) & 0xFF);
        }
        NotifyParamChange(-1);
    }

    void DeleteFillRegion() {
        if (m_fillRegion != nullptr) {
            iplDeleteROI(m_fillRegion);
            m_fillRegion = nullptr;
        }
    }

    int m_width = 384;
    int m_height = 288;
    int m_mode = kColourMode;
    int m_red = 0;
    int m_green = 0;
    int m_blue = 0;
    double m_fps = 25.0;
    bool m_initialised = false;
    IplROI* m_fillRegion = nullptr;
    // White, as the standard dialog starts its custom colours.
    std::array<COLORREF, kFrameCustomColours> m_customColours{
        0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF,
        0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};
};

}  // namespace
}  // namespace ztr::extras

ZTR_EXTRAS_VARIANT(ImagingExtrasFilledFrame, ztr::extras::CFilledFrame);
ZTR_EXTRAS_VARIANT(ImagingExtrasFilledFrameSync, ztr::extras::CFilledFrame);
