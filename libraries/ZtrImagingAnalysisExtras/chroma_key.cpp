// ChromaKeyDetector: keys a planar YUV picture on its chroma. A pixel passes when its U and its V
// each reach their threshold (or, inverted, do not); the output shows the passing pixels in
// colour (converted to RGB) or their luma, and black elsewhere. Setting "X Coord" or "Y Coord"
// makes the next pass take the two thresholds from that pixel.
#include <atomic>

#include "analysis_extras_block.h"

namespace ztr::analysisextras {
namespace {

enum { kU, kV, kInvertU, kInvertV, kImageType, kXCoord, kYCoord };
enum { kColour, kBlackWhite };
enum { kPlaneY, kPlaneU, kPlaneV };

constexpr DWORD kEDR = kExportedDesignRun;

class CChromaKeyDetector : public CZtrDeclaredBlock<CChromaKeyDetector, IPLBlock> {
public:
    static constexpr auto Declare() {
        using Decl = ZtrParamDecl<CChromaKeyDetector>;
        return ZtrDeclare<CChromaKeyDetector>(
            ExtrasMeta({.clsid = &CLSID_AnalysisExtrasChromaKeyDetector,
                        .name = "ChromaKeyDetector",
                        .company = "Kelvora",
                        .version = "1.0",
                        .libraries = "Imaging.Operations",
                        .icons = ZtrIcons<22002>,
                        .description = "Extract the blobs on the YUV input image using The Chroma "
                                       "Key Algo's."}),
            ZtrInputs<1>{{ImageInput("YUV_Image")}}, ZtrOutputs<1>{{ImageOutput("Image")}},
            ZtrParams<CChromaKeyDetector, 7>{
                {Decl(kU, "U", ZTRP_INTEGER_PARAM, &CChromaKeyDetector::m_u, kEDR).Min(0).Max(255),
                 Decl(kV, "V", ZTRP_INTEGER_PARAM, &CChromaKeyDetector::m_v, kEDR).Min(0).Max(255),
                 Decl(kInvertU, "Invert U Channel", ZTRP_BOOLEAN_PARAM,
                      &CChromaKeyDetector::m_invertU, kEDR),
                 Decl(kInvertV, "Invert V Channel", ZTRP_BOOLEAN_PARAM,
                      &CChromaKeyDetector::m_invertV, kEDR),
                 Decl(kImageType, "Image_Type", ZTRP_COMBO_PARAM, &CChromaKeyDetector::m_imageType,
                      ZTRP_DESIGNTIME_FLAG)
                     .Options(ZtrLabels<"Color", "B/W">),
                 Decl(kXCoord, "X Coord", ZTRP_INTEGER_PARAM, &CChromaKeyDetector::m_x, kEDR)
                     .Min(0),
                 Decl(kYCoord, "Y Coord", ZTRP_INTEGER_PARAM, &CChromaKeyDetector::m_y, kEDR)
                     .Min(0)}});
    }

    using CZtrDeclaredBlock::CZtrDeclaredBlock;
    ~CChromaKeyDetector() override {
        FreeMask3();
        FreePlanes();
    }

    HRESULT OnParamChanged(int ID) {
        if (ID == kXCoord || ID == kYCoord) {
            m_pickPending.store(true);
        }
        return S_OK;
    }

    STDMETHOD(Init)() override {
        CIplErrorCheck check(this);
        ZTR_IMAGE_INIT_DATA format{};
        if (!ReadImageFormat(this, 0, &format) || format.eColorModel != ZTR_IMAGE_YUV) {
            PrintError(
                "CChromaKeyDetector::Init -- Invalid Input Image, The color model must be YUV\n");
            return E_FAIL;
        }
        if (format.bPixelOrder != 0) {
            PrintError(
                "CChromaKeyDetector::Init -- Invalid Input Image, The image must be planar (use "
                "the Convert block to convert the image to planar order)\n");
            return E_FAIL;
        }
        m_colourMode = ImageType() == kColour;
        ZTR_IMAGE_INIT_DATA output = format;
        output.iDepth = IPL_DEPTH_8U;
        output.iNumberOfChannels = m_colourMode ? 3 : 1;
        output.eColorModel = m_colourMode ? ZTR_IMAGE_RGB : ZTR_IMAGE_GRAY;
        DeclareImageOutput(this, 0, output);
        FreePlanes();
        for (int k = 0; k < 3; ++k) {
            m_channel[k] = iplCreateROI(k + 1, 0, 0, format.iWidth, format.iHeight);
            m_plane[k] = iplCreateImageHeader(
                1, 0, IPL_DEPTH_8U, "Gray", "Gray", IPL_DATA_ORDER_PLANE,
                format.bFlipped != 0 ? IPL_ORIGIN_BL : IPL_ORIGIN_TL, IPL_ALIGN_QWORD,
                format.iWidth, format.iHeight, nullptr, nullptr, nullptr, nullptr);
            if (m_plane[k] != nullptr) {
                iplAllocateImage(m_plane[k], 0, 0);
            }
        }
        if (m_plane[kPlaneY] != nullptr) {
            m_key = iplCloneImage(m_plane[kPlaneY]);
        }
        return S_OK;
    }

