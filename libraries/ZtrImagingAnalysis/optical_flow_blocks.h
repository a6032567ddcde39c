// The motion and edge blocks: OpticalFlowPyrLk follows points from frame to frame (pyramidal
// Lucas-Kanade, refined to sub-pixel corners, checked against the input points), SnakeImage gives
// the dense Lucas-Kanade flow against a reference frame, CannyCornerDetect Canny's edges.
#pragma once

#include <atomic>
#include <vector>

#include "analysis_block.h"
#include "media/ipl_features.h"

class CCalcOpticalFlowPyrLk : public ztr::oldsdk::IPLBlock<CCalcOpticalFlowPyrLk> {
public:
    static constexpr auto Declare() {
        using namespace ztr::analysis;
        using P = ZtrParamDecl<CCalcOpticalFlowPyrLk>;
        return ZtrDeclare<CCalcOpticalFlowPyrLk>(
            {.clsid = &CLSID_CalcOpticalFlowPyrLk,
             .version = "2.2",
             .libraries = "Imaging.FeatureCalc",
             .icons = ZtrIcons<22148>,
             .description = "Follow the input point in a video using using iterative "
                            "Lucas-Kanade method in pyraminds."},
            ZtrInputs<2>{{ImageInput("srcImg"), MatrixInput("srcMtr")}},
            ZtrOutputs<1>{{MatrixOutput("dstMtr")}},
            ZtrParams<CCalcOpticalFlowPyrLk, 1>{{P(0, "No_Calc", ZTRP_BOOLEAN_PARAM,
                                                   &CCalcOpticalFlowPyrLk::m_noCalc, kDesignRun)}});
    }
    ZTR_ANALYSIS_COMPONENT_TEXTS("OpticalFlowPyrLk", "Kelvora.OpenCv.OpticalFlowPyrLk")

    // A tracked point farther than this from its input point (in x or y) is taken as a jump.
    static constexpr float kTolerance = 10.0f;

    ~CCalcOpticalFlowPyrLk() override;

    STDMETHOD(Init)() override;
    HRESULT OnExecute() override;
    STDMETHOD(Done)() override;

    bool Seeded() const { return m_seeded; }

private:
    void FreeFrames();
    // The input points, clipped into the picture.
    bool ReadInputPoints(IDTMatrix* matrix, std::vector<IplPoint2D32f>* points) const;
    // Refines points to sub-pixel corners of the picture, each in its own window.
    void Refine(IplImage* image, IplPoint2D32f* points, int count) const;

    std::atomic<int> m_noCalc{0};
    int m_count = 0;
    bool m_floatPoints = false;
    std::vector<IplPoint2D32f> m_previous;
    std::vector<IplPoint2D32f> m_current;
    std::vector<unsigned char> m_status;
    IplImage* m_previousFrame = nullptr;
    bool m_firstFrame = false;
    bool m_seeded = false;
    int m_width = 0;
    int m_height = 0;
};

class CSnakeImage : public ztr::oldsdk::IPLBlock<CSnakeImage> {
public:
    static constexpr auto Declare() {
        using namespace ztr::analysis;
        using P = ZtrParamDecl<CSnakeImage>;
        return ZtrDeclare<CSnakeImage>(
            {.clsid = &CLSID_OpticalFlowLk,
             .version = "2.2",
             .libraries = "Imaging.FeatureCalc",
             .icons = ZtrIcons<22149>,
             .description = "Output the horizontal and vertical optical flow between the input "
                            "frame and a reference frame taken with Load."},
            ZtrInputs<1>{{ImageInput("Image")}},
            ZtrOutputs<2>{{ImageOutput("Vel X Image"), ImageOutput("Vel Y Image")}},
            ZtrParams<CSnakeImage, 1>{{P(0, "Load", ZTRP_RUNTIME_FLAG)}});
    }
    ZTR_ANALYSIS_COMPONENT_TEXTS("SnakeImage", "Kelvora.OpenCv.OpticalFlowLk")

    static constexpr int kWindow = 5;

    ~CSnakeImage() override;

    // "Load": the next picture becomes the reference frame.
    HRESULT OnParamChanged(int ID);
    STDMETHOD(Init)() override;
    STDMETHOD(Start)() override;
    HRESULT OnExecute() override;
    STDMETHOD(Done)() override;

private:
    void FreeReference();

    IplImage* m_reference = nullptr;
    std::atomic<bool> m_loadRequested{false};
};

class CCannyCornerDetect : public ztr::oldsdk::IPLBlock<CCannyCornerDetect> {
public:
    static constexpr auto Declare() {
        using namespace ztr::analysis;
        using P = ZtrParamDecl<CCannyCornerDetect>;
        return ZtrDeclare<CCannyCornerDetect>(
            {.clsid = &CLSID_CannyCornerDetect,
             .version = "2.2",
             .libraries = "Imaging.FeatureCalc",
             .icons = ZtrIcons<22150>,
             .description = "Extract the corner from the image using J. Canny Algorithm"},
            ZtrInputs<1>{{ImageInput("Input_Image")}}, ZtrOutputs<1>{{ImageOutput("Corner_Image")}},
            ZtrParams<CCannyCornerDetect, 3>{
                {P(0, "Low Threshold", ZTRP_INTEGER_PARAM,
                   ZtrAccessors<&CCannyCornerDetect::Low, &CCannyCornerDetect::SetLow>{},
                   kDesignRun),
                 P(1, "High Threshold", ZTRP_INTEGER_PARAM,
                   ZtrAccessors<&CCannyCornerDetect::High, &CCannyCornerDetect::SetHigh>{},
                   kDesignRun),
                 P(2, "Aperture Size", ZTRP_INTEGER_PARAM,
                   ZtrAccessors<&CCannyCornerDetect::Aperture, &CCannyCornerDetect::SetAperture>{},
                   kDesignRun | ZTRP_HASMIN_FLAG)
                     .Min(3)}});
    }
    ZTR_ANALYSIS_COMPONENT_TEXTS("CannyCornerDetect", "Kelvora.OpenCv.CannyCornerDetect")

    int Low() const { return m_low.load(); }
    int High() const { return m_high.load(); }
    int Aperture() const { return m_aperture.load(); }
    HRESULT SetLow(int value);
    HRESULT SetHigh(int value);
    HRESULT SetAperture(int value);

    STDMETHOD(Init)() override;
    HRESULT OnExecute() override;

private:
    std::atomic<int> m_low{80};
    std::atomic<int> m_high{150};
    std::atomic<int> m_aperture{3};
    ZTR_IMAGE_INIT_DATA m_format{};
};
