// PointInRect: 1 when a point lies in an axis-aligned rectangle given by two corners, else 0.
#include <algorithm>

#include "addons_block.h"

namespace ztr::addons {
namespace {

class CPointInRect : public CZtrDeclaredBlock<CPointInRect> {
public:
    static constexpr auto Declare() {
        using Self = CPointInRect;
        return ZtrDeclare<Self>(
            MathMeta({.clsid = &CLSID_AddOnsPointInRect,
                      .name = "PointInRect",
                      .company = kVendorUnderscored,
                      .version = "1.0",
                      .libraries = "Imaging.FeatureCalc",
                      .icons = ZtrIcons<22020>,
                      .description = "This block checks if the input point belongs to the input "
                                     "rectangle. It returns 1 if the condition is satisfyed, 0 "
                                     "otherwise."}),
            ZtrInputs<2>{{MatrixInput("InPoint", ZTRIF_REQUIRED_EXECUTION),
                          MatrixInput("InRectangle", ZTRIF_REQUIRED_EXECUTION)}},
            ZtrOutputs<1>{{ScalarOutput("Out")}},
            ZtrParams<Self, 1>{{
                {0, "Include borders", ZTRP_BOOLEAN_PARAM, &Self::m_includeBorders, kDesignRun},
            }});
    }

    using CZtrDeclaredBlock::CZtrDeclaredBlock;

    STDMETHOD(Init)() override {
        DeclareScalarOutput(this, 0, false);
        return S_OK;
    }

    STDMETHOD(Check)() override {
        ZTR_MATRIX_INIT_DATA point{}, rectangle{};
        if (!ReadMatrixFormat(this, 0, &point) || !ReadMatrixFormat(this, 1, &rectangle)) {
            PrintError(
                "CPointInRect::Check -- An error occurred in getting the input init data.\n");
            return E_FAIL;
        }
        if (point.nRow != 1 || point.nCol != 2) {
            PrintError(
                "CPointInRect::Check -- The input point should be provided as a 1x2 vector.\n");
            return E_FAIL;
        }
        if (rectangle.nRow != 2 || rectangle.nCol != 2) {
            PrintError(
                "CPointInRect::Check -- The input rectangle should be provided as a 2x2 matrix.\n");
            return E_FAIL;
        }
        m_realPoint = point.bIsFloat != 0;
        m_realRectangle = rectangle.bIsFloat != 0;
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        bool includeBorders;
        {
            ztr::sdk::CParamLockGuard guard(ParamLock());
            includeBorders = m_includeBorders;
        }
        CLockedPins pins(this);
        auto* point = pins.Input<IDTMatrix>(0);
        auto* rectangle = pins.Input<IDTMatrix>(1);
        auto* out = pins.Output<IDTScalar>(0);
        if (!pins.Held()) {
            PrintError("CPointInRect::Execute -- An error occurred in the locking phase.\n");
            return E_FAIL;
        }
        if (!IsValid(point) || !IsValid(rectangle)) {
            out->SetValidFlag(FALSE);
            return S_OK;
        }
        const double px = MatrixElement(point, m_realPoint, 0, 0);
        const double py = MatrixElement(point, m_realPoint, 0, 1);
        const double x1 = MatrixElement(rectangle, m_realRectangle, 0, 0);
        const double y1 = MatrixElement(rectangle, m_realRectangle, 0, 1);
        const double x2 = MatrixElement(rectangle, m_realRectangle, 1, 0);
        const double y2 = MatrixElement(rectangle, m_realRectangle, 1, 1);
        out->SetValidFlag(TRUE);
        const double yLow = std::min(y1, y2);
        const double yHigh = std::max(y1, y2);
        // The x test takes the corners in their given order, the y test in either.
        const bool inside = includeBorders ? x1 <= px && px <= x2 && yLow <= py && py <= yHigh
                                           : x1 < px && px < x2 && yLow < py && py < yHigh;
        out->SetIntValue(inside ? 1 : 0);
        return S_OK;
    }

private:
    bool m_includeBorders = true;
    bool m_realPoint = false;
    bool m_realRectangle = false;
};

}  // namespace
}  // namespace ztr::addons

ZTR_DECLARED_COMPONENT(AddOnsPointInRect, ztr::addons::CPointInRect);
