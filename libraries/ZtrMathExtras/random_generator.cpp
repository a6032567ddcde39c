// RandomGenerator: one random scalar per pass, drawn from one of ten distributions.
// "RandomGenerator" wakes itself every "Period"; "RandomGeneratorSync" draws each time anything
// arrives on "Sync in". The block keeps four parameter values for every distribution, so going
// back to a distribution brings back its own settings; the 40 values are the block's private data.
// The numbers come from the C runtime's rand(), reseeded from the clock at every start.
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <ctime>
#include <utility>

#include "math_block.h"
#include "math_clsids.h"
#include "random_sources.h"
#include "scalar_source.h"

namespace {

using ztr::math::kRealOutput;

enum { kDistributionID, kTypeID, kFirstValueID, kPeriodID = kFirstValueID + 4 };
enum Distribution {
    kBeta,
    kBilateralExponential,
    kCauchy,
    kExponential,
    kGaussian,
    kLinear,
    kPoisson,
    kTriangular,
    kUniform,
    kWeibull,
    kNumDistributions
};

constexpr int kValuesPerRow = 4;
constexpr DWORD kPrivateDataSize = kNumDistributions * kValuesPerRow * sizeof(double);
// The literal the block has always used for pi.
constexpr double kPi = 3.1415926535;

// A distribution's combo label, icon, parameter labels (nullptr: unused) and defaults.
struct DistributionFace {
    const char* name;
    DWORD icon;
    const char* labels[kValuesPerRow];
    double defaults[kValuesPerRow];
};

constexpr DistributionFace kDistributions[kNumDistributions] = {
    {"Beta", 22024, {"Min", "Max", "a", "b"}, {0.0, 1.0, 0.4, 0.6}},
    {"Bilateral Exponential", 22025, {"Lambda"}, {1.0}},
    {"Cauchy", 22026, {"Alpha"}, {1.0}},
    {"Exponential", 22028, {"Lambda"}, {1.0}},
    {"Gaussian", 22029, {"Mean", "Standard Deviation", "Precision"}, {0.0, 1.0, 12.0}},
    {"Linear", 22030, {"Min", "Max"}, {0.0, 1.0}},
    {"Poisson", 22031, {"Lambda"}, {2.0}},
    {"Triangular", 22032, {"Min", "Max"}, {0.0, 1.0}},
    {"Uniform", 22033, {"Min", "Max"}, {0.0, 1.0}},
    {"Weibull", 22034, {"s", "t"}, {2.0, 0.5}},
};

using Row = double[kValuesPerRow];

constexpr const char* kRangeMessage =
    "CRandomGenerator::Execute -- In the specified range the minimum is larger than the "
    "maximum.\n";
constexpr const char* kLambdaMessage =
    "CRandomGenerator::Execute -- The parameter Lambda must be greater than 0.\n";

// The warning for parameters the distribution cannot draw with, nullptr when they are valid.
const char* CheckParameters(int distribution, const Row& p) {
    switch (distribution) {
        case kBeta:
            if (p[1] < p[0]) {
                return kRangeMessage;
            }
            if (p[2] <= 0.0) {
                return "CRandomGenerator::Execute -- The parameter a must be greater than 0.\n";
            }
            if (p[3] <= 0.0) {
                return "CRandomGenerator::Execute -- The parameter b must be greater than 0.\n";
            }
            return nullptr;
        case kBilateralExponential:
        case kExponential:
        case kPoisson:
            return p[0] <= 0.0 ? kLambdaMessage : nullptr;
        case kCauchy:
            return p[0] <= 0.0 ? "CRandomGenerator::Execute -- The parameter Alpha must be greater "
                                 "than 0.\n"
                               : nullptr;
        case kGaussian:
            if (p[1] <= 0.0) {
                return "CRandomGenerator::Execute -- The standard deviation must be greater than "
                       "0.\n";
            }
            if (p[2] <= 0.0) {
                return "CRandomGenerator::Execute -- The precision must be greater than 0.\n";
            }
            return nullptr;
        case kLinear:
        case kTriangular:
        case kUniform:
            return p[1] < p[0] ? kRangeMessage : nullptr;
        case kWeibull:
            return p[1] <= 0.0
                       ? "CRandomGenerator::Execute -- The parameter t must be greater than 0.\n"
                       : nullptr;
        default:
            return nullptr;
    }
}

// The draws of the distributions from the C runtime's integers 0..32767.
class CDraws {
public:
    explicit CDraws(ztr::math::CCrtRandom& random) : m_random(random) {}

