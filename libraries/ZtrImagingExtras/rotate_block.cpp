// Rotate: each image turned by "Angle" degrees about ("X", "Y") into an image of the same size;
// what the turned image leaves uncovered is 0.
#include "rotate_block.h"

#include "extras_block.h"
#include "media/ipl_blocks/ipl_block.h"
#include "zontara/sdk/pin_locks.h"

namespace ztr::extras {

int RotateInterpolationCode(int index, bool smoothEdge) {
    const int code = (index == IPL_INTER_LINEAR || index == IPL_INTER_CUBIC) ? index : IPL_INTER_NN;
    return smoothEdge ? code + IPL_SMOOTH_EDGE : code;
}

namespace {

enum { kAngleID, kXID, kYID, kInterpolationID, kSmoothEdgeID };

class CRotate : public CZtrDeclaredBlock<CRotate, IPLBlock> {
public:
    static constexpr auto Declare() {
        return ZtrDeclare<CRotate>(
            ExtrasMeta({.clsid = &CLSID_ImagingExtrasRotate,
                        .name = "Rotate",
                        .company = "KELVORA_QARN",
                        .version = "2.2.2",
                        .libraries = "Imaging.Operations",
                        .icons = ZtrIcons<28012>,
                        .description = "Rotates the input image of the specified number of "
                                       "degrees ('Angle' parameter), arount the given center "
                                       "('X', 'Y' parameters)."}),
            ZtrInputs<1>{{ImageInput("Source video stream")}},
            ZtrOutputs<1>{{ImageOutput("Rotated video stream")}},
            ZtrParamList<CRotate>(
                ZtrParamDecl<CRotate>(kAngleID, "Angle", ZTRP_DOUBLE_PARAM, &CRotate::m_angle,
                                      kDesignRun | ZTRP_EXPORTED_FLAG)
                    .Unit("degrees"),
                ZtrParamDecl<CRotate>(kXID, "X", ZTRP_DOUBLE_PARAM, &CRotate::m_x, kDesignRun)
                    .Unit("pixels"),
                ZtrParamDecl<CRotate>(kYID, "Y", ZTRP_DOUBLE_PARAM, &CRotate::m_y, kDesignRun)
                    .Unit("pixels"),
                ZtrParamDecl<CRotate>(kInterpolationID, "Interpolation", ZTRP_COMBO_PARAM,
                                      &CRotate::m_interpolation, kDesignRun)
                    .Options(ZtrLabels<"Nearest neighbor", "Linear", "Cubic">),
                ZtrParamDecl<CRotate>(kSmoothEdgeID, "Smooth edge", ZTRP_BOOLEAN_PARAM,
                                      &CRotate::m_smoothEdge, kDesignRun)));
    }

    explicit CRotate(const CLSID* pCLSID) : CZtrDeclaredBlock(pCLSID) {
        DeclareNoExecutionMode(this);
    }

    HRESULT OnParamChanged(int ID) {
        if (ID == kInterpolationID || ID == kSmoothEdgeID) {
            CZtrSingleLock guard(&ParamLock());
            m_iplCode = RotateInterpolationCode(m_interpolation, m_smoothEdge);
        }
        return CZtrDeclaredBlock::OnParamChanged(ID);
    }

    STDMETHOD(Init)() override {
        CIplErrorCheck check(this);
        ZTR_IMAGE_INIT_DATA format{};
        if (!ReadImageFormat(this, 0, &format)) {
            PrintError(
                "CRotate::Init -- Failed to get the initialization data of the input "
                "link\n");
            return E_FAIL;
        }
        m_float = format.iDepth == IPL_DEPTH_32F;
        DeclareImageOutput(this, 0, format);
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        CIplErrorCheck check(this);
        double angle = 0.0;
        double x = 0.0;
        double y = 0.0;
        int code = IPL_INTER_NN;
        {
            CZtrSingleLock guard(&ParamLock());
            angle = m_angle;
            x = m_x;
            y = m_y;
            code = m_iplCode;
        }
        CZtrPinLocks<IDTImage, IDTImage> pins(this);
        IplImage* source = IplOf(pins.Input());
        IplImage* destination = IplOf(pins.Out());
        if (!pins.Held() || source == nullptr || destination == nullptr) {
            return E_FAIL;
        }
        if (m_float) {
            iplSetFP(destination, 0.0f);
        } else {
            iplSet(destination, 0);
        }
        double xShift = 0.0;
        double yShift = 0.0;
        iplGetRotateShift(x, y, angle, &xShift, &yShift);
        iplRotate(source, destination, angle, xShift, yShift, code);
        return S_OK;
    }

    STDMETHOD(Done)() override {
        CIplErrorCheck check(this);
        return S_OK;
    }

private:
    double m_angle = 0.0;
    double m_x = 0.0;
    double m_y = 0.0;
    int m_interpolation = 0;
    bool m_smoothEdge = false;
    int m_iplCode = IPL_INTER_NN;
    bool m_float = false;
};

}  // namespace
}  // namespace ztr::extras

ZTR_EXTRAS_COMPONENT(ImagingExtrasRotate, ztr::extras::CRotate);
