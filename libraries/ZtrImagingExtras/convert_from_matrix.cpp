// ConvertFromMatrix and ConvertFromMatrixEx: a matrix as a one-channel image, its format set by
// parameters or taken from an image on a second input.
#include <iterator>

#include "convert_matrix_pixels.h"
#include "extras_block.h"
#include "media/ipl_blocks/ipl_block.h"
#include "zontara/datatypes/math_pins.h"

namespace {

using ztr::extras::ExtrasMeta;

enum Variant { kPlain = 0, kEx = 1 };

constexpr ZtrBlockMeta kFromMatrixMeta = ExtrasMeta(
    {.clsid = &CLSID_ImagingExtrasConvertFromMatrix,
     .name = "ConvertFromMatrix",
     .company = "QARN_KELVORA",
     .version = "2.2.1",
     .libraries = "Imaging.Conversion",
     .icons = ZtrIcons<22002>,
     .description = "Converts the input matrix to a single channel image. If the input matrix has "
                    "real entries, then the output image has float pixels (and the 'Depth' "
                    "parameter is ignored). Otherwise the depth of the image depends on the "
                    "'Depth' parameter."});

class CImageConvertFromMatrix : public CZtrDeclaredBlock<CImageConvertFromMatrix, IPLBlock> {
public:
    using Self = CImageConvertFromMatrix;

    static constexpr auto Declare() {
        using namespace ztr::extras;
        ZtrBlockMeta ex = ZtrVariantMeta(kFromMatrixMeta, &CLSID_ImagingExtrasConvertFromMatrixEx,
                                         "ConvertFromMatrixEx");
        ex.description =
            "Same as the ConvertFromMatrix block, except that the format of the output image is "
            "taken from the second input. Thus, this input must be linked to the original image "
            "(if any) if the same format is desired.";
        return ZtrDeclareVariants(
            ZtrDeclare<Self>(
                kFromMatrixMeta, ZtrInputs<1>{{MatrixInput("Matrix")}},
                ZtrOutputs<1>{{ImageOutput("Image")}},
                ZtrParams<Self, 3>{
                    {ZtrParamDecl<Self>{0, "Depth", ZTRP_COMBO_PARAM, &Self::m_depth,
                                        ZTRP_DESIGNTIME_FLAG}
                         .Options(ZtrLabels<" 1 bit unsigned", " 8 bit unsigned", "16 bit unsigned",
                                            " 8 bit signed", "16 bit signed", "32 bit signed">),
                     ZtrParamDecl<Self>{1, "Order", ZTRP_COMBO_PARAM, &Self::m_order,
                                        ZTRP_DESIGNTIME_FLAG}
                         .Options(ZtrLabels<"Pixel order (RGBRGBRGB..)",
                                            "Plane order (RRR..GGG..BBB..)">),
                     ZtrParamDecl<Self>{2, "Origin", ZTRP_COMBO_PARAM, &Self::m_origin,
                                        ZTRP_DESIGNTIME_FLAG}
                         .Options(ZtrLabels<"Bottom left", "Top left">)}}),
            ZtrDeclare<Self>(ex,
                             ZtrInputs<2>{{MatrixInput("Matrix", ZTRIF_REQUIRED_EXECUTION),
                                           ImageInput("Image", ZTRIF_REQUIRED_INITIALIZATION)}},
                             ZtrOutputs<1>{{ImageOutput("Image")}}));
    }

    explicit CImageConvertFromMatrix(const CLSID* pCLSID) : CZtrDeclaredBlock(pCLSID) {
        ztr::extras::DeclareNoExecutionMode(this);
    }

