#include "stream_format.h"

#include <algorithm>
#include <cstdio>

#include "zontara/datatypes/le_codec.h"

void EncodeNetStreamHeader(REFCLSID clsid, DWORD initDataSize, BYTE out[kNetStreamHeaderSize]) {
    ztr::le::StoreGuid(out, clsid);
    ztr::le::StoreU32(out + ztr::le::kGuidSize, initDataSize);
}

void EncodeNetValueSize(DWORD size, BYTE out[kNetValueSizeSize]) {
    ztr::le::StoreU32(out, size);
}

namespace {

constexpr std::size_t kFirstValueChunk = 1024 * 1024;

}  // namespace

CNetStreamReader::CNetStreamReader() = default;

BYTE* CNetStreamReader::Space() {
    switch (m_stage) {
        case Stage::Header:
        case Stage::ValueSize:
            return m_field + m_have;
        case Stage::InitData:
            return m_initData.data() + m_have;
        case Stage::Value:
            return m_value.data() + m_have;
        default:
            return nullptr;
    }
}

std::size_t CNetStreamReader::Missing() const {
    switch (m_stage) {
        case Stage::Header:
            return kNetStreamHeaderSize - m_have;
        case Stage::InitData:
            return m_initDataSize - m_have;
        case Stage::ValueSize:
            return kNetValueSizeSize - m_have;
        case Stage::Value:
            return std::min<std::size_t>(m_valueSize, m_value.size()) - m_have;
        default:
            return 0;
    }
}

bool CNetStreamReader::AtBoundary() const {
    return m_have == 0 && (m_stage == Stage::Header || m_stage == Stage::ValueSize ||
                           m_stage == Stage::HeaderReady || m_stage == Stage::ValueReady);
}

CNetStreamReader::Event CNetStreamReader::Refuse(std::string why) {
    m_stage = Stage::Refused;
    m_refusal = std::move(why);
    return Event::Refused;
}

CNetStreamReader::Event CNetStreamReader::Commit(std::size_t count) {
    if (count > Missing()) {
        return Refuse("more bytes committed than the field lacks");
    }
    m_have += count;
    switch (m_stage) {
        case Stage::Header:
            if (m_have < kNetStreamHeaderSize) {
                return Event::None;
            }
            m_class = ztr::le::LoadGuid(m_field);
            m_initDataSize = ztr::le::LoadU32(m_field + ztr::le::kGuidSize);
            m_have = 0;
            if (IsEqualGUID(m_class, CLSID_NULL)) {
                return Refuse("the stream announces no datatype class");
            }
            if (m_initDataSize > kNetMostInitDataSize) {
                char text[96];
                std::snprintf(text, sizeof text, "init data of %u bytes exceed the limit of %u",
                              m_initDataSize, kNetMostInitDataSize);
                return Refuse(text);
            }
            m_initData.assign(m_initDataSize + kNetInitDataSlack, 0);
            m_stage = Stage::InitData;
            if (m_initDataSize != 0) {
                return Event::None;
            }
            [[fallthrough]];
        case Stage::InitData:
            if (m_have < m_initDataSize) {
                return Event::None;
            }
            m_have = 0;
            m_stage = Stage::HeaderReady;
            return Event::HeaderDone;
        case Stage::ValueSize: {
            if (m_have < kNetValueSizeSize) {
                return Event::None;
            }
            m_valueSize = ztr::le::LoadU32(m_field);
            m_have = 0;
            if (m_valueSize > kNetMostValueSize) {
                char text[96];
                std::snprintf(text, sizeof text, "a value of %u bytes exceeds the limit of %u",
                              m_valueSize, kNetMostValueSize);
                return Refuse(text);
            }
            m_grew = m_valueSize > m_largest;
            m_largest = std::max(m_largest, m_valueSize);
            // The buffer grows as the bytes arrive, so that a size alone cannot make the receiver
            // hold a large buffer; a stream's values are mostly of one size, and the buffer stays.
            if (m_value.size() < std::min<std::size_t>(m_valueSize, kFirstValueChunk)) {
                m_value.resize(std::min<std::size_t>(m_valueSize, kFirstValueChunk));
            }
            m_stage = Stage::Value;
            if (m_valueSize != 0) {
                return Event::None;
            }
            [[fallthrough]];
        }
        case Stage::Value:
            if (m_have < m_valueSize) {
                if (m_have == m_value.size()) {
                    m_value.resize(std::min<std::size_t>(m_valueSize, 2 * m_value.size()));
                }
                return Event::None;
            }
            m_have = 0;
            m_stage = Stage::ValueReady;
            return Event::ValueDone;
        default:
            return count == 0 ? Event::None : Refuse("bytes committed out of turn");
    }
}

void CNetStreamReader::TakeValue() {
    m_stage = Stage::ValueSize;
    m_have = 0;
    m_grew = false;
}

void CNetStreamReader::ExpectHeader() {
    m_stage = Stage::Header;
    m_have = 0;
    m_grew = false;
    m_refusal.clear();
}