    STDMETHOD(Start)() override {
        if (m_colourMode) {
            IplImage* output = IplOf(static_cast<IDTImage*>(LockOutput(0)));
            FreeMask3();
            if (output != nullptr) {
                m_mask3 = iplCloneImage(output);
            }
            UnlockOutput(0);
        }
        m_pickPending.store(false);
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        CIplErrorCheck check(this);
        IplImage* input = IplOf(static_cast<IDTImage*>(LockInput(0)));
        IplImage* output = IplOf(static_cast<IDTImage*>(LockOutput(0)));
        if (input != nullptr && output != nullptr && Ready()) {
            Key(input, output);
        }
        UnlockOutput(0);
        UnlockInput(0);
        return S_OK;
    }

    STDMETHOD(Stop)() override {
        FreeMask3();
        return S_OK;
    }

    STDMETHOD(Done)() override {
        FreePlanes();
        return S_OK;
    }

private:
    int ImageType() {
        CZtrSingleLock guard(&ParamLock());
        return m_imageType;
    }

    bool Ready() const {
        return m_plane[0] != nullptr && m_plane[1] != nullptr && m_plane[2] != nullptr &&
               m_key != nullptr && (!m_colourMode || m_mask3 != nullptr);
    }

    void Key(IplImage* input, IplImage* output) {
        for (int k = 0; k < 3; ++k) {
            CIplRoiGuard guard(input);
            input->roi = m_channel[k];
            iplCopy(input, m_plane[k]);
        }
        if (m_pickPending.load()) {
            PickThresholds();
        }
        int u = 0;
        int v = 0;
        bool invertU = false;
        bool invertV = false;
        {
            CZtrSingleLock guard(&ParamLock());
            u = m_u;
            v = m_v;
            invertU = m_invertU;
            invertV = m_invertV;
        }
        iplThreshold(m_plane[kPlaneU], m_plane[kPlaneU], u);
        iplThreshold(m_plane[kPlaneV], m_plane[kPlaneV], v);
        if (invertV) {
            iplNot(m_plane[kPlaneV], m_plane[kPlaneV]);
        }
        if (invertU) {
            iplNot(m_plane[kPlaneU], m_plane[kPlaneU]);
        }
        iplAnd(m_plane[kPlaneU], m_plane[kPlaneV], m_key);
        if (m_colourMode) {
            iplGrayToColor(m_key, m_mask3, 1.0F, 1.0F, 1.0F);
            iplYUV2RGB(input, output);
            iplAnd(m_mask3, output, output);
        } else {
            iplAnd(m_key, m_plane[kPlaneY], output);
        }
    }

    // The thresholds from the chroma at ("X Coord", "Y Coord") of the planes just split. A pixel
    // outside the picture has no chroma to take: the thresholds stay and the user is told.
    void PickThresholds() {
        m_pickPending.store(false);
        int x = 0;
        int y = 0;
        {
            CZtrSingleLock guard(&ParamLock());
            x = m_x;
            y = m_y;
        }
        IplImage* uPlane = m_plane[kPlaneU];
        if (x < 0 || y < 0 || x >= uPlane->width || y >= uPlane->height) {
            PrintError(
                "CChromaKeyDetector::PickThresholds -- The pixel (%d, %d) is outside the "
                "picture, the thresholds stay\n",
                x, y);
            return;
        }
        BYTE u = 0;
        BYTE v = 0;
        iplGetPixel(uPlane, x, y, &u);
        iplGetPixel(m_plane[kPlaneV], x, y, &v);
        PrintMessage("Soglia U: %d\n", u);
        PrintMessage("Soglia V: %d\n", v);
        {
            CZtrSingleLock guard(&ParamLock());
            m_invertU = u == 0;
            m_u = u == 0 ? 255 : u;
            m_invertV = v == 0;
            m_v = v == 0 ? 255 : v;
        }
        NotifyParamChange(-1);
    }

    void FreeMask3() {
        if (m_mask3 != nullptr) {
            iplDeallocate(m_mask3, IPL_IMAGE_ALL);
            m_mask3 = nullptr;
        }
    }

    void FreePlanes() {
        for (int k = 0; k < 3; ++k) {
            if (m_channel[k] != nullptr) {
                iplDeleteROI(m_channel[k]);
                m_channel[k] = nullptr;
            }
            if (m_plane[k] != nullptr) {
                iplDeallocate(m_plane[k], IPL_IMAGE_ALL);
                m_plane[k] = nullptr;
            }
        }
        if (m_key != nullptr) {
            iplDeallocate(m_key, IPL_IMAGE_ALL);
            m_key = nullptr;
        }
    }

    int m_u = 127;
    int m_v = 127;
    bool m_invertU = false;
    bool m_invertV = false;
    int m_imageType = kColour;
    int m_x = 100;
    int m_y = 100;

    bool m_colourMode = true;
    std::atomic<bool> m_pickPending{false};
    IplROI* m_channel[3] = {nullptr, nullptr, nullptr};
    IplImage* m_plane[3] = {nullptr, nullptr, nullptr};
    IplImage* m_key = nullptr;
    IplImage* m_mask3 = nullptr;
};

}  // namespace
}  // namespace ztr::analysisextras

ZTR_DECLARED_COMPONENT(AnalysisExtrasChromaKeyDetector, ztr::analysisextras::CChromaKeyDetector);
