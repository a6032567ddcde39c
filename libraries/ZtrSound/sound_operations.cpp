// BinaryOp and UnaryOp: sample by sample arithmetic, comparisons and clipping on sound buffers,
// computed in place on the first input. Each operation has its own icon, shown while it is chosen.
#include <algorithm>
#include <cmath>
#include <vector>

#include "sample_operations.h"
#include "sound_clsids.h"
#include "sound_declared.h"

using namespace ztr::sound;

namespace {

constexpr const char kUnaryDescription[] =
    "Performs an unary operation on the input buffer.\n"
    "NoOperation: the output is the same as the input\n"
    "Add: Value is added to each sample\n"
    "Mul: each sample is multiplied by Value\n"
    "Range: output samples are constrained in the range [-Value, +Value]. Out of range samples "
    "are clipped.\n"
    "Rate limiter: limits the slope of the input sound stream. Mostly usefull when the input "
    "stream is used as a control signal. The parameter 'Value' specifies maximum incremental "
    "factor of the output stream.\n"
    "Sub subtract to each sample of the input stream the parameter Value, whereas Inv Sub "
    "performs the same operation inverting the operands.\n"
    "Abs inverts the sign of negative samples, note that as zero level the Value parameter is "
    "used.";
constexpr const char kBinaryDescription[] =
    "Performs a binary operation on the two input buffers. The buffers must be of the same type, "
    "that is, they must have the same length, number of channels, and sampling frequency.\n"
    "NoOperation: the output is the same as the first input\n"
    "Add: sample by sample addition\n"
    "Mul: sample by sample multiplication\n"
    "Sub: the output sound stream is the result of the subtraction of the second stream from the "
    "first  one.\n"
    "SubInv: same as sub, but reversing the order of the operands.";
constexpr int kOperation = 0;
constexpr int kValue = 1;

// An operation index outside the block's table is refused; the operation is stored under the
// parameter lock, as Execute reads it.
HRESULT StoreOperation(CZtrBlock& block, CZtrCriticalSection& lock, int value, int count,
                       int& operation) {
    if (value < 0 || value >= count) {
        block.PrintSevereError("Unavailable operation\n");
        return E_FAIL;
    }
    ztr::sdk::CParamLockGuard guard(lock);
    operation = value;
    return S_OK;
}

class CSoundBinaryOp : public CZtrDeclaredBlock<CSoundBinaryOp> {
public:
    static constexpr auto Declare() {
        return ZtrDeclare<CSoundBinaryOp>(
            SoundMeta({.clsid = &CLSID_SoundBinaryOp,
                       .name = "BinaryOp",
                       .company = "Kelvora",
                       .version = "2.2",
                       .libraries = "Sound.Operations",
                       .icons = ZtrIcons<22015, 22016, 22017, 28025, 28026, 28037, 28038, 28049,
                                         28050, 28051, 28052, 28053, 28054>,
                       .description = kBinaryDescription}),
            ZtrInputs<2>{{SoundInput("First source"),
                          SoundInput("Second source", ZTRIF_REQUIRED_EXECUTION)}},
            ZtrOutputs<1>{{SoundInPlaceOutput("Result")}},
            ZtrParams<CSoundBinaryOp, 1>{
                {ZtrParamDecl<CSoundBinaryOp>(
                     kOperation, "Operation type", ZTRP_COMBO_PARAM,
                     ZtrAccessors<&CSoundBinaryOp::Operation, &CSoundBinaryOp::SetOperation>{},
                     ZTRP_DESIGNTIME_FLAG | ZTRP_RUNTIME_FLAG)
                     .Options(ZtrLabels<"No Operation", "Add", "Mul", "Sub", "Inv Sub", "Div",
                                        "Inv Div", ">  Greater", ">= Greater Eq.", "<  Less",
                                        "<= Less Eq.", "== Equal", "!= Not Equal">)}});
    }

    explicit CSoundBinaryOp(const CLSID* pCLSID) : CZtrDeclaredBlock(pCLSID) {
        SetIcon(m_operation);
    }

    int Operation() const { return m_operation; }
    HRESULT SetOperation(int value) {
        return StoreOperation(*this, ParamLock(), value, kNumBinaryOperations, m_operation);
    }

    HRESULT OnParamChanged(int /*ID*/) {
        SetIcon(m_operation);
        return S_OK;
    }

    STDMETHOD(Init)() override {
        return ReadSoundFormat(this, 0, &m_first) ? S_OK : ZtrGetErrorCode();
    }

    STDMETHOD(Check)() override {
        if (!ReadSoundFormat(this, 1, &m_second)) {
            return ZtrGetErrorCode();
        }
        if (m_first.dwNumChannels != m_second.dwNumChannels) {
            PrintSevereError("The two sources must have the same number of channels!\n");
            return E_FAIL;
        }
        return SameRateAndSize(*this, m_first, m_second) ? S_OK : E_FAIL;
    }

