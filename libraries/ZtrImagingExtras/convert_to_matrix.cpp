// ConvertToMatrix: a one-channel image as a matrix of one row per memory line and one column per
// pixel; real for a float image, integer otherwise.
#include "convert_matrix_pixels.h"
#include "extras_block.h"
#include "media/ipl_blocks/ipl_block.h"
#include "zontara/datatypes/math_pins.h"

namespace {

class CImageConvertToMatrix : public CZtrDeclaredBlock<CImageConvertToMatrix, IPLBlock> {
public:
    static constexpr auto Declare() {
        using namespace ztr::extras;
        return ZtrDeclare<CImageConvertToMatrix>(
            ExtrasMeta({.clsid = &CLSID_ImagingExtrasConvertToMatrix,
                        .name = "ConvertToMatrix",
                        .company = "QARN_KELVORA",
                        .version = "2.2.1",
                        .libraries = "Imaging.Conversion",
                        .icons = ZtrIcons<28011>,
                        .description = "Converts the input single channel image to a matrix.\nThe "
                                       "input image must have a single channel (use the "
                                       "ExtractChannel block to extract a single channel from a "
                                       "multichannel image). The output is real if the input "
                                       "image is float, otherwise the output matrix has integer "
                                       "entries."}),
            ZtrInputs<1>{{ImageInput("Image")}}, ZtrOutputs<1>{{MatrixOutput("Matrix")}});
    }

    explicit CImageConvertToMatrix(const CLSID* pCLSID) : CZtrDeclaredBlock(pCLSID) {
        ztr::extras::DeclareNoExecutionMode(this);
    }

    STDMETHOD(Init)() override {
        if (!ztr::extras::ReadImageFormat(this, 0, &m_format)) {
            PrintSevereError("Cannot get pointer to input init data\n");
            return E_FAIL;
        }
        if (m_format.iNumberOfChannels > 1) {
            PrintSevereError("Convertion to matrix only operates on single channel images!\n");
            return E_FAIL;
        }
        if (m_format.bAlphaChannel != 0) {
            PrintSevereError(
                "Convertion to matrix does not operate on images with alpha channel!\n");
            return E_FAIL;
        }
        ZTR_MATRIX_INIT_DATA matrix{m_format.iDepth == IPL_DEPTH_32F ? 1 : 0, m_format.iHeight,
                                    m_format.iWidth};
        SetOutputInitData(0, &matrix);
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        IplImage* image = ztr::extras::IplOf(static_cast<IDTImage*>(LockInput(0)));
        auto* matrix = static_cast<IDTMatrix*>(LockOutput(0));
        HRESULT hr = S_OK;
        // The image may have been made anew in another format since Init: only one that still
        // fits the matrix is read.
        const bool fits = image != nullptr && image->nChannels == 1 &&
                          image->width == m_format.iWidth && image->height == m_format.iHeight &&
                          (image->depth == IPL_DEPTH_32F) == (m_format.iDepth == IPL_DEPTH_32F);
        if (image != nullptr && matrix != nullptr) {
            if (!fits || !ztr::extras::MatrixConvertibleDepth(image->depth)) {
                hr = E_FAIL;
            } else if (image->depth == IPL_DEPTH_32F) {
                if (double* elements = MatrixEntries<double>(matrix); elements != nullptr) {
                    ztr::extras::LoadRealElements(*image, elements);
                }
            } else if (int* elements = MatrixEntries<int>(matrix); elements != nullptr) {
                ztr::extras::LoadIntElements(*image, elements);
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

private:
    ZTR_IMAGE_INIT_DATA m_format{};
};

}  // namespace

ZTR_EXTRAS_COMPONENT(ImagingExtrasConvertToMatrix, CImageConvertToMatrix);
