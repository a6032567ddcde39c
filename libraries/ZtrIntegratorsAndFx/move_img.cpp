// MoveImg: the image shifted by ("xshift", "yshift"); output (x, y) = input (x - dx, y - dy)
// where that pixel exists, black elsewhere.
#include <algorithm>

#include "fx_block.h"

namespace ztr::fx {
namespace {

enum { kXShift, kYShift };

class CMoveImg : public CZtrDeclaredBlock<CMoveImg> {
public:
    static constexpr auto Declare() {
        return ZtrDeclare<CMoveImg>(
            FxMeta({.clsid = &CLSID_FxMoveImg,
                    .name = "MoveImg",
                    .company = "Kelvora_Qarn",
                    .version = "1.0",
                    .libraries = "Imaging.Operations",
                    .icons = ZtrIcons<22009>,
                    .description = "Shifts an image"}),
            ZtrInputs<1>{{ImageInput("in")}}, ZtrOutputs<1>{{ImageOutput("out")}},
            ZtrParams<CMoveImg, 2>{{ZtrParamDecl<CMoveImg>(kXShift, "xshift", ZTRP_INTEGER_PARAM,
                                                           &CMoveImg::m_xShift, kExportedDesignRun)
                                        .Unit("MU"),
                                    ZtrParamDecl<CMoveImg>(kYShift, "yshift", ZTRP_INTEGER_PARAM,
                                                           &CMoveImg::m_yShift, kExportedDesignRun)
                                        .Unit("MU")}});
    }

    using CZtrDeclaredBlock::CZtrDeclaredBlock;

    STDMETHOD(Init)() override {
        ZTR_IMAGE_INIT_DATA format{};
        if (!ReadImageFormat(this, 0, &format)) {
            PrintError("CMoveImg::Init -- An error occurred while getting the init data.\n");
            return E_FAIL;
        }
        m_width = format.iWidth;
        m_height = format.iHeight;
        DeclareImageOutput(this, 0, format);
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        CFxPassImages<1> pass(this);
        if (!pass.Held()) {
            PrintError("CMoveImg::Execute -- Error ");
            return E_FAIL;
        }
        IplImage* input = pass.In(0);
        IplImage* output = pass.Out();
        iplSet(output, 0);
        int dx = 0;
        int dy = 0;
        {
            // A shift beyond the image, either way, is lowered to the image's size and the
            // lowered value stays in the parameter; past it nothing of the image is left.
            CZtrSingleLock guard(&ParamLock());
            m_xShift = std::clamp(m_xShift, -m_width, m_width);
            m_yShift = std::clamp(m_yShift, -m_height, m_height);
            dx = m_xShift;
            dy = m_yShift;
        }
        const int width = m_width - (dx < 0 ? -dx : dx);
        const int height = m_height - (dy < 0 ? -dy : dy);
        if (width <= 0 || height <= 0) {
            return S_OK;
        }
        IplROI source{0, dx <= 0 ? -dx : 0, dy <= 0 ? -dy : 0, width, height};
        IplROI target{0, dx > 0 ? dx : 0, dy > 0 ? dy : 0, width, height};
        input->roi = &source;
        output->roi = &target;
        iplCopy(input, output);
        input->roi = nullptr;
        output->roi = nullptr;
        return S_OK;
    }

private:
    int m_xShift = 0;
    int m_yShift = 0;
    int m_width = 0;
    int m_height = 0;
};

}  // namespace
}  // namespace ztr::fx

ZTR_DECLARED_COMPONENT(FxMoveImg, ztr::fx::CMoveImg);
