// DrawPolylines: polylines, or filled polygons, drawn into the image that flows through: the
// points as the rows of an N x 2 matrix, the number of points of each polyline as an M x 1 one.
#include <vector>

#include "draw_block.h"
#include "media/ipl_shapes.h"

namespace ztr::addons {
namespace {

class CDrawPolylines : public CDrawBlock<CDrawPolylines> {
public:
    static constexpr const char* kClassName = "CDrawPolylines";
    static constexpr int kColourSelectionId = 3;
    static constexpr int kSetColourId = 4;
    static constexpr int kFractionId = 5;

    static constexpr auto Declare() {
        using Self = CDrawPolylines;
        using Fractions = ZtrAccessors<&Self::Fraction, &Self::SetFraction>;
        return ZtrDeclare<Self>(
            ImagingMeta({.clsid = &CLSID_AddOnsDrawPolylines,
                         .name = "DrawPolylines",
                         .company = kVendorSpaced,
                         .version = "1.0",
                         .libraries = "Imaging.Draw",
                         .icons = ZtrIcons<22010>,
                         .description = "This block draws polylines using the Open Computer Vision "
                                        "(OpenCV) library."}),
            ZtrInputs<3>{
                {ImageInput("Input image"), MatrixInput("Input points", ZTRIF_REQUIRED_EXECUTION),
                 MatrixInput("Number of points for each polyline", ZTRIF_REQUIRED_EXECUTION)}},
            ZtrOutputs<1>{{ImageInPlaceOutput("Output image")}},
            ZtrParams<Self, 12>{{
                ZtrParamDecl<Self>{0, "Thickness", ZTRP_INTEGER_PARAM, &Self::m_thickness,
                                   kDesignRunMin}
                    .Min(1)
                    .Unit("Pixels"),
                {1, "Fill polygons", ZTRP_BOOLEAN_PARAM, &Self::m_fill, kDesignRun},
                {2, "Close polylines", ZTRP_BOOLEAN_PARAM, &Self::m_closed, kDesignRun},
                ZtrParamDecl<Self>{3, "Color Selection", ZTRP_COMBO_PARAM, &Self::m_selection,
                                   kDesignRun}
                    .Options(ZtrLabels<"Selected by users", "Contolled within the patch">)
                    .OnlyOptions(),
                ZtrParamDecl<Self>{4, "Set color", kDesignRun},
                ZtrParamDecl<Self>{5, "Fract R", ZTRP_DOUBLE_PARAM, Fractions{},
                                   kDesignRunMinMax | ZTRP_DISABLED_FLAG}
                    .Min(0.0)
                    .Max(1.0),
                ZtrParamDecl<Self>{6, "Fract G", ZTRP_DOUBLE_PARAM, Fractions{},
                                   kDesignRunMinMax | ZTRP_DISABLED_FLAG}
                    .Min(0.0)
                    .Max(1.0),
                ZtrParamDecl<Self>{7, "Fract B", ZTRP_DOUBLE_PARAM, Fractions{},
                                   kDesignRunMinMax | ZTRP_DISABLED_FLAG}
                    .Min(0.0)
                    .Max(1.0),
                {8, "Anti-aliasing", ZTRP_BOOLEAN_PARAM, &Self::m_antiAliased, kDesignRun},
                ZtrParamDecl<Self>{9, "Scaling factor", ZTRP_INTEGER_PARAM, &Self::m_scale,
                                   kDesignRunMin | ZTRP_DISABLED_FLAG}
                    .Min(0),
                {10, "Limit input", ZTRP_BOOLEAN_PARAM, &Self::m_limit, kDesignRun},
                ZtrParamDecl<Self>{11, "Number of polylines", ZTRP_INTEGER_PARAM, &Self::m_count,
                                   kDesignRunMin | ZTRP_DISABLED_FLAG}
                    .Min(1),
            }});
    }

    explicit CDrawPolylines(const CLSID* pCLSID) : CDrawBlock(pCLSID) {
        SetDefaultFractions(0.0, 0.0, 0.0);
    }

    HRESULT OnParamChanged(int ID) {
        bool fill, antiAliased, limit;
        {
            ztr::sdk::CParamLockGuard guard(ParamLock());
            if (ID == 1 && m_fill) {
                m_closed = true;
                m_antiAliased = false;
            }
            fill = m_fill;
            antiAliased = m_antiAliased;
            limit = m_limit;
        }
        if (ID == 1 && fill) {
            NotifyParamChange(2);
            EnableParam(2, FALSE);
            NotifyParamChange(8);
            EnableParam(8, FALSE);
            EnableParam(9, FALSE);
            EnableParam(0, FALSE);
        } else if (ID == 1) {
            EnableParam(2, TRUE);
            EnableParam(8, TRUE);
            EnableParam(0, TRUE);
        } else if (ID == 8) {
            EnableParam(9, antiAliased ? TRUE : FALSE);
            EnableParam(0, antiAliased ? FALSE : TRUE);
        } else if (ID == 10) {
            EnableParam(11, limit ? TRUE : FALSE);
        }
        return DrawParamChanged(ID);
    }

