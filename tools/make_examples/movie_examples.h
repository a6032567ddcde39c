// The example patch of the movie readers and the AVI writer.
#pragma once

namespace ztr::examples {

class ExampleBuilder;

// movie.avi, beside the patch, played in a loop by a MultimediaFileRead, shown as it is and,
// turned into HSV by a colour conversion and shown, and back in BGR recorded by an AviWriter into
// movie_copy.avi.
void BuildMovie(ExampleBuilder& builder);

}  // namespace ztr::examples
