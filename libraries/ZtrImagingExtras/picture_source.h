// The bytes the picture-file library reads of a picture file: the file itself, or a part of it
// with other bytes before it (a head) and after it (a tail) that tell the same in terms the
// library takes, or end what the file leaves unended.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ztr {
class CSystemFile;
}

namespace ztr::extras {

class PictureSource {
public:
    explicit PictureSource(ztr::CSystemFile& file) : m_file(file) {}

    // From now on `head` comes first, then the file's bytes from `restAt` on; the position is 0.
    void ReplaceHead(std::vector<std::uint8_t> head, long long restAt);
    // From now on the file's bytes end at `restEnd` and `tail` follows them; the position is 0.
    void ReplaceEnd(long long restEnd, std::vector<std::uint8_t> tail);

    // As the file's own: up to `size` bytes, fewer only at the end.
    bool Read(void* buffer, std::size_t size, std::size_t* read);
    bool Write(const void* data, std::size_t size);
    // The new position, or -1.
    long long Seek(long long offset, int origin);
    long long Position();
    ztr::CSystemFile& File() { return m_file; }

private:
    bool IsFileAlone() const { return !m_replaced; }
    long long RestBytes();
    // Copies what `bytes` (which start at position `from`) hold at the position.
    std::size_t CopyFrom(const std::vector<std::uint8_t>& bytes, long long from, std::uint8_t* out,
                         std::size_t size);

    ztr::CSystemFile& m_file;
    bool m_replaced = false;
    std::vector<std::uint8_t> m_head;
    long long m_restAt = 0;
    long long m_restEnd = -1;  // the file's end
    std::vector<std::uint8_t> m_tail;
    long long m_position = 0;  // once replaced
};

}  // namespace ztr::extras
