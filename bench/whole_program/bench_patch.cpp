// ztr-bench-movie-patch MOVIE PATCH.ztr
//
// Writes the patch of the whole-program movie bench: a MultimediaFileRead playing MOVIE in a loop
// at the file's own rate, a Threshold at 127 and a Display showing the result; a PeriodicBang
// presses the reader's Play once a second (a reader waits stopped until it is told to play, and
// playing again changes nothing), assembled through
// the patch model from the catalog of the registry this program reads (ZONTARA_REGISTRY or the
// build tree's). Exit status: 0 written, 1 bad arguments, 2 the engine could not start, 3 the
// patch could not be assembled or saved.
#include <cstdio>
#include <string>

#include "catalog_session.h"
#include "example_builder.h"
#include "generic_clsids.h"
#include "imaging_extras_ids.h"
#include "imaging_ids.h"
#include "zontara/app/editor/patch_file.h"
#include "zontara/app/editor/patch_view.h"

namespace {

constexpr int kMovieFile = 0;   // MultimediaFileRead
constexpr int kMoviePlay = 7;   //   "Play"
constexpr int kThreshold = 0;   // Threshold
constexpr int kBangPeriod = 0;  // PeriodicBang, in milliseconds

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: ztr-bench-movie-patch MOVIE PATCH.ztr\n", stderr);
        return 1;
    }
    ztr::tools::CCatalogSession session;
    if (!session.Start("ztr-bench-movie-patch")) {
        return 2;
    }
    std::string error;
    {
        CPatchView view;
        ztr::examples::ExampleBuilder b(session.GetManager(), view);
        CBlockView* pMovie = b.Block(CLSID_ImagingExtrasMultimediaFileRead, "movie", POINT{60, 100},
                                     {{kMovieFile, CParamValue(std::string(argv[1]))}});
        CBlockView* pPlay = b.Block(CLSID_GenericPeriodicBang, "play", POINT{60, 200},
                                    {{kBangPeriod, CParamValue(1000)}});
        b.LinkToParam(pPlay, 0, pMovie, kMoviePlay);
        CBlockView* pThreshold = b.Block(CLSID_Threshold, "threshold", POINT{220, 100},
                                         {{kThreshold, CParamValue(127)}});
        CBlockView* pShown = b.Block(CLSID_ImagingExtrasDisplay, "shown", POINT{380, 100});
        b.Link(pMovie, 0, pThreshold, 0);
        b.Link(pThreshold, 0, pShown, 0);
        if (b.Failed()) {
            error = b.GetError();
        } else if (!ztr::SavePatchFile(argv[2], view, &error) && error.empty()) {
            error = std::string("cannot save ") + argv[2];
        }
    }
    if (!error.empty()) {
        std::fprintf(stderr, "ztr-bench-movie-patch: %s\n%s", error.c_str(),
                     session.GetLog().c_str());
        return 3;
    }
    return 0;
}