    STDMETHOD(Init)() override;
    STDMETHOD(Check)() override;
    STDMETHOD(Execute)(DWORD, DWORD) override;

private:
    int m_depth = 1;
    int m_order = 0;
    int m_origin = 0;
    ZTR_MATRIX_INIT_DATA m_matrix{};
    ZTR_IMAGE_INIT_DATA m_format{};
};

STDMETHODIMP CImageConvertFromMatrix::Init() {
    if (Variant() == kEx) {
        if (!ztr::extras::ReadImageFormat(this, 1, &m_format)) {
            PrintSevereError("Cannot get pointer to input init data\n");
            return E_FAIL;
        }
    } else {
        if (!ReadMatrixFormat(this, 0, &m_matrix)) {
            PrintSevereError("Cannot get pointer to input init data\n");
            return E_FAIL;
        }
        static constexpr int kDepths[] = {IPL_DEPTH_1U, IPL_DEPTH_8U,  IPL_DEPTH_16U,
                                          IPL_DEPTH_8S, IPL_DEPTH_16S, IPL_DEPTH_32S};
        int depth = IPL_DEPTH_32F;
        if (m_matrix.bIsFloat == 0) {
            if (m_depth < 0 || m_depth >= static_cast<int>(std::size(kDepths))) {
                PrintSevereError("Unsupported output depth\n");
                return E_FAIL;
            }
            depth = kDepths[m_depth];
        }
        m_format = {m_matrix.nCol,         m_matrix.nRow,        depth, 1, ZTR_IMAGE_GRAY, 0,
                    m_origin == 0 ? 1 : 0, m_order == 0 ? 1 : 0, 0};
    }
    return ztr::extras::DeclareImageOutput(this, 0, m_format) ? S_OK : E_FAIL;
}

STDMETHODIMP CImageConvertFromMatrix::Check() {
    if (Variant() != kEx) {
        return S_OK;
    }
    if (!ReadMatrixFormat(this, 0, &m_matrix)) {
        PrintSevereError("Cannot get pointer to input init data\n");
        return E_FAIL;
    }
    if (m_format.iDepth == IPL_DEPTH_32F && m_matrix.bIsFloat == 0) {
        PrintSevereError(
            "Output (input) image is float and the input matrix is not float, cannot convert!\n");
        return E_FAIL;
    }
    if (m_format.iNumberOfChannels > 1) {
        PrintSevereError("Only single channel images are supported!\n");
        return E_FAIL;
    }
    if (m_format.bAlphaChannel != 0) {
        PrintSevereError("Alpha channel is not supported!\n");
        return E_FAIL;
    }
    // Every pixel is read from an element of its own: a matrix of another size would be read
    // past its end, or fill the image only in part.
    if (m_matrix.nRow != m_format.iHeight || m_matrix.nCol != m_format.iWidth) {
        PrintSevereError(
            "The input matrix must have as many rows as the image has lines (%d) and as many "
            "columns as it has pixels per line (%d), not %dx%d!\n",
            m_format.iHeight, m_format.iWidth, m_matrix.nRow, m_matrix.nCol);
        return E_FAIL;
    }
    if (m_format.iDepth != IPL_DEPTH_32F && m_matrix.bIsFloat != 0) {
        PrintSevereError(
            "Output (input) image is not float and the input matrix is float, cannot convert!\n");
        return E_FAIL;
    }
    return S_OK;
}

STDMETHODIMP CImageConvertFromMatrix::Execute(DWORD, DWORD) {
    auto* matrix = static_cast<IDTMatrix*>(LockInput(0));
    IplImage* image = ztr::extras::IplOf(static_cast<IDTImage*>(LockOutput(0)));
    HRESULT hr = S_OK;
    if (matrix != nullptr && image != nullptr) {
        if (!ztr::extras::MatrixConvertibleDepth(image->depth) || image->nChannels != 1) {
            hr = E_FAIL;
        } else if (image->depth == IPL_DEPTH_32F) {
            const double* elements = MatrixEntries<double>(matrix);
            if (elements != nullptr) {
                ztr::extras::StoreRealElements(elements, *image);
            }
        } else {
            const int* elements = MatrixEntries<int>(matrix);
            if (elements != nullptr) {
                ztr::extras::StoreIntElements(elements, *image);
            }
        }
    } else {
        hr = E_FAIL;
    }
    UnlockOutput(0);
    UnlockInput(0);
    if (hr == E_FAIL && image != nullptr && matrix != nullptr) {
        PrintSevereError("Unsupported image format\n");
    }
    return hr;
}

}  // namespace

ZTR_EXTRAS_VARIANT(ImagingExtrasConvertFromMatrix, CImageConvertFromMatrix);
ZTR_EXTRAS_VARIANT(ImagingExtrasConvertFromMatrixEx, CImageConvertFromMatrix);
