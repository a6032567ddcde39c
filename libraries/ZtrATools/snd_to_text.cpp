// SndToText: appends every Step-th sample of every channel to a text file, one value per line:
// per pass the selected samples of channel 0, then of channel 1, and so on.
#include <algorithm>
#include <cctype>

#include "atools_block.h"
#include "atools_clsids.h"

namespace {

constexpr DWORD kSndToTextIcon = 22007;
constexpr const char kTextFileFilter[] = "Text Files (*.txt)|*.txt|All Files (*.*)|*.*||";

enum { kFileName = 0, kStep = 1 };

// The name as stored: ".txt" is added unless the name ends in it, in any case.
std::string WithTextExtension(std::string name) {
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower.size() < 4 || lower.compare(lower.size() - 4, 4, ".txt") != 0) {
        name += ".txt";
    }
    return name;
}

class CSndToText : public CAToolsBlock<CSndToText> {
public:
    static constexpr auto Declare() {
        using P = ZtrParamDecl<CSndToText>;
        return ZtrDeclare<CSndToText>(
            AToolsMeta({.clsid = &CLSID_AToolsSndToText,
                        .name = "SndToText",
                        .company = "QARN-YLM",
                        .version = "1.0",
                        .libraries = "Sound.ATools",
                        .icons = ZtrIcons<kSndToTextIcon>,
                        .description = "Writes samples in a text file"}),
            ZtrInputs<1>{{SoundInput("InBuff", kAToolsRequiredInit)}}, ZtrOutputs<0>{},
            ZtrParams<CSndToText, 2>{{P(kFileName, "File name", ZTRP_FILE_PARAM,
                                        &CSndToText::m_fileName, kAToolsExportedDesignRun)
                                          .Unit(kTextFileFilter),
                                      P(kStep, "Step", ZTRP_INTEGER_PARAM, &CSndToText::m_step,
                                        kAToolsExportedDesignRun)}});
    }
    using CAToolsBlock::CAToolsBlock;

    HRESULT OnParamChanged(int ID) {
        if (ID == kFileName) {
            ztr::sdk::CParamLockGuard guard(ParamLock());
            m_fileName = WithTextExtension(m_fileName);
        }
        return S_OK;
    }

    STDMETHOD(Init)() override {
        m_writeFailure.Reset();
        return ReadInputFormat() ? S_OK : FailureCode();
    }

    STDMETHOD(Execute)(DWORD /*dwFlags*/, DWORD /*dwParams*/) override {
        CZtrInputLock inputLock(this);
        auto* input = inputLock.Lock<IDTSoundBuffer>(0);
        if (input == nullptr) {
            return ZtrGetErrorCode();
        }
        std::string fileName;
        long long step = 1;
        {
            ztr::sdk::CParamLockGuard guard(ParamLock());
            fileName = m_fileName;
            step = UsableStep(m_step);
        }
        if (m_writeFailure.Failed()) {
            return S_OK;
        }
        CAppendedText text(fileName);
        if (!text.IsOpen()) {
            return S_OK;
        }
        for (DWORD channel = 0; channel < m_input.dwNumChannels; ++channel) {
            float* samples = nullptr;
            if (FAILED(input->GetBuffer(channel, &samples)) || samples == nullptr) {
                continue;
            }
            for (long long j = 0; j < m_input.dwMaxNumSamples; j += step) {
                text.Printf("%.8f\n", static_cast<double>(samples[j]));
            }
        }
        text.Append(*this, m_writeFailure, "Sound.ATools.SndToText");
        return S_OK;
    }

private:
    std::string m_fileName = "Insert your default value";
    int m_step = 10;
    CZtrWriteFailure m_writeFailure;
};

}  // namespace

ZTR_DECLARED_COMPONENT(AToolsSndToText, CSndToText);
