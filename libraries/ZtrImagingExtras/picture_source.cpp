#include "picture_source.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/system_file.h"

namespace ztr::extras {

void PictureSource::ReplaceHead(std::vector<std::uint8_t> head, long long restAt) {
    m_head = std::move(head);
    m_restAt = restAt;
    m_replaced = true;
    m_position = 0;
}

void PictureSource::ReplaceEnd(long long restEnd, std::vector<std::uint8_t> tail) {
    m_restEnd = restEnd;
    m_tail = std::move(tail);
    m_replaced = true;
    m_position = 0;
}

long long PictureSource::RestBytes() {
    const long long end = m_restEnd >= 0 ? m_restEnd : m_file.GetSize();
    return std::max(0LL, end - m_restAt);
}

std::size_t PictureSource::CopyFrom(const std::vector<std::uint8_t>& bytes, long long from,
                                    std::uint8_t* out, std::size_t size) {
    const long long inside = m_position - from;
    if (inside < 0 || inside >= static_cast<long long>(bytes.size()))
        return 0;
    const std::size_t part = std::min(size, bytes.size() - static_cast<std::size_t>(inside));
    std::memcpy(out, bytes.data() + inside, part);
    m_position += static_cast<long long>(part);
    return part;
}

bool PictureSource::Read(void* buffer, std::size_t size, std::size_t* read) {
    if (IsFileAlone())
        return m_file.Read(buffer, size, read);
    auto* out = static_cast<std::uint8_t*>(buffer);
    const long long headBytes = static_cast<long long>(m_head.size());
    const long long restBytes = RestBytes();
    *read = CopyFrom(m_head, 0, out, size);
    const long long inRest = m_position - headBytes;
    if (*read < size && inRest < restBytes) {
        const std::size_t wanted =
            static_cast<std::size_t>(std::min<long long>(size - *read, restBytes - inRest));
        std::size_t got = 0;
        if (m_file.Seek(m_restAt + inRest) < 0 || !m_file.Read(out + *read, wanted, &got))
            return false;
        *read += got;
        m_position += static_cast<long long>(got);
        if (got < wanted)
            return true;  // the file ended before the part it was to give
    }
    if (*read < size)
        *read += CopyFrom(m_tail, headBytes + restBytes, out + *read, size - *read);
    return true;
}

bool PictureSource::Write(const void* data, std::size_t size) {
    return IsFileAlone() && m_file.Write(data, size);
}

long long PictureSource::Seek(long long offset, int origin) {
    if (IsFileAlone())
        return m_file.Seek(offset, origin);
    long long base = 0;
    if (origin == SEEK_CUR) {
        base = m_position;
    } else if (origin == SEEK_END) {
        base = static_cast<long long>(m_head.size()) + RestBytes() +
               static_cast<long long>(m_tail.size());
    }
    if (base + offset < 0)
        return -1;
    m_position = base + offset;
    return m_position;
}

long long PictureSource::Position() {
    return IsFileAlone() ? m_file.GetPosition() : m_position;
}

}  // namespace ztr::extras
