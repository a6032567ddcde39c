// One pass of the Remap block through an applied drawing against the same work done directly: a
// smoothing spline built over the same samples and evaluated at the same input. Two drawings: the
// 14 pins, and a free-hand curve with a point in each of the 280 pixel columns. The block's pass
// also reads and writes its pins through the recording test host, whose bookkeeping is included.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cmath>
#include <vector>

#include "gcv_spline.h"
#include "remap_block.h"
#include "remap_dialog.h"
#include "scalar_host.h"

namespace {

// The drawing: 14 pins on a wave, or a free-hand wave over every column.
void Draw(CRemapDlg& editor, bool freeHand) {
    CRemapInnerDlg* area = editor.Area();
    if (!freeHand) {
        const auto& pins = area->Function()->Pins();
        for (std::size_t i = 0; i < pins.size(); ++i) {
            const int column = 20 * static_cast<int>(i + 1);
            pins[i]->SetPoint(column, 125 + static_cast<int>(80 * std::sin(column / 40.0)));
        }
    } else {
        editor.OnFreeDrawing();
        for (int column = 20; column < 300; ++column)
            area->FreeCurve()->AddPoint(column,
                                        125 + static_cast<int>(80 * std::sin(column / 40.0)));
    }
    editor.OnApply();
}

void BM_RemapBlockPass(benchmark::State& state) {
    mathtest::BlockUnderTest host(new CScalarRemap);
    host.scheduler.runsCallbacks = true;
    host.scheduler.SetReal(0, 37.5);
    host.Ready();
    auto* remap = static_cast<CScalarRemap*>(host.block);
    Draw(*remap->Editor(), state.range(0) != 0);
    for (auto _ : state) {
        host.Execute();
        host.scheduler.ClearPublications();
        host.scheduler.record.Clear();
    }
    state.SetLabel(state.range(0) != 0 ? "280 free-hand points" : "14 pins");
    host.block->Done();
}

void BM_SplineDirect(benchmark::State& state) {
    CRemapDlg editor;
    Draw(editor, state.range(0) != 0);
    const std::vector<ztr::mathlib::CRemapSample> samples = editor.Area()->Samples()->Samples();
    const int n = static_cast<int>(samples.size());
    for (auto _ : state) {
        CGCVSpline spline({1, 3, 1.0, n, 20.0, 1});
        for (int i = 0; i < n; ++i) {
            spline.Abscissae()[i] = samples[static_cast<std::size_t>(i)].x;
            spline.AddSample(samples[static_cast<std::size_t>(i)].y);
        }
        benchmark::DoNotOptimize(spline.Evaluate(37.5));
    }
    state.SetLabel(state.range(0) != 0 ? "280 free-hand points" : "14 pins");
}

BENCHMARK(BM_RemapBlockPass)->Arg(0)->Arg(1);
BENCHMARK(BM_SplineDirect)->Arg(0)->Arg(1);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
