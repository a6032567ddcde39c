// DrawEllipse: an ellipse or elliptic arc drawn into the image that flows through, its axes and
// centre from two-element matrices and its orientation, in radians, from a scalar.
#include <algorithm>

#include "draw_block.h"
#include "media/ipl_shapes.h"

namespace ztr::addons {
namespace {

class CDrawEllipse : public CDrawBlock<CDrawEllipse> {
public:
    static constexpr const char* kClassName = "CDrawEllipse";
    static constexpr int kColourSelectionId = 4;
    static constexpr int kSetColourId = 5;
    static constexpr int kFractionId = 6;

    static constexpr auto Declare() {
        using Self = CDrawEllipse;
        using Fractions = ZtrAccessors<&Self::Fraction, &Self::SetFraction>;
        return ZtrDeclare<Self>(
            ImagingMeta({.clsid = &CLSID_AddOnsDrawEllipse,
                         .name = "DrawEllipse",
                         .company = kVendorSpaced,
                         .version = "1.0",
                         .libraries = "Imaging.Draw",
                         .icons = ZtrIcons<22009>,
                         .description = "This block draws an ellipse on the input image."}),
            ZtrInputs<4>{{ImageInput("Input image"), MatrixInput("Axes", ZTRIF_REQUIRED_EXECUTION),
                          MatrixInput("Center", ZTRIF_REQUIRED_EXECUTION),
                          ScalarInput("Orientation", ZTRIF_REQUIRED_EXECUTION)}},
            ZtrOutputs<1>{{ImageInPlaceOutput("Output image")}},
            ZtrParams<Self, 11>{{
                ZtrParamDecl<Self>{0, "Thickness", ZTRP_INTEGER_PARAM, &Self::m_thickness,
                                   kDesignRunMin}
                    .Min(1)
                    .Unit("Pixels"),
                {1, "Fill ellipse", ZTRP_BOOLEAN_PARAM, &Self::m_fill, kDesignRun},
                ZtrParamDecl<Self>{2, "Start angle", ZTRP_DOUBLE_PARAM, &Self::m_startAngle,
                                   kDesignRunMinMax}
                    .Min(0.0)
                    .Max(360.0)
                    .Unit("Degrees"),
                ZtrParamDecl<Self>{3, "End angle", ZTRP_DOUBLE_PARAM, &Self::m_endAngle,
                                   kDesignRunMinMax}
                    .Min(0.0)
                    .Max(360.0)
                    .Unit("Degrees"),
                ZtrParamDecl<Self>{4, "Color selection", ZTRP_COMBO_PARAM, &Self::m_selection,
                                   kDesignRun}
                    .Options(ZtrLabels<"Selected by users", "Contolled within the patch">)
                    .OnlyOptions(),
                ZtrParamDecl<Self>{5, "Set color", kDesignRun},
                ZtrParamDecl<Self>{6, "Fract R", ZTRP_DOUBLE_PARAM, Fractions{},
                                   kDesignRunMinMax | ZTRP_DISABLED_FLAG}
                    .Min(0.0)
                    .Max(1.0),
                ZtrParamDecl<Self>{7, "Fract G", ZTRP_DOUBLE_PARAM, Fractions{},
                                   kDesignRunMinMax | ZTRP_DISABLED_FLAG}
                    .Min(0.0)
                    .Max(1.0),
                ZtrParamDecl<Self>{8, "Fract B", ZTRP_DOUBLE_PARAM, Fractions{},
                                   kDesignRunMinMax | ZTRP_DISABLED_FLAG}
                    .Min(0.0)
                    .Max(1.0),
                {9, "Anti-aliasing", ZTRP_BOOLEAN_PARAM, &Self::m_antiAliased, kDesignRun},
                ZtrParamDecl<Self>{10, "Scaling factor", ZTRP_INTEGER_PARAM, &Self::m_scale,
                                   kDesignRunMin | ZTRP_DISABLED_FLAG}
                    .Min(0),
            }});
    }

    explicit CDrawEllipse(const CLSID* pCLSID) : CDrawBlock(pCLSID) {
        SetDefaultFractions(1.0, 0.0, 0.0);
    }

    HRESULT OnParamChanged(int ID) {
        if (ID == 1) {
            bool fill;
            {
                ztr::sdk::CParamLockGuard guard(ParamLock());
                fill = m_fill;
                if (fill) {
                    m_antiAliased = false;
                }
            }
            if (fill) {
                EnableParam(0, FALSE);
                NotifyParamChange(9);
                EnableParam(9, FALSE);
                EnableParam(10, FALSE);
            } else {
                EnableParam(0, TRUE);
                EnableParam(9, TRUE);
            }
        } else if (ID == 9) {
            bool antiAliased;
            {
                ztr::sdk::CParamLockGuard guard(ParamLock());
                antiAliased = m_antiAliased;
            }
            EnableParam(10, antiAliased ? TRUE : FALSE);
            EnableParam(0, antiAliased ? FALSE : TRUE);
        }
        return DrawParamChanged(ID);
    }

