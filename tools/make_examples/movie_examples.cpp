#include "movie_examples.h"

#include <string>

#include "example_builder.h"
#include "imaging_extras_ids.h"
#include "imaging_ids.h"

namespace ztr::examples {

namespace {

// Parameter IDs of the blocks used below.
constexpr int kMovieFile = 0;    // MultimediaFileRead
constexpr int kColourModel = 0;  // ColorModel, "BGR" is 1, "HSV" 3
constexpr int kWriterFile = 0;   // AviWriter
constexpr int kWriterRealtime = 3;

}  // namespace

void BuildMovie(ExampleBuilder& b) {
    b.Label(RECT{20, 10, 760, 60},
            "Movies: a MultimediaFileRead plays movie.avi from the patch's folder in a loop at "
            "the file's own rate (press Play, or open its dialog); one Display shows it as it "
            "is, a second one converted to HSV; converted back to BGR, an AviWriter records it, "
            "one frame per frame read, into movie_copy.avi beside the patch.");
    CBlockView* pMovie = b.Block(CLSID_ImagingExtrasMultimediaFileRead, "movie.avi", POINT{60, 160},
                                 {{kMovieFile, CParamValue(std::string("movie.avi"))}});
    CBlockView* pShown = b.Block(CLSID_ImagingExtrasDisplay, "the movie", POINT{260, 90});
    CBlockView* pHsv =
        b.Block(CLSID_ColorConvert, "to HSV", POINT{260, 230}, {{kColourModel, CParamValue(3)}});
    CBlockView* pHsvShown = b.Block(CLSID_ImagingExtrasDisplay, "in HSV", POINT{460, 170});
    CBlockView* pBgr =
        b.Block(CLSID_ColorConvert, "to BGR", POINT{460, 290}, {{kColourModel, CParamValue(1)}});
    CBlockView* pWriter = b.Block(CLSID_ImagingExtrasAviWriter, "movie_copy.avi", POINT{640, 290},
                                  {{kWriterFile, CParamValue(std::string("movie_copy.avi"))},
                                   {kWriterRealtime, CParamValue(0)}});
    b.Link(pMovie, 0, pShown, 0);
    b.Link(pMovie, 0, pHsv, 0);
    b.Link(pHsv, 0, pHsvShown, 0);
    b.Link(pHsv, 0, pBgr, 0);
    b.Link(pBgr, 0, pWriter, 0);
}

}  // namespace ztr::examples
