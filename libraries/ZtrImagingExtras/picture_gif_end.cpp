#include "picture_gif_end.h"

#include "picture_gif_blocks.h"
#include "platform/system_file.h"

namespace ztr::extras {

namespace {

using gif::ColourTableBytes;

enum class Run { Whole, EndsBeforeLength, CutShort };

// Reads the file's blocks by their lengths, knowing where the file ends.
class BlockWalk {
public:
    explicit BlockWalk(ztr::CSystemFile& file) : m_file(file), m_size(file.GetSize()) {}

    bool Byte(long long at, std::uint8_t* value) {
        return at < m_size && m_file.Seek(at) == at && m_file.ReadExactly(value, 1);
    }
    long long Size() const { return m_size; }

    // A run of sub-blocks from `at` on, and where it ends when it is whole.
    Run SubBlocks(long long* at) {
        for (;;) {
            std::uint8_t length = 0;
            if (!Byte(*at, &length))
                return Run::EndsBeforeLength;
            *at += 1 + length;
            if (length == 0)
                return Run::Whole;
            if (*at > m_size)
                return Run::CutShort;
        }
    }

private:
    ztr::CSystemFile& m_file;
    long long m_size;
};

}  // namespace

bool GifEndingFor(ztr::CSystemFile& file, std::vector<std::uint8_t>* tail) {
    BlockWalk walk(file);
    std::uint8_t flags = 0;
    if (walk.Size() < gif::kScreenEnd || !walk.Byte(10, &flags))
        return false;
    long long at = gif::kScreenEnd + ColourTableBytes(flags);
    bool picture = false;
    for (;;) {
        std::uint8_t introducer = 0;
        if (!walk.Byte(at, &introducer)) {
            tail->assign({gif::kTrailer});
            return picture && at == walk.Size();
        }
        if (introducer == gif::kExtension) {
            at += 2;  // introducer and label
        } else if (introducer == gif::kPicture) {
            std::uint8_t pictureFlags = 0;
            if (!walk.Byte(at + gif::kDescriptorBytes, &pictureFlags))
                return false;
            // Descriptor, colour table and the code size of the data.
            at += 1 + gif::kDescriptorBytes + ColourTableBytes(pictureFlags) + 1;
            picture = true;
        } else {
            return false;  // the trailer, or a block the library names in its refusal
        }
        if (at > walk.Size())
            return false;
        switch (walk.SubBlocks(&at)) {
            case Run::Whole:
                break;
            case Run::EndsBeforeLength:
                tail->assign({0, gif::kTrailer});
                return picture;
            case Run::CutShort:
                return false;
        }
    }
}

}  // namespace ztr::extras
