#include "picture_gif_end.h"

#include "platform/system_file.h"

namespace ztr::extras {

namespace {

constexpr std::uint8_t kExtension = 0x21;
constexpr std::uint8_t kPicture = 0x2C;
constexpr std::uint8_t kTrailer = 0x3B;
constexpr std::uint8_t kColourTableFlag = 0x80;
constexpr long long kScreenEnd = 13;  // signature, version and logical screen
constexpr long long kDescriptorBytes = 9;

long long ColourTableBytes(std::uint8_t flags) {
    return (flags & kColourTableFlag) != 0 ? 3LL << ((flags & 7) + 1) : 0;
}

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
    if (walk.Size() < kScreenEnd || !walk.Byte(10, &flags))
        return false;
    long long at = kScreenEnd + ColourTableBytes(flags);
    bool picture = false;
    for (;;) {
        std::uint8_t introducer = 0;
        if (!walk.Byte(at, &introducer)) {
            tail->assign({kTrailer});
            return picture && at == walk.Size();
        }
        if (introducer == kExtension) {
            at += 2;  // introducer and label
        } else if (introducer == kPicture) {
            std::uint8_t pictureFlags = 0;
            if (!walk.Byte(at + kDescriptorBytes, &pictureFlags))
                return false;
            // Descriptor, colour table and the code size of the data.
            at += 1 + kDescriptorBytes + ColourTableBytes(pictureFlags) + 1;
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
                tail->assign({0, kTrailer});
                return picture;
            case Run::CutShort:
                return false;
        }
    }
}

}  // namespace ztr::extras
