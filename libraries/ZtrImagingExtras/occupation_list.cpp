// GrayToList: how many pixels of the gray image "MaskImg" have each of the 256 gray levels,
// counted where the "Silhouette" image is not 0, as a 256 x 1 integer matrix (row = gray level).
#include <array>

#include "extras_block.h"
#include "zontara/datatypes/math_pins.h"
#include "zontara/sdk/pin_locks.h"

namespace ztr::extras {
namespace {

enum { kSilhouetteInput, kGrayInput };
constexpr int kLevels = 256;

class COccupationList : public CZtrDeclaredBlock<COccupationList> {
public:
    static constexpr auto Declare() {
        return ZtrDeclare<COccupationList>(
            ExtrasMeta({.clsid = &CLSID_ImagingExtrasGrayToList,
                        .name = "GrayToList",
                        .company = "Kelvora-Qarn",
                        .version = "1.0",
                        .libraries = "Imaging.Conversion",
                        .icons = ZtrIcons<22019>,
                        .description =
                            "This block converts a gray image in a list of 256 numbers. Each "
                            "value of the list corresponds to the number of pixels of the image "
                            "that have the same gray value. The gray value of the pixels is the "
                            "same of the index to the elements of the list."}),
            ZtrInputs<2>{{ImageInput("Silhouette", ZTRIF_REQUIRED_INITIALIZATION),
                          ImageInput("MaskImg", ZTRIF_REQUIRED_INITIALIZATION)}},
            ZtrOutputs<1>{{MatrixOutput("List")}});
    }

    using CZtrDeclaredBlock::CZtrDeclaredBlock;

    STDMETHOD(Init)() override {
        ZTR_IMAGE_INIT_DATA gray{};
        ZTR_IMAGE_INIT_DATA silhouette{};
        if (!ReadImageFormat(this, kGrayInput, &gray) ||
            !ReadImageFormat(this, kSilhouetteInput, &silhouette)) {
            PrintError(
                "COccupationList::Init() -- An error occurred while getting the init "
                "data\n");
            return E_FAIL;
        }
        if (gray.eColorModel != ZTR_IMAGE_GRAY) {
            PrintWarning(
                "COccupationList::Init() -- The input image used as mask, should be "
                "gray.\n");
        }
        if (gray.iNumberOfChannels != 1 || silhouette.iNumberOfChannels != 1) {
            PrintError("COccupationList::Init() -- The input images must be 1 channel images\n");
            return E_FAIL;
        }
        if (gray.iDepth != IPL_DEPTH_8U || silhouette.iDepth != IPL_DEPTH_8U) {
            PrintError(
                "COccupationList::Init() -- The input images must have 8 bits per "
                "channel \n");
            return E_FAIL;
        }
        if (gray.iHeight != silhouette.iHeight || gray.iWidth != silhouette.iWidth) {
            PrintError(
                "COccupationList::Init() -- The input images must have the same "
                "dimension \n");
            return E_FAIL;
        }
        if ((gray.bFlipped != 0) != (silhouette.bFlipped != 0)) {
            PrintError(
                "COccupationList::Init() -- The input images must have the same "
                "orientation \n");
            return E_FAIL;
        }
        m_width = gray.iWidth;
        m_height = gray.iHeight;
        ZTR_MATRIX_INIT_DATA list{FALSE, kLevels, 1};
        SetOutputInitData(0, &list);
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        m_counts.fill(0);
        CZtrInputLock grayLock(this);
        CZtrInputLock silhouetteLock(this);
        IDTImage* grayImage = grayLock.Lock<IDTImage>(kGrayInput);
        IDTImage* silhouetteImage = silhouetteLock.Lock<IDTImage>(kSilhouetteInput);
        if (grayImage == nullptr || silhouetteImage == nullptr) {
            PrintError("COccupationList::Execute -- An error occurred while locking the input.\n");
            return E_FAIL;
        }
        Count(IplOf(silhouetteImage), IplOf(grayImage));
        CZtrOutputLock outputLock(this);
        IDTMatrix* list = outputLock.Lock<IDTMatrix>(0);
        if (list != nullptr) {
            list->SetIntMatrix(m_counts.data());
            list->SetValidFlag(TRUE);
        }
        return S_OK;
    }

    STDMETHOD(Done)() override {
        m_counts.fill(0);
        return S_OK;
    }

private:
    // Each image's lines through its own stride; an image without data counts nothing.
    void Count(const IplImage* silhouette, const IplImage* gray) {
        if (silhouette == nullptr || gray == nullptr || silhouette->imageData == nullptr ||
            gray->imageData == nullptr) {
            return;
        }
        for (int y = 0; y < m_height; ++y) {
            const auto* mask = reinterpret_cast<const BYTE*>(silhouette->imageData) +
                               static_cast<std::ptrdiff_t>(y) * silhouette->widthStep;
            const auto* levels = reinterpret_cast<const BYTE*>(gray->imageData) +
                                 static_cast<std::ptrdiff_t>(y) * gray->widthStep;
            for (int x = 0; x < m_width; ++x) {
                if (mask[x] != 0) {
                    ++m_counts[levels[x]];
                }
            }
        }
    }

    std::array<int, kLevels> m_counts{};
    int m_width = 0;
    int m_height = 0;
};

}  // namespace
}  // namespace ztr::extras

ZTR_EXTRAS_COMPONENT(ImagingExtrasGrayToList, ztr::extras::COccupationList);
