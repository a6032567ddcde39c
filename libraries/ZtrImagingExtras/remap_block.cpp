// Remap: each output pixel takes the input pixel at the coordinates that the "X_Matrix" and
// "Y_Matrix" elements give for it, blended with the pixel's own place by "Normalize" (0: the
// matrices alone, 1: the identity).
#include <vector>

#include "extras_block.h"
#include "media/ipl_blocks/ipl_block.h"
#include "zontara/datatypes/math_pins.h"
#include "zontara/sdk/pin_locks.h"

namespace ztr::extras {
namespace {

enum { kNormalizeID, kInterpolationID };
enum { kImageInput, kXMatrixInput, kYMatrixInput };

constexpr DWORD kInitOnly = ZTRIF_REQUIRED_INITIALIZATION;

// The map image (one channel of float, width x height, allocated) filled with
// matrix x (1 - normalize) + identity x normalize, element by element in storage order.
void FillMap(IplImage* map, const double* matrix, const std::vector<double>& identity,
             double normalize) {
    const int width = map->width;
    for (int y = 0; y < map->height; ++y) {
        auto* row = reinterpret_cast<float*>(map->imageData +
                                             static_cast<std::ptrdiff_t>(y) * map->widthStep);
        for (int x = 0; x < width; ++x) {
            const std::size_t at = static_cast<std::size_t>(y) * width + x;
            row[x] = static_cast<float>(matrix[at] * (1.0 - normalize) + identity[at] * normalize);
        }
    }
}

class CRemap : public CZtrDeclaredBlock<CRemap, IPLBlock> {
public:
    static constexpr auto Declare() {
        return ZtrDeclare<CRemap>(
            ExtrasMeta({.clsid = &CLSID_ImagingExtrasRemap,
                        .name = "Remap",
                        .company = "Kelvora",
                        .version = "1.0",
                        .libraries = "Imaging.Operations",
                        .icons = ZtrIcons<22001>,
                        .description = "Remap the image pixel using two input Matrix"}),
            ZtrInputs<3>{{ImageInput("Image", kInitOnly), MatrixInput("X_Matrix", kInitOnly),
                          MatrixInput("Y_Matrix", kInitOnly)}},
            ZtrOutputs<1>{{ImageOutput("Image")}},
            ZtrParamList<CRemap>(
                ZtrParamDecl<CRemap>(kNormalizeID, "Normalize", ZTRP_DOUBLE_PARAM,
                                     &CRemap::m_normalize, kDesignRun)
                    .Min(0.0)
                    .Max(1.0),
                ZtrParamDecl<CRemap>(kInterpolationID, "Interpolation", ZTRP_COMBO_PARAM,
                                     &CRemap::m_interpolation, kDesignRun)
                    .Options(ZtrLabels<"Nearest neighbor", "Linear", "Cubic">)));
    }

    using CZtrDeclaredBlock::CZtrDeclaredBlock;
    ~CRemap() override { FreeMaps(); }

    HRESULT OnParamChanged(int ID) {
        if (ID == kInterpolationID) {
            CZtrSingleLock guard(&ParamLock());
            if (m_interpolation >= IPL_INTER_NN && m_interpolation <= IPL_INTER_CUBIC) {
                m_iplCode = m_interpolation;
            }
        }
        return CZtrDeclaredBlock::OnParamChanged(ID);
    }

    STDMETHOD(Init)() override {
        ZTR_IMAGE_INIT_DATA format{};
        ZTR_MATRIX_INIT_DATA xFormat{};
        ZTR_MATRIX_INIT_DATA yFormat{};
        if (!ReadImageFormat(this, kImageInput, &format) ||
            !ReadMatrixFormat(this, kXMatrixInput, &xFormat) ||
            !ReadMatrixFormat(this, kYMatrixInput, &yFormat)) {
            PrintError("CRemap::Init -- Failed to get the initialization data of the inputs\n");
            return E_FAIL;
        }
        if (xFormat.nRow != format.iWidth || xFormat.nCol != format.iHeight) {
            PrintError("CRemap::Init -- Invalid Dimension X Input Matrix\n");
            return E_FAIL;
        }
        if (yFormat.nRow != format.iWidth || yFormat.nCol != format.iHeight) {
            PrintError("CRemap::Init -- Invalid Dimension Y Input Matrix\n");
            return E_FAIL;
        }
        if (xFormat.bIsFloat == 0 || yFormat.bIsFloat == 0) {
            PrintError("CRemap::Init -- Only Double Matrix\n");
            return E_FAIL;
        }
        m_format = format;
        DeclareImageOutput(this, 0, format);
        return S_OK;
    }