    int Integer() { return m_random.Next(); }
    // In [0, 1], both ends included.
    double Uniform() { return m_random.Next() / static_cast<double>(ztr::math::CCrtRandom::kMax); }
    double UniformExcept(double excluded) {
        double u = Uniform();
        while (u == excluded) {
            u = Uniform();
        }
        return u;
    }

    double Draw(int distribution, const Row& p) {
        switch (distribution) {
            case kBeta:
                return Beta(p);
            case kBilateralExponential: {
                double v = 2.0 * Uniform();
                while (v == 0.0 || v == 2.0) {
                    v = 2.0 * Uniform();
                }
                return v <= 1.0 ? std::log(v) / p[0] : -std::log(2.0 - v) / p[0];
            }
            case kCauchy:
                return p[0] * std::tan(kPi * UniformExcept(0.5));
            case kExponential:
                return -std::log(UniformExcept(0.0)) / p[0];
            case kGaussian:
                return Gaussian(p);
            case kLinear: {
                const int r1 = Integer();
                const int r2 = Integer();
                return p[0] + (p[1] - p[0]) * std::min(r1, r2) / ztr::math::CCrtRandom::kMax;
            }
            case kPoisson:
                return Poisson(p[0]);
            case kTriangular: {
                const int r1 = Integer();
                const int r2 = Integer();
                return p[0] + (p[1] - p[0]) * (0.5 * r1 + 0.5 * r2) / ztr::math::CCrtRandom::kMax;
            }
            case kUniform:
                return p[0] + (p[1] - p[0]) * Uniform();
            case kWeibull: {
                double u = Uniform();
                while (u == 0.0 || u == 1.0) {
                    u = Uniform();
                }
                return p[0] * std::pow(std::log(1.0 / (1.0 - u)), 1.0 / p[1]);
            }
            default:
                return 0.0;
        }
    }

private:
    double Beta(const Row& p) {
        double y1 = 0.0;
        double y2 = 0.0;
        do {
            y1 = std::pow(UniformExcept(0.0), 1.0 / p[2]);
            y2 = std::pow(UniformExcept(0.0), 1.0 / p[3]);
        } while (y1 + y2 > 1.0);
        return p[0] + (p[1] - p[0]) * y1 / (y1 + y2);
    }

    // The sum of n uniforms, centred and scaled to the standard deviation. A precision beyond the
    // int range counts as the largest int.
    double Gaussian(const Row& p) {
        const int n = p[2] >= 2147483647.0 ? 2147483647 : static_cast<int>(p[2]);
        double sum = 0.0;
        for (int k = 0; k < n; ++k) {
            sum += Uniform();
        }
        return p[0] + (sum - n / 2.0) * p[1] / std::sqrt(n / 12.0);
    }

    double Poisson(double lambda) {
        const double limit = std::exp(-lambda);
        double product = Uniform();
        int k = 0;
        while (product > limit) {
            ++k;
            product *= Uniform();
        }
        return k;
    }

