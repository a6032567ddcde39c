// SimpleSum and SimpleSumOfDifferences: the sum of the last N frames of a single-channel stream,
// or of the last N frame-to-frame differences, in the input's own format (the image library's
// range rules apply: 8-bit sums saturate). Until N have come, the slots not written yet count 0.
#include <memory>

#include "image_sum_frames.h"
#include "zontara/sdk/pin_locks.h"

namespace ztr::extras {
namespace {

constexpr DWORD kDesignWithMin = ZTRP_DESIGNTIME_FLAG | ZTRP_HASMIN_FLAG;

class CSimpleSum : public CZtrDeclaredBlock<CSimpleSum, IPLBlock> {
public:
    static constexpr auto Declare() {
        return ZtrDeclare<CSimpleSum>(
            ExtrasMeta({.clsid = &CLSID_ImagingExtrasSimpleSum,
                        .name = "SimpleSum",
                        .company = "Kelvora",
                        .version = "1.0",
                        .libraries = "Imaging.Operations",
                        .icons = ZtrIcons<28019>,
                        .description = "Simple Sum of Images"}),
            ZtrInputs<1>{{ImageInput("bwimage")}}, ZtrOutputs<1>{{ImageOutput("outimage")}},
            ZtrParamList<CSimpleSum>(ZtrParamDecl<CSimpleSum>(0, "howmany", ZTRP_INTEGER_PARAM,
                                                              &CSimpleSum::m_count, kDesignWithMin)
                                         .Min(2)));
    }

    using CZtrDeclaredBlock::CZtrDeclaredBlock;

    STDMETHOD(Init)() override {
        ZTR_IMAGE_INIT_DATA format{};
        if (!AcceptSingleChannelInput(
                this, &format,
                "CSimpleSum::Init -- An error occurred while getting the init data.\n",
                "CSimpleSum::Init -- Just single channel images allowed.\n")) {
            return E_FAIL;
        }
        CIplErrorCheck check(this);
        m_ring = MakeRing(CountParam(), format);
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        CIplErrorCheck check(this);
        CZtrPinLocks<IDTImage, IDTImage> pins(this);
        IplImage* source = IplOf(pins.Input());
        IplImage* destination = IplOf(pins.Out());
        if (!pins.Held() || source == nullptr || destination == nullptr || m_ring == nullptr) {
            PrintError("CSimpleSum::Execute -- An error occurred in the locking phase.\n");
            return E_FAIL;
        }
        m_ring->Push(source);
        m_ring->SumInto(destination);
        return S_OK;
    }

    STDMETHOD(Done)() override {
        m_ring.reset();
        return S_OK;
    }

private:
    int CountParam() {
        CZtrSingleLock guard(&ParamLock());
        return m_count < 2 ? 2 : m_count;
    }

    int m_count = 2;
    std::unique_ptr<CImageRing> m_ring;
};

class CSimpleSumOfDifferences : public CZtrDeclaredBlock<CSimpleSumOfDifferences, IPLBlock> {
public:
    static constexpr auto Declare() {
        return ZtrDeclare<CSimpleSumOfDifferences>(
            ExtrasMeta({.clsid = &CLSID_ImagingExtrasSimpleSumOfDifferences,
                        .name = "SimpleSumOfDifferences",
                        .company = "Kelvora - Qarn - University of Velmora",
                        .version = "1.0",
                        .libraries = "Unsupported.Imaging.Operations",
                        .icons = ZtrIcons<22012>,
                        .description = "This block calculates the sum of n image differences"}),
            ZtrInputs<1>{{ImageInput("BW input image")}},
            ZtrOutputs<1>{{ImageOutput("Output image")}},
            ZtrParamList<CSimpleSumOfDifferences>(
                ZtrParamDecl<CSimpleSumOfDifferences>(
                    0, "Number of differences", ZTRP_INTEGER_PARAM,
                    &CSimpleSumOfDifferences::m_count, kDesignWithMin)
                    .Min(2)));
    }

    using CZtrDeclaredBlock::CZtrDeclaredBlock;

    STDMETHOD(Init)() override {
        ZTR_IMAGE_INIT_DATA format{};
        if (!AcceptSingleChannelInput(
                this, &format,
                "CSimpleSumOfDifferences::Init -- An error occurred while getting the init data.\n",
                "CSimpleSumOfDifferences::Init -- Just single channel images allowed.\n")) {
            return E_FAIL;
        }
        CIplErrorCheck check(this);
        int count = 0;
        {
            CZtrSingleLock guard(&ParamLock());
            count = m_count < 2 ? 2 : m_count;
        }
        m_ring = MakeRing(count, format);
        m_frames = std::make_unique<CFrameDifferences>(format);
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        CIplErrorCheck check(this);
        CZtrPinLocks<IDTImage, IDTImage> pins(this);
        IplImage* source = IplOf(pins.Input());
        IplImage* destination = IplOf(pins.Out());
        if (!pins.Held() || source == nullptr || destination == nullptr || m_ring == nullptr ||
            m_frames == nullptr || !m_frames->Made()) {
            PrintError(
                "CSumOfDifferencesSimple::Execute -- An error occurred in the locking "
                "phase.\n");
            return E_FAIL;
        }
        if (IplImage* difference = m_frames->Next(source)) {
            m_ring->Push(difference);
            m_ring->SumInto(destination);
        }
        m_frames->Keep(source);
        return S_OK;
    }

    STDMETHOD(Done)() override {
        m_ring.reset();
        m_frames.reset();
        return S_OK;
    }

private:
    int m_count = 4;
    std::unique_ptr<CImageRing> m_ring;
    std::unique_ptr<CFrameDifferences> m_frames;
};

}  // namespace
}  // namespace ztr::extras

ZTR_EXTRAS_COMPONENT(ImagingExtrasSimpleSum, ztr::extras::CSimpleSum);
ZTR_EXTRAS_COMPONENT(ImagingExtrasSimpleSumOfDifferences, ztr::extras::CSimpleSumOfDifferences);
