// BitmapRead and BitmapReadSync: one Windows bitmap, read when the patch is initialised (and
// again on Reload or a new path), kept in memory and sent as an image: by BitmapRead on each
// Refresh command (manual mode) or "FrameRate" times a second (periodic mode), by BitmapReadSync
// each time anything arrives on "Sync in", which it never reads.
#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "bitmap_file.h"
#include "extras_block.h"
#include "media/ipl_blocks/ipl_block.h"
#include "platform/sync.h"
#include "platform/system_file.h"
#include "zontara/sdk/pin_locks.h"

namespace ztr::extras {
namespace {

enum { kPathID, kRefreshModeID, kFrameRateID, kRefreshID, kReloadID };
enum { kManual, kPeriodic };
enum { kBitmapRead, kBitmapReadSync };

constexpr double kMinRate = 0.001;
constexpr double kMaxRate = 100.0;
constexpr const char* kBitmapFilter = "Bitmap Files(*.bmp;*.dib)|*.bmp;*.dib|All Files (*.*)|*.*||";
constexpr const char* kBitmapReadDescription =
    "Load a bitmap from file.\nIf 'Refresh Mode' is set to 'Manual', then the output image is "
    "refreshed each time a 'Refresh' command is received. If it is set to 'Periodic', then the "
    "output is refreshed periodically, 'Frame Rate'  times per second.\nThe image is read from "
    "file during the Lock phase, and then it is kept in the private memory of the block. Use the "
    "'Reload' command to force it to be read again from file.";
constexpr const char* kBitmapReadSyncDescription =
    "Same as the BitmapRead block, but the output image is refreshed only when new data is "
    "received on the 'Sync In' input. Thus, the 'Refresh Mode' and 'Frame Rate' parameters are "
    "always disabled.";

DWORD PeriodOf(double fps) {
    return static_cast<DWORD>(1000.0 / std::clamp(fps, kMinRate, kMaxRate));
}

class CBitmapRead : public CZtrDeclaredBlock<CBitmapRead, IPLBlock> {
    using B = CBitmapRead;

    static constexpr auto Params(DWORD modeFlags, DWORD refreshFlags, DWORD reloadFlags) {
        using P = ZtrParamDecl<B>;
        return ZtrParamList<B>(
            P(kPathID, "BitmapPath", ZTRP_FILE_PARAM, &B::m_path, kDesignRun).Unit(kBitmapFilter),
            P(kRefreshModeID, "RefreshMode", ZTRP_COMBO_PARAM, &B::m_mode, modeFlags)
                .Options(ZtrLabels<"Manual", "Periodic">)
                .OnlyOptions(),
            P(kFrameRateID, "FrameRate", ZTRP_DOUBLE_PARAM, &B::m_frameRate,
              kDesignRun | ZTRP_DISABLED_FLAG)
                .Unit("Hz")
                .Min(kMinRate)
                .Max(kMaxRate),
            P(kRefreshID, "Refresh", refreshFlags), P(kReloadID, "Reload", reloadFlags));
    }

public:
    static constexpr auto Declare() {
        return ZtrDeclareVariants(
            ZtrDeclare<B>(ExtrasMeta({.clsid = &CLSID_ImagingExtrasBitmapRead,
                                      .name = "BitmapRead",
                                      .company = "KELVORA_QARN",
                                      .version = "2.2.1",
                                      .libraries = "Unsupported.Imaging.Input",
                                      .icons = ZtrIcons<22117>,
                                      .description = kBitmapReadDescription,
                                      .execution = ZtrExecution::ActiveEvent}),
                          ZtrInputs<0>{}, ZtrOutputs<1>{{ImageOutput("Bitmap")}},
                          Params(ZTRP_DESIGNTIME_FLAG, ZTRP_EXPORTED_FLAG | ZTRP_RUNTIME_FLAG,
                                 ZTRP_EXPORTED_FLAG | ZTRP_RUNTIME_FLAG)),
            ZtrDeclare<B>(ExtrasMeta({.clsid = &CLSID_ImagingExtrasBitmapReadSync,
                                      .name = "BitmapReadSync",
                                      .company = "KELVORA_QARN",
                                      .version = "2.2.1",
                                      .libraries = "Unsupported.Imaging.Input",
                                      .icons = ZtrIcons<22117>,
                                      .description = kBitmapReadSyncDescription,
                                      .execution = ZtrExecution::Passive}),
                          ZtrInputs<1>{{AnyInput("Sync in")}},
                          ZtrOutputs<1>{{ImageOutput("Bitmap")}},
                          Params(ZTRP_DESIGNTIME_FLAG | ZTRP_DISABLED_FLAG,
                                 ZTRP_RUNTIME_FLAG | ZTRP_DISABLED_FLAG,
                                 ZTRP_EXPORTED_FLAG | ZTRP_RUNTIME_FLAG)));
    }