    ztr::math::CCrtRandom& m_random;
};

// The combo's labels and the block's faces, one a distribution, in static storage for the
// declaration.
template <std::size_t... D>
constexpr std::array<const char*, kNumDistributions> DistributionNames(std::index_sequence<D...>) {
    return {kDistributions[D].name...};
}
template <std::size_t... D>
constexpr std::array<DWORD, kNumDistributions> DistributionIcons(std::index_sequence<D...>) {
    return {kDistributions[D].icon...};
}
constexpr auto kDistributionNames =
    DistributionNames(std::make_index_sequence<kNumDistributions>{});
constexpr auto kDistributionIcons =
    DistributionIcons(std::make_index_sequence<kNumDistributions>{});

class CRandomGenerator : public CZtrDeclaredBlock<CRandomGenerator> {
public:
    static constexpr auto Declare() {
        return ZtrDeclareVariants(
            ZtrDeclare<CRandomGenerator>(
                Meta({.clsid = &CLSID_MathRandomGenerator,
                      .name = "RandomGenerator",
                      .execution = ZtrExecution::ActivePolling}),
                ZtrInputs<0>{}, ZtrOutputs<1>{{ScalarOutput("Out")}},
                ZtrParamList<CRandomGenerator>(Params(),
                                               ztr::math::PeriodParam<CRandomGenerator>(
                                                   kPeriodID, &CRandomGenerator::m_period))),
            ZtrDeclare<CRandomGenerator>(
                Meta({.clsid = &CLSID_MathRandomGeneratorSync, .name = "RandomGeneratorSync"}),
                ZtrInputs<1>{{AnyInput("Sync in")}}, ZtrOutputs<1>{{ScalarOutput("Out")}},
                Params()));
    }

    explicit CRandomGenerator(const CLSID* pCLSID) : CZtrDeclaredBlock(pCLSID) {
        for (int d = 0; d < kNumDistributions; ++d) {
            std::copy(std::begin(kDistributions[d].defaults), std::end(kDistributions[d].defaults),
                      m_table[d]);
        }
        SetMaxNumInstances(0);
        SetIcon(kUniform);
    }

    HRESULT OnParamChanged(int ID) {
        if (ID == kPeriodID) {
            ztr::math::FollowPeriod(this, m_period);
        }
        return S_OK;
    }

    STDMETHOD(GetPrivateDataSize)(DWORD* pdwSize) override {
        if (pdwSize == nullptr) {
            return E_FAIL;
        }
        *pdwSize = kPrivateDataSize;
        return S_OK;
    }

    // The table row after row, each value a little-endian IEEE 754 double.
    STDMETHOD(SavePrivateData)(void* pData) override {
        if (pData == nullptr) {
            return E_FAIL;
        }
        std::memcpy(pData, m_table, kPrivateDataSize);
        return S_OK;
    }

    // Neither relabels nor notifies: the saved distribution that follows does.
    STDMETHOD(LoadPrivateData)(DWORD dwSize, void* pData) override {
        if (dwSize != kPrivateDataSize) {
            ztr::math::ReportError(
                this,
                "CRandomGenerator::LoadPrivateData -- The private data size is not correct.\n");
            return E_FAIL;
        }
        if (pData == nullptr) {
            ztr::math::ReportError(this,
                                   "CRandomGenerator::LoadPrivateData -- An error occurred while "
                                   "loading private data.\n");
            return E_FAIL;
        }
        std::memcpy(m_table, pData, kPrivateDataSize);
        return S_OK;
    }

    STDMETHOD(Init)() override {
        ztr::math::InitScalarSource(this, m_outputType == kRealOutput, Variant() == 0, m_period);
        return S_OK;
    }

