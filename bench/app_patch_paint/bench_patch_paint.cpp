// Painting a patch of 1,000 sample gain blocks and 2,000 data links into a 1600 x 1000 image, as
// the patch window repaints while the user drags, and the floor it is measured against: bare
// QPainter calls drawing the same rectangles (each block's box and pins) and polylines (each
// link's points) into the same image.
//
// Each gain block has one input, one output and its "Factor" parameter exported as a pin; one
// link runs into its input from the previous block (a ring) and one into its "Factor" pin from
// the block half the patch away. The blocks are laid out 40 across and 25 down so that all of
// them are in the picture.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/com.h"
#include "sample_ids.h"
#include "zontara/app/editor/block_link_view.h"
#include "zontara/app/editor/block_view.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/core/block_type.h"
#include "zontara/core/library_tree.h"
#include "zontara/core/manager.h"
#include "zontara/core/message_sink.h"

namespace {

constexpr int kBlocks = 1000;
constexpr int kColumns = 40;
constexpr int kGainFactor = 0;
constexpr int kWidth = 1600;
constexpr int kHeight = 1000;

class SilentSink : public IMessageSink {
public:
    void WriteLines(std::string_view) override {}
    void SelectBlock(DWORD_PTR) override {}
    void Flash() override {}
};

CPatchView* g_pView = nullptr;
int g_nLinks = 0;

[[noreturn]] void Fail(const std::string& text) {
    std::fprintf(stderr, "%s\n", text.c_str());
    std::exit(1);
}

void Link(CPatchView& view, CBlockView* pSource, CBlockView* pDestination, int nKind) {
    auto* pLink = new CBlockLinkView(&view);
    pLink->StartAtOutput(pSource, 0);
    if (!pLink->CanConnect(pDestination, 0, nKind)) {
        delete pLink;
        return;
    }
    pLink->ConnectTo(pDestination, 0, nKind);
    view.AddObject(pLink, TRUE);
    ++g_nLinks;
}

void BuildPatch(CManager& manager) {
    CBlockType* pType = manager.GetLibraryTree()->FindBlockType(CLSID_SampleGain);
    if (pType == nullptr)
        Fail("the sample gain block is not in the catalog");
    g_pView = new CPatchView;
    std::vector<CBlockView*> blocks;
    for (int i = 0; i < kBlocks; ++i) {
        const POINT at{20 + (i % kColumns) * 40, 20 + (i / kColumns) * 40};
        CBlockView* pBlock = g_pView->InsertBlock(pType, "", at);
        if (pBlock == nullptr)
            Fail("cannot insert block " + std::to_string(i));
        pBlock->SetExported(kGainFactor, TRUE);
        pBlock->UpdateLayout();
        blocks.push_back(pBlock);
    }
    for (int i = 0; i < kBlocks; ++i) {
        CBlockView* pDestination = blocks[static_cast<size_t>(i)];
        Link(*g_pView, blocks[static_cast<size_t>((i + kBlocks - 1) % kBlocks)], pDestination,
             CBlockLinkView::kToInput);
        Link(*g_pView, blocks[static_cast<size_t>((i + kBlocks / 2) % kBlocks)], pDestination,
             CBlockLinkView::kToParam);
    }
    g_pView->ClearSelection();
}

void SetCounters(benchmark::State& state) {
    state.counters["blocks"] = kBlocks;
    state.counters["links"] = g_nLinks;
}

void BM_PaintPatch(benchmark::State& state) {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setClipRect(0, 0, kWidth, kHeight);
        g_pView->Draw(painter);
        g_pView->DrawFeedback(painter);
    }
    SetCounters(state);
}
BENCHMARK(BM_PaintPatch)->Unit(benchmark::kMillisecond);

// The same rectangles and polylines drawn directly, with one pen and brush.
void BM_PaintFloor(benchmark::State& state) {
    std::vector<QRect> rects;
    std::vector<std::vector<QPoint>> lines;
    for (CObjectView* pObject : g_pView->GetObjects()) {
        if (auto* pLink = dynamic_cast<CLinkView*>(pObject)) {
            std::vector<QPoint> line;
            for (const POINT& pt : pLink->GetPoints())
                line.emplace_back(pt.x, pt.y);
            lines.push_back(std::move(line));
            continue;
        }
        const RECT& rc = pObject->GetBoundingRect();
        rects.emplace_back(QPoint(rc.left, rc.top), QPoint(rc.right - 1, rc.bottom - 1));
        for (const RECT& pin : pObject->GetHandles())
            rects.emplace_back(QPoint(pin.left, pin.top), QPoint(pin.right - 1, pin.bottom - 1));
    }
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setClipRect(0, 0, kWidth, kHeight);
        painter.setPen(Qt::black);
        painter.setBrush(Qt::lightGray);
        for (const QRect& rect : rects)
            painter.drawRect(rect);
        painter.setBrush(Qt::NoBrush);
        for (const std::vector<QPoint>& line : lines)
            painter.drawPolyline(line.data(), static_cast<int>(line.size()));
    }
    SetCounters(state);
}
BENCHMARK(BM_PaintFloor)->Unit(benchmark::kMillisecond);

std::string Quoted(const std::string& text) {
    return "'" + text + "'";
}

}  // namespace

int main(int argc, char** argv) {
    char folder[] = "/tmp/ztr-patch-paint-bench-XXXXXX";
    if (!mkdtemp(folder))
        return 1;
    setenv("ZONTARA_REGISTRY", folder, 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const std::string command =
        Quoted(ZTR_REGSVR_PATH) + " -s " + Quoted(ZTR_SAMPLE_LIBRARY_PATH) + " 2>&1";
    if (std::system(command.c_str()) != 0)
        Fail("cannot register the sample library: " + command);
    int qtArgc = 1;
    char qtName[] = "bench";
    char* qtArgv[] = {qtName, nullptr};
    QApplication app(qtArgc, qtArgv);
    if (FAILED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)))
        return 1;
    SilentSink sink;
    {
        CManager manager;
        if (!manager.Initialize(&sink))
            Fail("the manager did not start");
        CPatchView::SetApplicationManager(&manager);
        BuildPatch(manager);
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        delete g_pView;
        CPatchView::SetApplicationManager(nullptr);
        manager.Uninitialize();
    }
    CoUninitialize();
    std::filesystem::remove_all(folder);
    return 0;
}