    STDMETHOD(Start)() override {
        FreeMaps();
        const int width = m_format.iWidth;
        const int height = m_format.iHeight;
        m_xMap = iplCreateImageJaehne(IPL_DEPTH_32F, width, height);
        m_yMap = m_xMap != nullptr ? iplCloneImage(m_xMap) : nullptr;
        if (m_xMap == nullptr || m_yMap == nullptr) {
            FreeMaps();
            PrintError("CRemap::Start -- Failed to allocate the maps\n");
            return E_FAIL;
        }
        const std::size_t count = static_cast<std::size_t>(width) * height;
        m_xIdentity.assign(count, 0.0);
        m_yIdentity.assign(count, 0.0);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const std::size_t at = static_cast<std::size_t>(y) * width + x;
                m_xIdentity[at] = x;
                m_yIdentity[at] = y;
            }
        }
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        double normalize = 0.0;
        int code = IPL_INTER_NN;
        {
            CZtrSingleLock guard(&ParamLock());
            normalize = m_normalize;
            code = m_iplCode;
        }
        CZtrInputLock imageLock(this);
        CZtrInputLock xLock(this);
        CZtrInputLock yLock(this);
        IplImage* source = IplOf(imageLock.Lock<IDTImage>(kImageInput));
        IDTMatrix* xMatrix = xLock.Lock<IDTMatrix>(kXMatrixInput);
        IDTMatrix* yMatrix = yLock.Lock<IDTMatrix>(kYMatrixInput);
        double* xs = nullptr;
        double* ys = nullptr;
        if (source == nullptr || xMatrix == nullptr || yMatrix == nullptr || m_xMap == nullptr ||
            FAILED(xMatrix->GetDoubleMatrix(&xs)) || FAILED(yMatrix->GetDoubleMatrix(&ys)) ||
            xs == nullptr || ys == nullptr) {
            return E_FAIL;
        }
        FillMap(m_xMap, xs, m_xIdentity, normalize);
        FillMap(m_yMap, ys, m_yIdentity, normalize);
        CZtrOutputLock outputLock(this);
        IplImage* destination = IplOf(outputLock.Lock<IDTImage>(0));
        if (destination == nullptr) {
            return E_FAIL;
        }
        iplSet(destination, 0);
        iplRemap(source, m_xMap, m_yMap, destination, code);
        return S_OK;
    }

    STDMETHOD(Stop)() override {
        FreeMaps();
        return S_OK;
    }

private:
    void FreeMaps() {
        if (m_xMap != nullptr) {
            iplDeallocate(m_xMap, IPL_IMAGE_ALL);
            m_xMap = nullptr;
        }
        if (m_yMap != nullptr) {
            iplDeallocate(m_yMap, IPL_IMAGE_ALL);
            m_yMap = nullptr;
        }
        m_xIdentity.clear();
        m_yIdentity.clear();
    }

    ZTR_IMAGE_INIT_DATA m_format{};
    double m_normalize = 0.0;
    int m_interpolation = 0;
    int m_iplCode = IPL_INTER_NN;
    IplImage* m_xMap = nullptr;
    IplImage* m_yMap = nullptr;
    std::vector<double> m_xIdentity;
    std::vector<double> m_yIdentity;
};

}  // namespace
}  // namespace ztr::extras

ZTR_EXTRAS_COMPONENT(ImagingExtrasRemap, ztr::extras::CRemap);
