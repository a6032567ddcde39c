// DrawRectangles: rectangles drawn into the image that flows through, each given by two opposite
// corners in two consecutive rows of an N x 2 matrix.
#include <algorithm>

#include "draw_block.h"
#include "media/ipl_features.h"

namespace ztr::addons {
namespace {

class CDrawRectangles : public CDrawBlock<CDrawRectangles> {
public:
    static constexpr const char* kClassName = "CDrawRectangles";
    static constexpr int kColourSelectionId = 2;
    static constexpr int kSetColourId = 3;
    static constexpr int kFractionId = 4;

    static constexpr auto Declare() {
        using Self = CDrawRectangles;
        using Fractions = ZtrAccessors<&Self::Fraction, &Self::SetFraction>;
        return ZtrDeclare<Self>(
            ImagingMeta(
                {.clsid = &CLSID_AddOnsDrawRectangles,
                 .name = "DrawRectangles",
                 .company = kVendorSpaced,
                 .version = "1.0",
                 .libraries = "Imaging.Draw",
                 .icons = ZtrIcons<22011>,
                 .description = "This block draws one or more rectangles on the input image."}),
            ZtrInputs<2>{{ImageInput("Input image"),
                          MatrixInput("Input rectangles", ZTRIF_REQUIRED_EXECUTION)}},
            ZtrOutputs<1>{{ImageInPlaceOutput("Output Image")}},
            ZtrParams<Self, 9>{{
                ZtrParamDecl<Self>{0, "Thickness", ZTRP_INTEGER_PARAM, &Self::m_thickness,
                                   kDesignRunMin}
                    .Min(1)
                    .Unit("Pixels"),
                {1, "Fill rectangles", ZTRP_BOOLEAN_PARAM, &Self::m_fill, kDesignRun},
                ZtrParamDecl<Self>{2, "Color Selection", ZTRP_COMBO_PARAM, &Self::m_selection,
                                   kDesignRun}
                    .Options(ZtrLabels<"Selected by users", "Contolled within the patch">)
                    .OnlyOptions(),
                ZtrParamDecl<Self>{3, "Set color", kDesignRun},
                ZtrParamDecl<Self>{4, "Fract R", ZTRP_DOUBLE_PARAM, Fractions{},
                                   kDesignRunMinMax | ZTRP_DISABLED_FLAG}
                    .Min(0.0)
                    .Max(1.0),
                ZtrParamDecl<Self>{5, "Fract G", ZTRP_DOUBLE_PARAM, Fractions{},
                                   kDesignRunMinMax | ZTRP_DISABLED_FLAG}
                    .Min(0.0)
                    .Max(1.0),
                ZtrParamDecl<Self>{6, "Fract B", ZTRP_DOUBLE_PARAM, Fractions{},
                                   kDesignRunMinMax | ZTRP_DISABLED_FLAG}
                    .Min(0.0)
                    .Max(1.0),
                {7, "Limit input", ZTRP_BOOLEAN_PARAM, &Self::m_limit, kDesignRun},
                ZtrParamDecl<Self>{8, "Number of rectangles", ZTRP_INTEGER_PARAM, &Self::m_count,
                                   kDesignRunMin | ZTRP_DISABLED_FLAG}
                    .Min(1),
            }});
    }

    explicit CDrawRectangles(const CLSID* pCLSID) : CDrawBlock(pCLSID) {
        SetDefaultFractions(1.0, 0.0, 0.0);
    }

    HRESULT OnParamChanged(int ID) {
        bool fill, limit;
        {
            ztr::sdk::CParamLockGuard guard(ParamLock());
            fill = m_fill;
            limit = m_limit;
        }
        if (ID == 1) {
            EnableParam(0, fill ? FALSE : TRUE);
        } else if (ID == 7) {
            EnableParam(8, limit ? TRUE : FALSE);
        }
        return DrawParamChanged(ID);
    }

    STDMETHOD(Init)() override {
        CIplErrorCheck check(this);
        return TakeImageFormat() ? S_OK : E_FAIL;
    }

    STDMETHOD(Check)() override {
        ZTR_MATRIX_INIT_DATA format{};
        if (!ReadMatrixFormat(this, 1, &format)) {
            PrintError(
                "CDrawRectangles::Check -- An error occurred while getting the input init data.\n");
            return E_FAIL;
        }
        if (format.nCol != 2 || format.nRow % 2 != 0) {
            PrintError(
                "CDrawRectangles::Check -- The input rectangles must be provided as an Nx2 matrix "
                "where N is an even number.\n");
            return E_FAIL;
        }
        m_rows = format.nRow;
        m_real = format.bIsFloat != 0;
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        CIplErrorCheck check(this);
        int thickness, count;
        bool fill, limit;
        {
            ztr::sdk::CParamLockGuard guard(ParamLock());
            thickness = m_thickness;
            count = m_count;
            fill = m_fill;
            limit = m_limit;
        }
        CLockedPins pins(this);
        auto* rectangles = pins.Input<IDTMatrix>(1);
        auto* image = pins.Output<IDTImage>(0);
        if (!pins.Held()) {
            PrintError("CDrawRectangles::Execute -- An error occurred in the locking phase.\n");
            return E_FAIL;
        }
        if (!IsValid(rectangles)) {
            return S_OK;
        }
        IplImage* ipl = IplOf(image);
        if (ipl == nullptr) {
            PrintError(
                "CDrawRectangles::Execute -- An error occurred while getting the ipl image.\n");
            return E_FAIL;
        }
        int rows = m_rows;
        if (limit) {
            if (m_rows < 2 * count) {
                PrintWarning(
                    "CDrawRectangles::Execute -- You specified more rectangles than currently "
                    "contained in the input matrix.\n");
            } else {
                rows = 2 * count;
            }
        }
        const int value = DrawValueNow();
        for (int r = 0; r < rows; r += 2) {
            const int x1 = Coordinate(rectangles, r, 0);
            const int y1 = ImageY(Coordinate(rectangles, r, 1));
            const int x2 = Coordinate(rectangles, r + 1, 0);
            const int y2 = ImageY(Coordinate(rectangles, r + 1, 1));
            iplDrawRectangle(ipl, x1, y1, x2, y2, value, fill ? -1 : thickness);
        }
        return S_OK;
    }

private:
    // Real values truncated toward zero, and at least 1.
    int Coordinate(IDTMatrix* matrix, int row, int column) const {
        return std::max(1, static_cast<int>(MatrixElement(matrix, m_real, row, column)));
    }

    int m_thickness = 1;
    bool m_fill = false;
    bool m_limit = false;
    int m_count = 1;
    // From Check: the rows of the rectangle matrix.
    int m_rows = 0;
    bool m_real = false;
};

}  // namespace
}  // namespace ztr::addons

ZTR_DECLARED_COMPONENT(AddOnsDrawRectangles, ztr::addons::CDrawRectangles);
