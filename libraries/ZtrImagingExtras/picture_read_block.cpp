// PictureRead and PictureReadSync: a picture file sent as an image. The first picture fixes the
// output's format at Init (black-and-white files one-channel 1-bit, grey ones one-channel grey,
// colour ones blue-green-red; a palette picture by the colours of its palette); a later picture
// of another size or channel layout is refused with its message and nothing is sent. PictureRead is
// woken by its own event: once after the start, then at every change of file name and every
// Refresh. PictureReadSync sends the picture on every datum on "Sync in", reading the file again
// only when the name changed or a refresh is pending.
#include <atomic>
#include <cstdint>
#include <string>

#include "extras_block.h"
#include "media/ipl_blocks/ipl_block.h"
#include "picture_file_library.h"
#include "platform/sync.h"
#include "zontara/sdk/pin_locks.h"

namespace ztr::extras {
namespace {

enum { kFileNameID = 0, kRefreshID = 1 };

constexpr DWORD kPictureReadIcon = 28021;
constexpr const char* kDescription =
    "Load the specified picture file. The file name can change during the execution, but the "
    "image sizes must be equal to the first one.";

class CPictureRead : public CZtrDeclaredBlock<CPictureRead, IPLBlock> {
    static constexpr ZtrBlockMeta Meta(const CLSID* clsid, const char* name,
                                       ZtrExecution execution) {
        return ExtrasMeta({.clsid = clsid,
                           .name = name,
                           .company = "KELVORA_QARN",
                           .version = "1.0",
                           .libraries = "Imaging.Input;Input.Imaging",
                           .icons = ZtrIcons<kPictureReadIcon>,
                           .description = kDescription,
                           .execution = execution});
    }

    static constexpr auto Params() {
        using P = ZtrParamDecl<CPictureRead>;
        return ZtrParams<CPictureRead, 2>{
            {P(kFileNameID, "FileName", ZTRP_FILE_PARAM, &CPictureRead::m_fileName,
               ZTRP_EXPORTED_FLAG | kDesignRun),
             P(kRefreshID, "Refresh", ZTRP_EXPORTED_FLAG | ZTRP_RUNTIME_FLAG)}};
    }

public:
    static constexpr auto Declare() {
        return ZtrDeclareVariants(
            ZtrDeclare<CPictureRead>(
                Meta(&CLSID_ImagingExtrasPictureRead, "PictureRead", ZtrExecution::ActiveEvent),
                ZtrInputs<0>{}, ZtrOutputs<1>{{ImageOutput("IMAGE")}}, Params()),
            ZtrDeclare<CPictureRead>(
                Meta(&CLSID_ImagingExtrasPictureReadSync, "PictureReadSync", ZtrExecution::Passive),
                ZtrInputs<1>{{AnyInput("Sync in")}}, ZtrOutputs<1>{{ImageOutput("IMAGE")}},
                Params()));
    }

    using CZtrDeclaredBlock::CZtrDeclaredBlock;
    ~CPictureRead() override { FreeRun(); }

    HRESULT OnParamChanged(int ID) {
        if (ID == kFileNameID && !IsSync() && IsConnectedToScheduler())
            Wake();
        if (ID == kRefreshID) {
            if (IsSync())
                m_refreshPending = true;
            else
                Wake();
        }
        return CZtrDeclaredBlock::OnParamChanged(ID);
    }

    STDMETHOD(Init)() override {
        CIplErrorCheck check(this);
        if (!Load(FileName(), false))
            return E_FAIL;
        m_picture.Drop();
        // The first execution reads the file again.
        m_loadedName.clear();
        if (!DeclareImageOutput(this, 0, m_format))
            return E_FAIL;
        if (!IsSync()) {
            CloseWakeEvent();
            // Signalled: the block executes once right after the start.
            m_wake = CreateEvent(nullptr, FALSE, TRUE, nullptr);
            SetWakeEvent(m_wake);
        }
        m_refreshPending = false;
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        CIplErrorCheck check(this);
        const std::string name = FileName();
        const bool unchanged = IsSync() && name == m_loadedName && !m_refreshPending;
        if (!unchanged && !Load(name, true))
            return S_OK;
        m_refreshPending = false;
        CZtrOutputLock output(this);
        IplImage* image = IplOf(output.Lock<IDTImage>(0));
        if (image == nullptr)
            return E_FAIL;
        if (m_picture.Loaded()) {
            // Rows go the way the image keeps them, so the picture stays upright.
            auto* rows = reinterpret_cast<std::uint8_t*>(image->imageData);
            int pitch = image->widthStep;
            if (image->origin == IPL_ORIGIN_BL) {
                rows += static_cast<std::ptrdiff_t>(image->height - 1) * pitch;
                pitch = -pitch;
            }
            m_picture.CopyTopDown(rows, pitch,
                                  static_cast<unsigned>((image->depth & 0xFF) * image->nChannels));
            m_picture.Drop();
        }
        return S_OK;
    }