    STDMETHOD(Execute)(DWORD /*dwFlags*/, DWORD /*dwParams*/) override {
        CZtrInputLock firstLock(this);
        CZtrInputLock secondLock(this);
        CZtrOutputLock resultLock(this);
        firstLock.Lock(0);
        auto* second = secondLock.Lock<IDTSoundBuffer>(1);
        auto* result = resultLock.Lock<IDTSoundBuffer>(0);
        if (second == nullptr || result == nullptr) {
            return ZtrGetErrorCode();
        }
        int operation;
        {
            ztr::sdk::CParamLockGuard guard(ParamLock());
            operation = m_operation;
        }
        for (DWORD c = 0; c < m_first.dwNumChannels; ++c) {
            const float* b = Samples(second, c);
            float* out = Samples(result, c);
            if (b != nullptr && out != nullptr) {
                ApplyBinary(operation, b, out, m_first.dwMaxNumSamples);
            }
        }
        return S_OK;
    }

private:
    int m_operation = kBinaryAdd;
    ZTR_SOUNDBUFFER_INIT_DATA m_first{};
    ZTR_SOUNDBUFFER_INIT_DATA m_second{};
};

class CSoundUnaryOp : public CZtrDeclaredBlock<CSoundUnaryOp> {
public:
    static constexpr auto Declare() {
        return ZtrDeclare<CSoundUnaryOp>(
            SoundMeta(
                {.clsid = &CLSID_SoundUnaryOp,
                 .name = "UnaryOp",
                 .company = "Kelvora",
                 .version = "2.2",
                 .libraries = "Sound.Operations",
                 .icons =
                     ZtrIcons<22006, 22018, 22019, 22020, 28030, 28031, 28032, 28034, 28033, 28035,
                              28036, 28039, 28043, 28044, 28045, 28046, 28047, 28048, 28069>,
                 .description = kUnaryDescription}),
            ZtrInputs<1>{{SoundInput("Buffer")}}, ZtrOutputs<1>{{SoundInPlaceOutput("Buffer")}},
            ZtrParams<CSoundUnaryOp, 2>{
                {ZtrParamDecl<CSoundUnaryOp>(
                     kOperation, "Operation type", ZTRP_COMBO_PARAM,
                     ZtrAccessors<&CSoundUnaryOp::Operation, &CSoundUnaryOp::SetOperation>{},
                     ZTRP_DESIGNTIME_FLAG | ZTRP_RUNTIME_FLAG)
                     .Options(ZtrLabels<"No Operation", "Add", "Mul", "Range", "Rate limiter",
                                        "Sub", "Inv Sub", "Range Inf.", "Range Sup.", "Abs", "Div",
                                        "Inv Div", ">  Greater", ">= Greater Eq.", "<  Less",
                                        "<= Less Eq.", "== Equal", "!= Not Equal", "Reverse">),
                 ZtrParamDecl<CSoundUnaryOp>(
                     kValue, "Value", ZTRP_DOUBLE_PARAM, &CSoundUnaryOp::m_value,
                     ZTRP_EXPORTED_FLAG | ZTRP_DESIGNTIME_FLAG | ZTRP_RUNTIME_FLAG)}});
    }

    explicit CSoundUnaryOp(const CLSID* pCLSID) : CZtrDeclaredBlock(pCLSID) {
        SetIcon(m_operation);
    }

    int Operation() const { return m_operation; }
    HRESULT SetOperation(int value) {
        return StoreOperation(*this, ParamLock(), value, kNumUnaryOperations, m_operation);
    }

    HRESULT OnParamChanged(int ID) {
        ztr::sdk::CParamLockGuard guard(ParamLock());
        if (ID == kOperation) {
            SetIcon(m_operation);
            std::fill(m_memory.begin(), m_memory.end(), 0.0f);
        } else {
            // The block computes with a single-precision Value, and shows the one it uses.
            m_value = static_cast<float>(m_value);
            UpdateSlopeLimit();
        }
        return S_OK;
    }

    STDMETHOD(Init)() override {
        ZTR_SOUNDBUFFER_INIT_DATA format;
        if (!ReadSoundFormat(this, 0, &format)) {
            return ZtrGetErrorCode();
        }
        ztr::sdk::CParamLockGuard guard(ParamLock());
        m_format = format;
        m_memory.assign(m_format.dwNumChannels, 0.0f);
        UpdateSlopeLimit();
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD /*dwFlags*/, DWORD /*dwParams*/) override {
        CZtrPinLocks<IDTSoundBuffer, IDTSoundBuffer> pins(this);
        if (!pins.Held()) {
            return ZtrGetErrorCode();
        }
        IDTSoundBuffer* output = pins.Out();
        DWORD channels = 0;
        pins.Input()->GetNumChannels(&channels);
        ztr::sdk::CParamLockGuard guard(ParamLock());
        const auto value = static_cast<float>(m_value);
        for (DWORD c = 0; c < channels; ++c) {
            float* out = Samples(output, c);
            if (out == nullptr) {
                continue;
            }
            if (m_operation == kUnaryRateLimiter) {
                if (c < m_memory.size()) {
                    ApplySlopeLimit(m_slopeLimit, m_memory[c], out, m_format.dwMaxNumSamples);
                }
            } else {
                ApplyUnary(m_operation, value, out, m_format.dwMaxNumSamples);
            }
        }
        return S_OK;
    }

    STDMETHOD(Done)() override {
        ztr::sdk::CParamLockGuard guard(ParamLock());
        m_memory.clear();
        m_memory.shrink_to_fit();
        return S_OK;
    }

private:
    // |Value| per second, as a step per sample: from Init on, while the format is known.
    void UpdateSlopeLimit() {
        if (m_format.dwSamplingFrequency != 0) {
            m_slopeLimit =
                static_cast<float>(std::fabs(static_cast<double>(static_cast<float>(m_value))) /
                                   m_format.dwSamplingFrequency);
        }
    }

    int m_operation = kUnaryAdd;
    double m_value = 0.0;
    float m_slopeLimit = 0.0f;
    std::vector<float> m_memory;  // the last output of each channel, for the rate limiter
    ZTR_SOUNDBUFFER_INIT_DATA m_format{};
};

}  // namespace

ZTR_DECLARED_COMPONENT(SoundBinaryOp, CSoundBinaryOp);
ZTR_DECLARED_COMPONENT(SoundUnaryOp, CSoundUnaryOp);
