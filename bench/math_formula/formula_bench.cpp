// The formula blocks parse their formula once and run the parsed steps each pass: an evaluation
// of "sin(x)*y+2^x" parsed once and parsed each time, against the same expression compiled as
// C++; a formula block's pass on "x+y" against a BinaryOp pass adding the same inputs (locks,
// reads, operation, write), and that pass against a bare add.
#include <benchmark/benchmark.h>

#include <cmath>

#include "arithmetic_blocks.h"
#include "dt_scalar.h"
#include "fixed_pin_scheduler.h"
#include "formula_blocks.h"
#include "zontara/math/formula.h"

namespace {

// Pins that hand out their scalars and keep no record, so that the pass measures the block.
class BarePins : public pairedbench::FixedPinScheduler<2, 1> {
public:
    BarePins() {
        for (IDTScalar*& scalar : m_scalars) {
            IUnknown* made = nullptr;
            CDTScalar::CreateInstance(&made, &CLSID_DTScalar);
            scalar = static_cast<IDTScalar*>(made);
            scalar->AddRef();
            scalar->Init(&m_kind);
        }
        m_scalars[0]->SetIntValue(7);
        m_scalars[1]->SetIntValue(2);
        inputInitData = &m_kind;
        inputs = {m_scalars[0], m_scalars[1]};
        outputs = {m_scalars[2]};
    }
    ~BarePins() override {
        for (IDTScalar* scalar : m_scalars)
            scalar->Release();
    }
    BarePins(const BarePins&) = delete;
    BarePins& operator=(const BarePins&) = delete;

private:
    ZTR_SCALAR_INIT_DATA m_kind{0};
    IDTScalar* m_scalars[3] = {};
};

void BM_CompiledFormulaEvaluation(benchmark::State& state) {
    const ztr::math::CompiledFormula formula = ztr::math::CompiledFormula::Compile("sin(x)*y+2^x");
    ztr::math::FormulaLetters letters;
    double x = 0.5;
    for (auto _ : state) {
        letters.Set('x', x);
        letters.Set('y', 3.0);
        benchmark::DoNotOptimize(formula.Evaluate(letters));
        x += 1e-9;
    }
}
BENCHMARK(BM_CompiledFormulaEvaluation);

void BM_FormulaParsedEachTime(benchmark::State& state) {
    ztr::math::FormulaLetters letters;
    double x = 0.5;
    for (auto _ : state) {
        letters.Set('x', x);
        letters.Set('y', 3.0);
        benchmark::DoNotOptimize(ztr::math::EvaluateFormula("sin(x)*y+2^x", letters).value);
        x += 1e-9;
    }
}
BENCHMARK(BM_FormulaParsedEachTime);

void BM_SameExpressionInCpp(benchmark::State& state) {
    double x = 0.5;
    double y = 3.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(x);
        benchmark::DoNotOptimize(y);
        benchmark::DoNotOptimize(std::sin(x) * y + std::pow(2.0, x));
        x += 1e-9;
    }
}
BENCHMARK(BM_SameExpressionInCpp);

template <class Block>
void BM_Pass(benchmark::State& state, const char* formula) {
    BarePins pins;
    auto* block = new Block;
    block->AddRef();
    block->ConnectToScheduler(static_cast<IZontaraScheduler*>(&pins), 1);
    if (formula != nullptr) {
        ZTR_PARAM_VALUE text{};
        text.castType = ZTRP_STRING_CAST;
        text.value.pch = const_cast<char*>(formula);
        block->SetParam(0, &text);
    }
    block->Init();
    block->Check();
    for (auto _ : state)
        benchmark::DoNotOptimize(block->Execute(0, 0));
    block->DisconnectFromScheduler();
    block->Release();
}
void BM_FormulaBlockPassXPlusY(benchmark::State& state) {
    BM_Pass<CBinaryGenericFunction>(state, "x+y");
}
BENCHMARK(BM_FormulaBlockPassXPlusY);

void BM_BinaryOpPassAdd(benchmark::State& state) {
    BM_Pass<CBinaryOp>(state, nullptr);
}
BENCHMARK(BM_BinaryOpPassAdd);

void BM_BareAdd(benchmark::State& state) {
    int a = 7;
    int b = 2;
    for (auto _ : state) {
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(b);
        benchmark::DoNotOptimize(a + b);
    }
}
BENCHMARK(BM_BareAdd);

}  // namespace

BENCHMARK_MAIN();