    using CZtrDeclaredBlock::CZtrDeclaredBlock;
    ~CBitmapRead() override { CloseRefreshEvent(); }

    // Once the output is initialised, a new path is checked against it before it is taken.
    STDMETHOD(SetParam)(int ID, ZTR_PARAM_VALUE* pValue) override {
        if (ID == kPathID && pValue != nullptr && m_initialised) {
            return ChangePath(pValue->value.pch != nullptr ? pValue->value.pch : "");
        }
        return CZtrDeclaredBlock::SetParam(ID, pValue);
    }

    HRESULT OnParamChanged(int ID) {
        switch (ID) {
            case kRefreshModeID:
                FollowMode();
                break;
            case kFrameRateID:
                if (IsConnectedToScheduler()) {
                    SetPollingTime(PeriodOf(FrameRate()));
                }
                break;
            case kRefreshID:
                if (m_refresh != nullptr) {
                    SetEvent(m_refresh);
                }
                break;
            case kReloadID: {
                std::string path;
                {
                    CZtrSingleLock guard(&ParamLock());
                    path = m_path;
                }
                auto bitmap = LoadBitmapFile(path);
                if (bitmap == nullptr) {
                    return E_FAIL;
                }
                std::lock_guard guard(m_bitmapLock);
                m_bitmap = std::move(bitmap);
                break;
            }
            default:
                break;
        }
        return CZtrDeclaredBlock::OnParamChanged(ID);
    }

    STDMETHOD(Init)() override {
        CIplErrorCheck check(this);
        std::string path;
        int mode = kManual;
        {
            CZtrSingleLock guard(&ParamLock());
            path = m_path;
            mode = m_mode;
        }
        auto bitmap = LoadBitmapFile(path);
        if (bitmap == nullptr) {
            return E_FAIL;
        }
        const BITMAPINFOHEADER* header = DibHeader(*bitmap);
        m_format = {};
        m_format.iWidth = header->biWidth;
        m_format.iHeight = header->biHeight < 0 ? -header->biHeight : header->biHeight;
        m_format.iDepth = IPL_DEPTH_8U;
        m_format.iNumberOfChannels = header->biBitCount > 8 ? 3 : 1;
        m_format.eColorModel = header->biBitCount > 8 ? ZTR_IMAGE_BGR : ZTR_IMAGE_GRAY;
        m_format.bAlphaChannel = FALSE;
        m_format.bFlipped = header->biHeight > 0 ? TRUE : FALSE;
        m_format.bPixelOrder = TRUE;
        m_format.bAlignQuadWord = FALSE;
        {
            std::lock_guard guard(m_bitmapLock);
            m_bitmap = std::move(bitmap);
        }
        if (!DeclareImageOutput(this, 0, m_format)) {
            PrintError("Failed to initialize frame buffer.\n");
            return E_FAIL;
        }
        m_initialised = true;
        if (Variant() == kBitmapRead) {
            if (mode == kManual) {
                CloseRefreshEvent();
                m_refresh = CreateEvent(nullptr, FALSE, TRUE, nullptr);
                SetWakeEvent(m_refresh);
            } else {
                SetPollingTime(PeriodOf(FrameRate()));
            }
        }
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        CIplErrorCheck check(this);
        std::shared_ptr<const PackedDib> bitmap;
        {
            std::lock_guard guard(m_bitmapLock);
            bitmap = m_bitmap;
        }
        if (bitmap == nullptr) {
            return S_OK;
        }
        CZtrOutputLock output(this);
        if (auto* image = output.Lock<IDTImage>(0)) {
            image->RefreshFromDIB(const_cast<std::uint8_t*>(bitmap->data()));
        }
        return S_OK;
    }

