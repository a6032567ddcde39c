// The scalar Generator: a scalar following a waveform of the host's time (constant, ramp,
// sawtooth, triangle, square, sine or uniform random numbers). "Generator" wakes itself every
// "Period"; "GeneratorSyncIn" outputs one value each time anything arrives on "Sync-in". The
// variant also moves the parameter IDs: "Generator" has "Period" first, so its "Type" is 1 and
// GeneratorSyncIn's is 0.
#pragma once

#include "math_block.h"
#include "math_clsids.h"
#include "random_sources.h"
#include "scalar_source.h"

class CScalarGenerator : public CZtrDeclaredBlock<CScalarGenerator> {
public:
    enum Signal { kConstant, kRamp, kSawtooth, kTriangular, kSquare, kSine, kUniformRandom };

    static constexpr auto Declare() {
        return ZtrDeclareVariants(
            ZtrDeclare<CScalarGenerator>(
                Meta({.clsid = &CLSID_MathScalarGenerator,
                      .name = "Generator",
                      .execution = ZtrExecution::ActivePolling}),
                ZtrInputs<0>{}, ZtrOutputs<1>{{ScalarOutput("Output")}},
                ZtrParamList<CScalarGenerator>(ztr::math::PeriodParam<CScalarGenerator>(
                                                   kPeriodID, &CScalarGenerator::m_period),
                                               Params(1))),
            ZtrDeclare<CScalarGenerator>(
                Meta({.clsid = &CLSID_MathScalarGeneratorSyncIn, .name = "GeneratorSyncIn"}),
                ZtrInputs<1>{{AnyInput("Sync-in", ZTRIF_REQUIRED_EXECUTION)}},
                ZtrOutputs<1>{{ScalarOutput("Output")}}, Params(0)));
    }

    using CZtrDeclaredBlock::CZtrDeclaredBlock;

    // Every change warns again about a wrong interval.
    HRESULT OnParamChanged(int ID);
    STDMETHOD(Init)() override;
    STDMETHOD(Start)() override;
    STDMETHOD(Execute)(DWORD dwFlags, DWORD dwParams) override;

private:
    enum { kPeriodID = 0 };
    // Parameter IDs after "Period" (which only "Generator" has), counted from "Type".
    enum { kTypeOffset, kSignalOffset, kFirstWaveOffset, kResetOffset = kFirstWaveOffset + 3 };

    static constexpr ZtrBlockMeta Meta(ZtrBlockMeta meta) {
        meta.company = "QARN_KELVORA";
        meta.version = "2.2.2";
        meta.libraries = "Input.Math.Scalar;Math.Scalar.Input";
        // One face a signal, in the combo's order.
        meta.icons = ZtrIcons<28098, 28101, 28102, 28103, 28104, 28100, 28099>;
        meta.description = "Generates various type of signal.";
        return MathMeta(meta);
    }

    // The parameters from "Type" on, the first at `first`; the waveform's three as the constant
    // signal shows them.
    static constexpr ZtrParams<CScalarGenerator, 6> Params(int first) {
        constexpr auto kWave = ZtrAccessors<&CScalarGenerator::Wave, &CScalarGenerator::SetWave>{};
        return {
            {ztr::math::OutputTypeParam<CScalarGenerator>(first + kTypeOffset,
                                                          &CScalarGenerator::m_outputType),
             ZtrParamDecl<CScalarGenerator>(first + kSignalOffset, "Signal type", ZTRP_COMBO_PARAM,
                                            &CScalarGenerator::m_signal, kMathDesignRun)
                 .Options(ZtrLabels<"Constant", "Ramp", "Sawtooth", "Triangular", "Square", "Sine",
                                    "Uniform Random">),
             {first + kFirstWaveOffset, "Constant value", ZTRP_DOUBLE_PARAM, kWave,
              kMathExportedDesignRun},
             {first + kFirstWaveOffset + 1, "Unused", ZTRP_DOUBLE_PARAM, kWave,
              kMathExportedDesignRun | ZTRP_DISABLED_FLAG},
             {first + kFirstWaveOffset + 2, "Unused", ZTRP_DOUBLE_PARAM, kWave,
              kMathDesignRun | ZTRP_DISABLED_FLAG},
             {first + kResetOffset, "Reset", ZTRP_RUNTIME_FLAG}}};
    }

    int First() const { return Variant() == 0 ? 1 : 0; }
    int TypeID() const { return First() + kTypeOffset; }
    int SignalID() const { return First() + kSignalOffset; }
    int WaveID(int index) const { return First() + kFirstWaveOffset + index; }
    int ResetID() const { return First() + kResetOffset; }

    double Wave(int ID) const { return m_wave[ID - WaveID(0)]; }
    void SetWave(int ID, double value) { m_wave[ID - WaveID(0)] = value; }

    // Milliseconds since the start or the last reset, wrapping at 2^32.
    double Elapsed();
    // The time origin, the ramp's anchor and the sawtooth's state as a start leaves them.
    void Restart();
    // Labels, units and enabled states of the three waveform parameters, and the icon.
    void ShowSignal();
    HRESULT ExecuteRandom();

    int m_period = 100;
    int m_outputType = ztr::math::kRealOutput;
    int m_signal = kConstant;
    double m_wave[3] = {0.0, 0.0, 0.0};
    DWORD m_t0 = 0;
    double m_rampStart = 0.0;
    double m_rampCurrent = 0.0;
    bool m_warnOnce = true;
    ztr::math::CRotatingRandom m_random;
};
