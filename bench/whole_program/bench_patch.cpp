// ztr-bench-patch movie MOVIE PATCH.ztr | bangs N PATCH.ztr | chain N PATCH.ztr
//
// Writes a patch of the whole-program benches, assembled through the patch model from the catalog
// of the registry this program reads (ZONTARA_REGISTRY or the build tree's):
// - movie: a MultimediaFileRead playing MOVIE in a loop at the file's own rate, a Threshold at 127
//   and a Display showing the result; a PeriodicBang presses the reader's Play once a second (a
//   reader waits stopped until it is told to play, and playing again changes nothing);
// - bangs: N PeriodicBang blocks (once a second), each an active block with a scheduler thread of
//   its own;
// - chain: a PeriodicBang counted by a TimingInfo, then a chain of N BinaryOp blocks (Add) each
//   fed on both inputs by the one before (N may be 0: the source alone).
// Exit status: 0 written, 1 bad arguments, 2 the engine could not start, 3 the patch could not be
// assembled or saved.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "catalog_session.h"
#include "example_builder.h"
#include "generic_clsids.h"
#include "imaging_extras_ids.h"
#include "imaging_ids.h"
#include "math_ids.h"
#include "zontara/app/editor/patch_file.h"
#include "zontara/app/editor/patch_view.h"

namespace {

constexpr int kMovieFile = 0;        // MultimediaFileRead
constexpr int kMoviePlay = 7;        //   "Play"
constexpr int kThreshold = 0;        // Threshold
constexpr int kBangPeriod = 0;       // PeriodicBang, in milliseconds
constexpr int kTimingType = 0;       // TimingInfo
constexpr int kTimingCounter = 3;    //   its "Counter" choice
constexpr int kBinaryOperation = 0;  // BinaryOp "Operation"
constexpr int kAdd = 0;              //   its "Add" choice
constexpr int kRow = 20;             // blocks a row on the patch

POINT Place(int n) {
    return POINT{60 + 100 * (n % kRow), 100 + 80 * (n / kRow)};
}

void Movie(ztr::examples::ExampleBuilder& b, const std::string& movie) {
    CBlockView* pMovie = b.Block(CLSID_ImagingExtrasMultimediaFileRead, "movie", POINT{60, 100},
                                 {{kMovieFile, CParamValue(movie)}});
    CBlockView* pPlay = b.Block(CLSID_GenericPeriodicBang, "play", POINT{60, 200},
                                {{kBangPeriod, CParamValue(1000)}});
    b.LinkToParam(pPlay, 0, pMovie, kMoviePlay);
    CBlockView* pThreshold =
        b.Block(CLSID_Threshold, "threshold", POINT{220, 100}, {{kThreshold, CParamValue(127)}});
    CBlockView* pShown = b.Block(CLSID_ImagingExtrasDisplay, "shown", POINT{380, 100});
    b.Link(pMovie, 0, pThreshold, 0);
    b.Link(pThreshold, 0, pShown, 0);
}

void Bangs(ztr::examples::ExampleBuilder& b, int nBlocks) {
    for (int i = 0; i < nBlocks && !b.Failed(); ++i)
        b.Block(CLSID_GenericPeriodicBang, "bang " + std::to_string(i), Place(i),
                {{kBangPeriod, CParamValue(1000)}});
}

void Chain(ztr::examples::ExampleBuilder& b, int nBlocks) {
    CBlockView* pBang =
        b.Block(CLSID_GenericPeriodicBang, "bang", Place(0), {{kBangPeriod, CParamValue(1000)}});
    CBlockView* pLast = b.Block(CLSID_GenericTimingInfo, "count", Place(1),
                                {{kTimingType, CParamValue(kTimingCounter)}});
    b.Link(pBang, 0, pLast, 0);
    for (int i = 0; i < nBlocks && !b.Failed(); ++i) {
        CBlockView* pNext = b.Block(CLSID_BinaryOp, "add " + std::to_string(i), Place(i + 2),
                                    {{kBinaryOperation, CParamValue(kAdd)}});
        b.Link(pLast, 0, pNext, 0);
        b.Link(pLast, 0, pNext, 1);
        pLast = pNext;
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::string kind = argc == 4 ? argv[1] : "";
    char* pEnd = nullptr;
    const long nBlocks = argc == 4 ? std::strtol(argv[2], &pEnd, 10) : -1;
    const bool bCounted = kind == "bangs" || kind == "chain";
    if ((kind != "movie" && !bCounted) ||
        (bCounted && (pEnd == nullptr || *pEnd != '\0' || nBlocks < 0))) {
        std::fputs(
            "usage: ztr-bench-patch movie MOVIE PATCH.ztr | bangs N PATCH.ztr | "
            "chain N PATCH.ztr\n",
            stderr);
        return 1;
    }
    ztr::tools::CCatalogSession session;
    if (!session.Start("ztr-bench-patch")) {
        return 2;
    }
    std::string error;
    {
        CPatchView view;
        ztr::examples::ExampleBuilder b(session.GetManager(), view);
        if (kind == "movie")
            Movie(b, argv[2]);
        else if (kind == "bangs")
            Bangs(b, static_cast<int>(nBlocks));
        else
            Chain(b, static_cast<int>(nBlocks));
        if (b.Failed()) {
            error = b.GetError();
        } else if (!ztr::SavePatchFile(argv[3], view, &error) && error.empty()) {
            error = std::string("cannot save ") + argv[3];
        }
    }
    if (!error.empty()) {
        std::fprintf(stderr, "ztr-bench-patch: %s\n%s", error.c_str(), session.GetLog().c_str());
        return 3;
    }
    return 0;
}
