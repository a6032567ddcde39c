// The picture loader of the picture-file blocks over any bytes: each input is written to a file
// of its own and loaded as PictureRead loads one, through the file helper, the size check before
// the pixels, the mending of BMP and GIF files the library refuses and the conversion to the
// output's layout (palette pictures through their palettes, 8 bits a channel); a picture it
// accepts is copied out at the depth the block would give it.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "extras_freeimage.h"
#include "picture_file_library.h"

namespace {

// Pictures larger than this are loaded but not copied out: the copy would only repeat the
// library's work at a size the fuzzer's memory limit does not hold twice.
constexpr std::uint64_t kMostCopiedPixels = 1u << 22;

// The file every input is written to; removed when the run ends, so runs leave nothing behind.
class InputFile {
public:
    InputFile() {
        ztr::extras::StartPictureLibrary();
        char name[] = "/tmp/picture_load_fuzzer_XXXXXX";
        const int fd = mkstemp(name);
        if (fd < 0)
            std::abort();
        close(fd);
        m_path = name;
    }
    ~InputFile() { unlink(m_path.c_str()); }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const InputFile input;
    const std::string& path = input.Path();
    if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
        const bool written = std::fwrite(data, 1, size, file) == size;
        std::fclose(file);
        if (!written)
            return 0;
    } else {
        return 0;
    }
    ztr::extras::LoadedPicture picture;
    std::string why;
    if (ztr::extras::LoadPicture(path, &picture, &why) != ztr::extras::PictureLoad::Loaded)
        return 0;
    const unsigned bits = picture.BitsPerPixel();
    const unsigned width = picture.Width();
    const unsigned height = picture.Height();
    if (width == 0 || height == 0 || static_cast<std::uint64_t>(width) * height > kMostCopiedPixels)
        return 0;
    const unsigned outBits = bits == 1 ? 1 : bits <= 8 ? 8 : 24;
    const int pitch = static_cast<int>(((width * outBits + 31) / 32) * 4);
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(pitch) * height);
    picture.CopyTopDown(rows.data(), pitch, outBits);
    return 0;
}