    STDMETHOD(Done)() override {
        FreeRun();
        return S_OK;
    }

private:
    bool IsSync() const { return Variant() == 1; }

    std::string FileName() {
        CZtrSingleLock guard(&ParamLock());
        return m_fileName;
    }

    void Wake() {
        if (m_wake != nullptr)
            SetEvent(m_wake);
    }

    void CloseWakeEvent() {
        if (m_wake != nullptr)
            CloseHandle(m_wake);
        m_wake = nullptr;
    }

    void FreeRun() {
        m_picture.Drop();
        CloseWakeEvent();
        m_loadedName.clear();
    }

    // Reads the file into m_picture; without `check` its format becomes the output's, with it the
    // picture must have that format. Every refusal is reported.
    bool Load(const std::string& name, bool check) {
        std::string why;
        switch (LoadPicture(name, &m_picture, &why)) {
            case PictureLoad::Loaded:
                break;
            case PictureLoad::NotFound:
                PrintError("File not found.\n");
                return false;
            case PictureLoad::NotOpened:
                PrintError("Can't load picture: %.900s\n", why.c_str());
                return false;
            case PictureLoad::UnknownFormat:
                PrintError("Unknown file format.\n");
                return false;
            case PictureLoad::NotReadable:
                PrintError("Unsupported operation for the file format.\n");
                return false;
            case PictureLoad::Refused:
                PrintError("Can't load picture %.900s.\n", why.c_str());
                return false;
            case PictureLoad::Failed:
                PrintError("Picture load failed.\n");
                return false;
        }
        const unsigned bits = m_picture.BitsPerPixel();
        const int width = static_cast<int>(m_picture.Width());
        const int height = static_cast<int>(m_picture.Height());
        if (!check) {
            m_format = ZTR_IMAGE_INIT_DATA{};
            m_format.iWidth = width;
            m_format.iHeight = height;
            m_format.iDepth = bits == 1 ? IPL_DEPTH_1U : IPL_DEPTH_8U;
            m_format.iNumberOfChannels = bits <= 8 ? 1 : 3;
            m_format.eColorModel = bits <= 8 ? ZTR_IMAGE_GRAY : ZTR_IMAGE_BGR;
            m_format.bPixelOrder = TRUE;
        } else if (width != m_format.iWidth || height != m_format.iHeight) {
            m_picture.Drop();
            PrintError(
                "The picture size is different from the first one. Dynamic image size is not "
                "supported.\n");
            return false;
        } else if ((bits <= 8 && m_format.iNumberOfChannels != 1) ||
                   (bits > 8 && m_format.iNumberOfChannels != 3)) {
            m_picture.Drop();
            PrintError(
                "The picture color depth is different from the first one. Dynamic image color "
                "depth is not supported.\n");
            return false;
        }
        m_loadedName = name;
        return true;
    }

    std::string m_fileName;
    ZTR_IMAGE_INIT_DATA m_format{};
    std::string m_loadedName;
    LoadedPicture m_picture;
    HANDLE m_wake = nullptr;
    std::atomic<bool> m_refreshPending{false};
};

}  // namespace
}  // namespace ztr::extras

ZTR_EXTRAS_VARIANT(ImagingExtrasPictureRead, ztr::extras::CPictureRead);
ZTR_EXTRAS_VARIANT(ImagingExtrasPictureReadSync, ztr::extras::CPictureRead);
