// Split: an image cut at a point into two images of its own size. "Left - Right splitting" gives
// the columns from the point on to output 0 and those before it to output 1; "Bottom - Top
// splitting" gives the lines above the point (as the image is seen) to output 0 and those below
// it to output 1. What an output does not receive is 0.
#include "extras_block.h"
#include "media/ipl.h"
#include "media/ipl_blocks/ipl_block.h"
#include "subimage_limits.h"
#include "zontara/datatypes/math_pins.h"

namespace {

enum Mode { kLeftRight = 0, kBottomTop = 1 };

class CImageSplitter : public CZtrDeclaredBlock<CImageSplitter, IPLBlock> {
public:
    static constexpr auto Declare() {
        using namespace ztr::extras;
        return ZtrDeclare<CImageSplitter>(
            ExtrasMeta({.clsid = &CLSID_ImagingExtrasSplit,
                        .name = "Split",
                        .company = "Kelvora - Qarn - University of Velmora",
                        .version = "1.0",
                        .libraries = "Imaging.Operations",
                        .icons = ZtrIcons<22013, 22014>,
                        .description = "This block splits an image into its left and right or "
                                       "bottom and top halves in correspondence with the "
                                       "coordinates of a given 2D point."}),
            ZtrInputs<2>{
                {ImageInput("Input Image"), MatrixInput("Coords", ZTRIF_REQUIRED_EXECUTION)}},
            ZtrOutputs<2>{{ImageOutput("Right/Top Half"), ImageOutput("Left/Bottom Half")}},
            ZtrParams<CImageSplitter, 1>{
                {ZtrParamDecl<CImageSplitter>{0, "Mode", ZTRP_COMBO_PARAM, &CImageSplitter::m_mode,
                                              kDesignRun}
                     .Options(ZtrLabels<"Left - Right splitting", "Bottom - Top splitting">)}});
    }

    using CZtrDeclaredBlock::CZtrDeclaredBlock;

    HRESULT OnParamChanged(int ID) {
        if (ID == 0) {
            SetIcon(m_mode);
        }
        return S_OK;
    }

    STDMETHOD(Init)() override {
        ZTR_IMAGE_INIT_DATA format{};
        if (!ztr::extras::ReadImageFormat(this, 0, &format)) {
            PrintError("CImageSplitter::Init -- An error occurred while getting the init data.\n");
            return E_FAIL;
        }
        m_width = format.iWidth;
        m_height = format.iHeight;
        ztr::extras::DeclareImageOutput(this, 0, format);
        ztr::extras::DeclareImageOutput(this, 1, format);
        return S_OK;
    }

    STDMETHOD(Check)() override {
        ZTR_MATRIX_INIT_DATA point{};
        if (!ReadMatrixFormat(this, 1, &point)) {
            PrintError("CImageSplitter::Check -- An error occurred while getting the init data.\n");
            return E_FAIL;
        }
        if (point.nRow != 1 || point.nCol != 2) {
            PrintError(
                "CImageSplitter::Check -- The input vector must be 2 columns x 1 row (2D "
                "point).\n");
            return E_FAIL;
        }
        if (point.bIsFloat != 0) {
            PrintError("CImageSplitter::Check -- The input vector must be an integer 2D point.\n");
            return E_FAIL;
        }
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override;

private:
    // Copies the part (x, y, width, height) of the source into `to` and sets it to 0 in `zeroed`;
    // a part without lines or columns is left out.
    void MovePart(IplImage* source, IplImage* to, IplImage* zeroed, int x, int y, int width,
                  int height);

    int m_mode = kLeftRight;
    int m_width = 0;
    int m_height = 0;
    IplROI m_roi{};
};

void CImageSplitter::MovePart(IplImage* source, IplImage* to, IplImage* zeroed, int x, int y,
                              int width, int height) {
    if (width <= 0 || height <= 0) {
        return;
    }
    iplSetROI(&m_roi, 0, x, y, width, height);
    source->roi = &m_roi;
    to->roi = &m_roi;
    zeroed->roi = &m_roi;
    iplCopy(source, to);
    iplSet(zeroed, 0);
}

STDMETHODIMP CImageSplitter::Execute(DWORD, DWORD) {
    int mode = kLeftRight;
    {
        ztr::sdk::CParamLockGuard lock(ParamLock());
        mode = m_mode;
    }
    IplImage* source = ztr::extras::IplOf(static_cast<IDTImage*>(LockInput(0)));
    auto* point = static_cast<IDTMatrix*>(LockInput(1));
    IplImage* right = ztr::extras::IplOf(static_cast<IDTImage*>(LockOutput(0)));
    IplImage* left = ztr::extras::IplOf(static_cast<IDTImage*>(LockOutput(1)));
    HRESULT hr = S_OK;
    if (source == nullptr || point == nullptr || right == nullptr || left == nullptr) {
        PrintError("CImageSplitter::Execute -- An error occurred in the locking phase.\n");
        hr = E_FAIL;
    } else {
        CIplRoiGuard sourceGuard(source);
        CIplRoiGuard rightGuard(right);
        CIplRoiGuard leftGuard(left);
        const int* xy = MatrixEntries<int>(point);
        if (!IsValid(point) || xy == nullptr) {
            iplSet(right, 0);
            iplSet(left, 0);
        } else {
            // A point outside the image cuts at its nearest edge: the regions stay inside it.
            const int width = source->width;
            const int height = source->height;
            const int x = ztr::extras::Clamp(xy[0], 0, width);
            const int fromTop = ztr::extras::Clamp(xy[1], 0, height);
            if (mode == kLeftRight) {
                MovePart(source, left, right, 0, 0, x, height);
                MovePart(source, right, left, x, 0, width - x, height);
            } else {
                const bool flipped = source->origin == IPL_ORIGIN_BL;
                // The lines above the point, in memory rows.
                const int topStart = flipped ? height - fromTop : 0;
                const int bottomStart = flipped ? 0 : fromTop;
                MovePart(source, right, left, 0, topStart, width, fromTop);
                MovePart(source, left, right, 0, bottomStart, width, height - fromTop);
            }
        }
    }
    UnlockInput(0);
    UnlockInput(1);
    UnlockOutput(0);
    UnlockOutput(1);
    return hr;
}

}  // namespace

ZTR_EXTRAS_COMPONENT(ImagingExtrasSplit, CImageSplitter);