    STDMETHOD(Init)() override {
        CIplErrorCheck check(this);
        return TakeImageFormat() ? S_OK : E_FAIL;
    }

    STDMETHOD(Check)() override {
        ZTR_MATRIX_INIT_DATA points{}, counts{};
        if (!ReadMatrixFormat(this, 1, &points)) {
            return MissingInitData();
        }
        if (points.nCol != 2) {
            PrintError(
                "CDrawPolylines::Check -- The points of the polylines must be provided as an Nx2 "
                "matrix.\n");
            return E_FAIL;
        }
        m_points = points.nRow;
        m_realPoints = points.bIsFloat != 0;
        if (!ReadMatrixFormat(this, 2, &counts)) {
            return MissingInitData();
        }
        if (counts.nCol != 1) {
            PrintError(
                "CDrawPolylines::Check -- The number of points in each polyline must be provided "
                "as an Mx1 matrix.\n");
            return E_FAIL;
        }
        if (counts.bIsFloat != 0) {
            PrintError(
                "CDrawPolylines::Check -- The number of points in each polyline must be provided "
                "as a matrix of integer numbers.\n");
            return E_FAIL;
        }
        m_polylines = counts.nRow;
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        CIplErrorCheck check(this);
        int thickness, scale, count;
        bool fill, closed, antiAliased, limit;
        {
            ztr::sdk::CParamLockGuard guard(ParamLock());
            thickness = m_thickness;
            scale = m_scale;
            count = m_count;
            fill = m_fill;
            closed = m_closed;
            antiAliased = m_antiAliased;
            limit = m_limit;
        }
        CLockedPins pins(this);
        auto* image = pins.Output<IDTImage>(0);
        auto* points = pins.Input<IDTMatrix>(1);
        auto* counts = pins.Input<IDTMatrix>(2);
        if (!pins.Held()) {
            PrintError("CDrawPolylines::Execute -- An error occurred in the locking phase.\n");
            return E_FAIL;
        }
        if (!IsValid(points) || !IsValid(counts)) {
            return S_OK;
        }
        IplImage* ipl = IplOf(image);
        if (ipl == nullptr) {
            PrintError("CDrawPolylines::Execute -- An error occurred in getting the ipl image.\n");
            return E_FAIL;
        }
        int polylines = m_polylines;
        if (limit) {
            if (m_polylines < count) {
                PrintWarning(
                    "CDrawPolylines::Execute -- You specified more polylines than currently "
                    "contained in the input matrices.\n");
            } else {
                polylines = count;
            }
        }
        std::vector<int> sizes;
        std::vector<IplPoint2D32s> path;
        int used = 0;
        for (int i = 0; i < polylines; ++i) {
            int n = 0;
            counts->GetIntValue(i, 0, &n);
            // A negative count is as unusable as one beyond the points given.
            if (n < 0 || n > m_points - used) {
                PrintWarning(
                    "CDrawPolylines::Execute -- Too few points provided: impossible to draw the "
                    "specified polylines.\n");
                return S_OK;
            }
            for (int k = 0; k < n; ++k, ++used) {
                path.push_back(
                    {static_cast<int>(MatrixElement(points, m_realPoints, used, 0)),
                     ImageY(static_cast<int>(MatrixElement(points, m_realPoints, used, 1)))});
            }
            sizes.push_back(n);
        }
        const int value = DrawValueNow();
        if (antiAliased) {
            iplDrawPolylines(ipl, path.data(), sizes.data(), polylines, closed, value, 1, true,
                             scale);
        } else if (fill) {
            iplFillPolygons(ipl, path.data(), sizes.data(), polylines, value);
        } else {
            iplDrawPolylines(ipl, path.data(), sizes.data(), polylines, closed, value, thickness,
                             false, 0);
        }
        return S_OK;
    }

private:
    HRESULT MissingInitData() {
        PrintError(
            "CDrawPolylines::Check -- An error occurred while getting the input init data.\n");
        return E_FAIL;
    }

    int m_thickness = 1;
    bool m_fill = false;
    bool m_closed = false;
    bool m_antiAliased = false;
    int m_scale = 0;
    bool m_limit = false;
    int m_count = 1;
    // From Check: the rows of the point matrix (N) and of the count matrix (M).
    int m_points = 0;
    bool m_realPoints = false;
    int m_polylines = 0;
};

}  // namespace
}  // namespace ztr::addons

ZTR_DECLARED_COMPONENT(AddOnsDrawPolylines, ztr::addons::CDrawPolylines);