    STDMETHOD(Init)() override {
        CIplErrorCheck check(this);
        return TakeImageFormat() ? S_OK : E_FAIL;
    }

    STDMETHOD(Check)() override {
        for (int ID = 1; ID <= 2; ++ID) {
            ZTR_MATRIX_INIT_DATA format{};
            if (!ReadMatrixFormat(this, ID, &format)) {
                return MissingInitData();
            }
            const bool row = format.nRow == 1 && format.nCol == 2;
            if (!row && !(format.nRow == 2 && format.nCol == 1)) {
                PrintError(ID == 1 ? "CDrawEllipse::Check -- The lengths of the ellipse axes must "
                                     "be provided as a 2x1 or 1x2 vector.\n"
                                   : "CDrawEllipse::Check -- The coordinates of the center of the "
                                     "ellipse must be provided as a 2x1 or 1x2 vector.\n");
                return E_FAIL;
            }
            m_pairs[ID - 1] = {row, format.bIsFloat != 0};
        }
        if (!ReadScalarType(this, 3, &m_realOrientation)) {
            return MissingInitData();
        }
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        CIplErrorCheck check(this);
        int thickness, scale;
        bool fill, antiAliased;
        double startAngle, endAngle;
        {
            ztr::sdk::CParamLockGuard guard(ParamLock());
            thickness = m_thickness;
            scale = m_scale;
            fill = m_fill;
            antiAliased = m_antiAliased;
            startAngle = m_startAngle;
            endAngle = m_endAngle;
        }
        CLockedPins pins(this);
        auto* axes = pins.Input<IDTMatrix>(1);
        auto* centre = pins.Input<IDTMatrix>(2);
        auto* orientation = pins.Input<IDTScalar>(3);
        auto* image = pins.Output<IDTImage>(0);
        if (!pins.Held()) {
            PrintError("CDrawEllipse::Execute -- An error occurred in the locking phase.\n");
            return E_FAIL;
        }
        if (!IsValid(axes) || !IsValid(centre) || !IsValid(orientation)) {
            return S_OK;
        }
        int a, b, x, y;
        ReadPair(axes, m_pairs[0], &a, &b);
        ReadPair(centre, m_pairs[1], &x, &y);
        const double theta = m_realOrientation ? DoubleOf(orientation) : IntOf(orientation);
        IplImage* ipl = IplOf(image);
        if (ipl == nullptr) {
            PrintError("CDrawEllipse::Execute -- An error occurred while getting the ipl image.\n");
            return E_FAIL;
        }
        a = std::max(a, 1);
        b = std::max(b, 1);
        x = std::max(x, 1);
        y = ImageY(std::max(y, 1));
        const double angle = (3.1415926535 - theta) / 3.1415926535 * 180.0;
        const int value = DrawValueNow();
        if (fill) {
            iplDrawEllipse(ipl, x, y, a, b, angle, startAngle, endAngle, value, -1, false, 0);
        } else if (antiAliased) {
            iplDrawEllipse(ipl, x, y, a, b, angle, startAngle, endAngle, value, 1, true, scale);
        } else {
            iplDrawEllipse(ipl, x, y, a, b, angle, startAngle, endAngle, value, thickness, false,
                           0);
        }
        return S_OK;
    }

private:
    struct Pair {
        bool row = true;  // 1 x 2 (else 2 x 1)
        bool real = false;
    };

    HRESULT MissingInitData() {
        PrintError("CDrawEllipse::Check -- An error occurred while getting the input init data.\n");
        return E_FAIL;
    }

    // The two elements, real ones truncated toward zero.
    static void ReadPair(IDTMatrix* matrix, const Pair& pair, int* first, int* second) {
        *first = static_cast<int>(MatrixElement(matrix, pair.real, 0, 0));
        *second =
            static_cast<int>(MatrixElement(matrix, pair.real, pair.row ? 0 : 1, pair.row ? 1 : 0));
    }

    int m_thickness = 1;
    bool m_fill = false;
    double m_startAngle = 0.0;
    double m_endAngle = 360.0;
    bool m_antiAliased = false;
    int m_scale = 0;
    // From Check.
    Pair m_pairs[2];
    bool m_realOrientation = false;
};

}  // namespace
}  // namespace ztr::addons

ZTR_DECLARED_COMPONENT(AddOnsDrawEllipse, ztr::addons::CDrawEllipse);