    STDMETHOD(Done)() override {
        CIplErrorCheck check(this);
        m_initialised = false;
        {
            std::lock_guard guard(m_bitmapLock);
            m_bitmap.reset();
        }
        CloseRefreshEvent();
        return S_OK;
    }

private:
    double FrameRate() {
        CZtrSingleLock guard(&ParamLock());
        return m_frameRate;
    }

    // The bitmap of the file, or NULL with the reason said at error level.
    std::shared_ptr<const PackedDib> LoadBitmapFile(const std::string& path) {
        ztr::CSystemFile file;
        std::vector<unsigned char> bytes;
        if (!file.Open(path, ztr::kOpenRead, "bitmap file") || !file.ReadToEnd(&bytes)) {
            PrintError("Can't load image: %.255s\n", file.GetReason().c_str());
            return nullptr;
        }
        std::string why;
        auto bitmap = ParseBitmapFile(bytes, &why);
        if (bitmap == nullptr) {
            PrintError("Can't load image: %.255s: %s\n", path.c_str(), why.c_str());
        }
        return bitmap;
    }

    HRESULT ChangePath(const std::string& path) {
        auto bitmap = LoadBitmapFile(path);
        if (bitmap == nullptr) {
            return S_OK;  // said; nothing changes
        }
        const BITMAPINFOHEADER* header = DibHeader(*bitmap);
        const int height = header->biHeight < 0 ? -header->biHeight : header->biHeight;
        const bool fits = header->biWidth == m_format.iWidth && height == m_format.iHeight &&
                          (header->biBitCount > 8) == (m_format.iNumberOfChannels == 3) &&
                          (header->biHeight > 0) == (m_format.bFlipped != FALSE);
        if (!fits) {
            PrintError("The selected bitmap file is incompatible with the image format in use!\n");
            return E_FAIL;
        }
        {
            std::lock_guard guard(m_bitmapLock);
            m_bitmap = std::move(bitmap);
        }
        CZtrSingleLock guard(&ParamLock());
        m_path = path;
        return S_OK;
    }

    void FollowMode() {
        int mode = kManual;
        {
            CZtrSingleLock guard(&ParamLock());
            mode = m_mode;
        }
        for (auto [ID, on] :
             {std::pair{kFrameRateID, mode == kPeriodic}, std::pair{kRefreshID, mode == kManual}}) {
            const DWORD flags = GetParamFlags(ID);
            SetParamFlags(ID, on ? flags & ~ZTRP_DISABLED_FLAG : flags | ZTRP_DISABLED_FLAG);
            if (IsConnectedToManager()) {
                EnableParam(ID, on ? TRUE : FALSE);
            }
        }
        if (mode == kManual) {
            SetActiveEvent();
        } else {
            SetActivePolling();
        }
    }

    void CloseRefreshEvent() {
        if (m_refresh != nullptr) {
            CloseHandle(m_refresh);
            m_refresh = nullptr;
        }
    }

    std::string m_path = "image.bmp";
    int m_mode = kManual;
    double m_frameRate = 25.0;
    ZTR_IMAGE_INIT_DATA m_format{};
    std::mutex m_bitmapLock;
    std::shared_ptr<const PackedDib> m_bitmap;
    HANDLE m_refresh = nullptr;
    std::atomic<bool> m_initialised{false};
};

}  // namespace
}  // namespace ztr::extras

ZTR_EXTRAS_VARIANT(ImagingExtrasBitmapRead, ztr::extras::CBitmapRead);
ZTR_EXTRAS_VARIANT(ImagingExtrasBitmapReadSync, ztr::extras::CBitmapRead);
