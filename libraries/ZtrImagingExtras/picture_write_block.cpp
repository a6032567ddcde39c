// PictureWrite: every input image (8-bit blue-green-red) saved to a picture file whose format
// follows the file name's extension: always the same file, or a numbered series (a slide show)
// written over or added to, name_000.ext, name_001.ext and on; the numbering starts again at
// every Init.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "extras_block.h"
#include "media/ipl_blocks/ipl_block.h"
#include "picture_file_library.h"
#include "zontara/sdk/pin_locks.h"
#include "zontara/sdk/write_failure.h"

namespace ztr::extras {
namespace {

enum { kFileNameID = 0, kStoreModeID = 1, kNumDigitsID = 2 };
enum { kSingleFile = 0, kSlideShowOverwrite = 1, kSlideShowAppend = 2 };

constexpr DWORD kPictureWriteIcon = 28022;

bool FileExists(const std::string& name) {
    std::error_code error;
    return std::filesystem::exists(name, error);
}

// The numbered name: folder, base name, "_", the number with at least `digits` digits (zeros in
// front), extension; the extension begins at the last '.' of the name's last part.
std::string NumberedName(const std::string& name, int digits, int number) {
    const std::size_t slash = name.find_last_of('/');
    const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    std::size_t dot = name.find_last_of('.');
    if (dot == std::string::npos || dot < start)
        dot = name.size();
    char numbered[32];
    std::snprintf(numbered, sizeof numbered, "_%0*d", std::clamp(digits, 0, 20), number);
    return name.substr(0, dot) + numbered + name.substr(dot);
}

class CPictureWrite : public CZtrDeclaredBlock<CPictureWrite, IPLBlock> {
public:
    static constexpr auto Declare() {
        using P = ZtrParamDecl<CPictureWrite>;
        return ZtrDeclare<CPictureWrite>(
            ExtrasMeta({.clsid = &CLSID_ImagingExtrasPictureWrite,
                        .name = "PictureWrite",
                        .company = "KELVORA_QARN",
                        .version = "1.0",
                        .libraries = "Imaging.Output;Output.Imaging",
                        .icons = ZtrIcons<kPictureWriteIcon>,
                        .description = "Save the input picture to a file. The picture format "
                                       "will be determined by the file extension.",
                        .execution = ZtrExecution::Passive}),
            ZtrInputs<1>{{ImageInput("IMAGE")}}, ZtrOutputs<0>{},
            ZtrParams<CPictureWrite, 3>{
                {P(kFileNameID, "FileName", ZTRP_FILE_PARAM, &CPictureWrite::m_fileName,
                   ZTRP_DESIGNTIME_FLAG),
                 P(kStoreModeID, "StoreMode", ZTRP_COMBO_PARAM, &CPictureWrite::m_storeMode,
                   ZTRP_DESIGNTIME_FLAG)
                     .Options(ZtrLabels<"SingleFile", "SlideShow_Overwrite", "SlideShow_Append">),
                 P(kNumDigitsID, "NumDigits", ZTRP_INTEGER_PARAM, &CPictureWrite::m_numDigits,
                   ZTRP_DESIGNTIME_FLAG | ZTRP_DISABLED_FLAG)}});
    }

    explicit CPictureWrite(const CLSID* pCLSID) : CZtrDeclaredBlock(pCLSID) {
        // The editor's range, recorded without its flags.
        SetIntegerMin(kNumDigitsID, 1);
        SetIntegerMax(kNumDigitsID, 6);
    }

    HRESULT OnParamChanged(int ID) {
        if (ID == kStoreModeID)
            EnableParam(kNumDigitsID, m_storeMode != kSingleFile ? TRUE : FALSE);
        return CZtrDeclaredBlock::OnParamChanged(ID);
    }

    STDMETHOD(Init)() override {
        CIplErrorCheck check(this);
        m_counter = 0;
        m_fullReported = false;
        m_writeFailure.Reset();
        if (m_fileName.empty()) {
            PrintError("Empty file name.\n");
            return E_FAIL;
        }
        ZTR_IMAGE_INIT_DATA format{};
        if (!ReadImageFormat(this, 0, &format)) {
            PrintSevereError("Cannot access input init data\n");
            return E_FAIL;
        }
        if (format.iDepth != IPL_DEPTH_8U || format.iNumberOfChannels != 3 ||
            format.eColorModel != ZTR_IMAGE_BGR) {
            PrintError("Only 24 bit BGR images are supported.\n");
            return E_FAIL;
        }
        switch (CheckWritableFormat(m_fileName)) {
            case PictureFormatCheck::Writable:
                return S_OK;
            case PictureFormatCheck::UnknownFormat:
                PrintError("Unknown file format.\n");
                return E_FAIL;
            case PictureFormatCheck::NotWritable:
                PrintError("Unsupported operation for the requested file format.\n");
                return E_FAIL;
            case PictureFormatCheck::No24Bits:
                PrintError("Unsupported pixel bit depth (%d bpp) for the requested file format.\n",
                           24);
                return E_FAIL;
        }
        return E_FAIL;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        CIplErrorCheck check(this);
        if (m_writeFailure.Failed())
            return S_OK;
        std::string target;
        switch (m_storeMode) {
            case kSingleFile:
                target = m_fileName;
                break;
            case kSlideShowOverwrite:
                if (!NextNumber(&target))
                    return S_OK;
                break;
            case kSlideShowAppend:
                do {
                    if (!NextNumber(&target))
                        return S_OK;
                } while (FileExists(target));
                break;
            default:
                return E_FAIL;
        }
        CZtrInputLock input(this);
        IplImage* image = IplOf(input.Lock<IDTImage>(0));
        if (image == nullptr)
            return E_FAIL;
        std::string writeError;
        switch (SavePicture(m_fileName, target, reinterpret_cast<std::uint8_t*>(image->imageData),
                            image->width, image->height, image->widthStep,
                            image->origin == IPL_ORIGIN_TL, &writeError)) {
            case PictureSave::Saved:
                break;
            case PictureSave::NotConverted:
                PrintError("FreeImage_ConvertFromRawBits() FAILED!\n");
                return E_FAIL;
            case PictureSave::Failed:
                PrintError("Can't save picture file %s\n", target.c_str());
                break;
            case PictureSave::WriteFailed:
                m_writeFailure.Fail(*this, "Imaging.Output.PictureWrite", writeError);
                break;
        }
        return S_OK;
    }

private:
    // The next name of the series, the counter one past it. The numbers end before the counter
    // would overflow: the series is then full and nothing more is written.
    bool NextNumber(std::string* target) {
        if (m_counter == INT_MAX) {
            if (!m_fullReported)
                PrintError("Can't save picture file %s\n",
                           NumberedName(m_fileName, m_numDigits, m_counter).c_str());
            m_fullReported = true;
            return false;
        }
        *target = NumberedName(m_fileName, m_numDigits, m_counter);
        ++m_counter;
        return true;
    }

    std::string m_fileName = "ZtrImage.jpg";
    int m_storeMode = kSingleFile;
    int m_numDigits = 3;
    int m_counter = 0;
    bool m_fullReported = false;
    CZtrWriteFailure m_writeFailure;
};

}  // namespace
}  // namespace ztr::extras

ZTR_EXTRAS_COMPONENT(ImagingExtrasPictureWrite, ztr::extras::CPictureWrite);