    // Every run draws a new sequence.
    STDMETHOD(Start)() override {
        m_random.Seed(static_cast<std::uint32_t>(std::time(nullptr)));
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        CZtrOutputLock outputLock(this);
        IDTScalar* output = outputLock.Lock<IDTScalar>(0);
        if (output == nullptr) {
            PrintError(
                "CRandomGenerator::Execute -- An error occurred while locking the output.\n");
            return E_FAIL;
        }
        const Row& p = m_table[m_distribution];
        if (const char* warning = CheckParameters(m_distribution, p)) {
            PrintWarning("%s", warning);
            output->SetValidFlag(FALSE);
            return S_OK;
        }
        const double x = CDraws(m_random).Draw(m_distribution, p);
        output->SetValidFlag(TRUE);
        if (m_outputType == kRealOutput) {
            output->SetDoubleValue(x);
        } else {
            output->SetIntValue(ztr::math::TruncToInt(x));
        }
        return S_OK;
    }

private:
    static constexpr ZtrBlockMeta Meta(ZtrBlockMeta meta) {
        meta.company = "Kelvora - Qarn - University of Velmora";
        meta.version = "1.0";
        meta.libraries = "Math.Scalar.Input;Input.Math.Scalar";
        meta.icons = ZtrList<DWORD>{kDistributionIcons.data(), kDistributionIcons.size()};
        meta.description =
            "This block generates a random number in the specified interval according to a "
            "given distribution.";
        return MathMeta(meta);
    }

    // The distribution, the output's type and the four values of the distribution in force,
    // labelled as the first (Uniform) shows them.
    static constexpr ZtrParams<CRandomGenerator, 2 + kValuesPerRow> Params() {
        ZtrParams<CRandomGenerator, 2 + kValuesPerRow> params{
            {ZtrParamDecl<CRandomGenerator>(kDistributionID, "Distribution", ZTRP_COMBO_PARAM,
                                            ZtrAccessors<&CRandomGenerator::Distribution,
                                                         &CRandomGenerator::SelectDistribution>{},
                                            kMathDesignRun)
                 .Options(
                     ZtrList<const char*>{kDistributionNames.data(), kDistributionNames.size()}),
             ztr::math::OutputTypeParam<CRandomGenerator>(kTypeID,
                                                          &CRandomGenerator::m_outputType)}};
        for (int column = 0; column < kValuesPerRow; ++column) {
            const char* label = kDistributions[kUniform].labels[column];
            params[2 + column] = ZtrParamDecl<CRandomGenerator>(
                kFirstValueID + column, label != nullptr ? label : "Unused", ZTRP_DOUBLE_PARAM,
                ZtrAccessors<&CRandomGenerator::Value, &CRandomGenerator::SetValue>{},
                label != nullptr ? kMathDesignRun : kMathDesignRun | ZTRP_DISABLED_FLAG);
        }
        return params;
    }

    int Distribution() const { return m_distribution; }
    // The values of the distribution in force.
    double Value(int ID) const { return m_table[m_distribution][ID - kFirstValueID]; }
    void SetValue(int ID, double value) { m_table[m_distribution][ID - kFirstValueID] = value; }

    // A distribution outside the combo is refused and the one in force stays.
    HRESULT SelectDistribution(int distribution) {
        if (distribution < 0 || distribution >= kNumDistributions) {
            ztr::math::ReportError(
                this, "CRandomGenerator::SetParam -- Distribution combo out of range.\n");
            return E_FAIL;
        }
        m_distribution = distribution;
        SetIcon(distribution);
        const DistributionFace& face = kDistributions[distribution];
        for (int column = 0; column < kValuesPerRow; ++column) {
            ztr::math::ShowFollowingParam(this, kFirstValueID + column, face.labels[column],
                                          nullptr);
        }
        ztr::math::NotifyFollowingParams(this);
        return S_OK;
    }

    static_assert(std::endian::native == std::endian::little,
                  "the private data is the table's little-endian doubles as they lie in memory");

    int m_distribution = kUniform;
    int m_outputType = kRealOutput;
    int m_period = 100;
    double m_table[kNumDistributions][kValuesPerRow] = {};
    ztr::math::CCrtRandom m_random;
};

}  // namespace

ZTR_DECLARED_VARIANT(MathRandomGenerator, CRandomGenerator);
ZTR_DECLARED_VARIANT(MathRandomGeneratorSync, CRandomGenerator);
