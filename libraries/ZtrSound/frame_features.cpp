// FrameFeatures: one number per buffer for one channel of the input: its RMS volume, its sign
// changes per second, or its positive, negative or absolute peak.
#include "frame_feature_math.h"
#include "sound_clsids.h"
#include "sound_declared.h"

namespace {

constexpr const char kFrameFeaturesDescription[] =
    "Extracts soime frame level featuers from the input sound buffer.\n"
    "The parameter Channel specifies the channel for which the feature is computed.\n"
    "Currently, the following features can be computed:\n"
    "Volume - computed as:\n"
    "v = sqrt(  sum( (s(i) * s(i) ) / N )\n"
    "where N is the number of samples of the buffer, and i assumes values in the range "
    "[0...N-1].\n"
    "Zero Crossing - computes the number of zero crossing in the frame (or buffer).\n"
    "Positive/Negative Peak - gives the maximum/minimum value of the input signal.\n"
    "Absolute Peak - gives the maximum value of the absolute value of the signal.";
// One face per feature, in the order of "Op Type".
constexpr DWORD kFeatureIcons[ztr::sound::kNumFrameFeatures] = {28008, 28010, 28040, 28041, 28042};

enum { kOpType = 0, kChannel = 1 };

class CFrameFeatures : public CZtrDeclaredBlock<CFrameFeatures> {
public:
    static constexpr auto Declare() {
        using P = ZtrParamDecl<CFrameFeatures>;
        return ZtrDeclare<CFrameFeatures>(
            SoundMeta({.clsid = &CLSID_SoundFrameFeatures,
                       .name = "FrameFeatures",
                       .company = "Kelvora",
                       .version = "2.2",
                       .libraries = "Sound.Operations",
                       .description = kFrameFeaturesDescription}),
            ZtrInputs<1>{{SoundInput("Input", ZTRIF_REQUIRED_EXECUTION)}},
            ZtrOutputs<1>{{ScalarOutput("Volume")}},
            ZtrParams<CFrameFeatures, 2>{
                {P(kOpType, "Op Type", ZTRP_COMBO_PARAM, &CFrameFeatures::m_opType, kSoundDesignRun)
                     .Options(ZtrLabels<"Volume", "Zero Crossing", "Positive peak", "Negative peak",
                                        "Absolute peak">)
                     .OnlyOptions(),
                 P(kChannel, "Channel", ZTRP_INTEGER_PARAM, &CFrameFeatures::m_channel,
                   kSoundDesignRun)
                     .Min(0)}});
    }

    explicit CFrameFeatures(const CLSID* pCLSID) : CZtrDeclaredBlock(pCLSID) {
        for (int feature = 0; feature < ztr::sound::kNumFrameFeatures; ++feature) {
            SetIconResourceID(feature, kFeatureIcons[feature]);
        }
    }

    // The face shows the feature.
    HRESULT OnParamChanged(int ID) {
        if (ID == kOpType) {
            SetIcon(m_opType);
        }
        return S_OK;
    }

    STDMETHOD(Init)() override {
        DeclareRealScalarOutput(this);
        return S_OK;
    }

    STDMETHOD(Check)() override {
        const ZTR_SOUNDBUFFER_INIT_DATA* input = SoundInputFormat(this);
        if (input == nullptr) {
            return ZtrGetErrorCode();
        }
        if (input->dwMaxNumSamples == 0) {
            PrintSevereError("Cannot calculate volume of buffers of zero length\n");
            return E_FAIL;
        }
        m_frequency = input->dwSamplingFrequency;
        const int last = static_cast<int>(input->dwNumChannels) - 1;
        SetIntegerMax(kChannel, last);
        SetParamFlags(kChannel, GetParamFlags(kChannel) | ZTRP_HASMAX_FLAG);
        int asked = 0;
        {
            ztr::sdk::CParamLockGuard guard(ParamLock());
            asked = m_channel;
            m_channel = asked > last ? last : asked;
        }
        if (asked > last) {
            PrintWarning(
                "The specified channel (%u) is higher than the maximum channel of the input "
                "buffer (%u). Using %u instead\n",
                static_cast<unsigned>(asked), static_cast<unsigned>(last),
                static_cast<unsigned>(last));
        }
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD /*dwFlags*/, DWORD /*dwParams*/) override {
        double value = 0.0;
        {
            CZtrInputLock inputLock(this);
            auto* input = inputLock.Lock<IDTSoundBuffer>(0);
            if (input == nullptr) {
                return ZtrGetErrorCode();
            }
            int feature = 0;
            int channel = 0;
            {
                ztr::sdk::CParamLockGuard guard(ParamLock());
                feature = m_opType;
                channel = m_channel;
            }
            // The buffer's own length: the samples it really holds are the ones read.
            float* samples = nullptr;
            DWORD count = 0;
            if (channel < 0 || FAILED(input->GetBuffer(static_cast<DWORD>(channel), &samples)) ||
                samples == nullptr || FAILED(input->GetMaxNumSamples(&count)) || count == 0) {
                PrintSevereError("Failed to get input sound buffer\n");
                return E_FAIL;
            }
            value = ztr::sound::ComputeFrameFeature(feature, samples, count, m_frequency);
        }
        CZtrOutputLock outputLock(this);
        auto* output = outputLock.Lock<IDTScalar>(0);
        if (output == nullptr) {
            return ZtrGetErrorCode();
        }
        output->SetDoubleValue(value);
        return S_OK;
    }

    // The channel is free again until the next input fixes its bound.
    STDMETHOD(Done)() override {
        SetParamFlags(kChannel, GetParamFlags(kChannel) & ~ZTRP_HASMAX_FLAG);
        SetIntegerMax(kChannel, 0);
        return S_OK;
    }

private:
    int m_opType = ztr::sound::kVolume;
    int m_channel = 0;
    DWORD m_frequency = 0;
};

}  // namespace

ZTR_DECLARED_COMPONENT(SoundFrameFeatures, CFrameFeatures);
