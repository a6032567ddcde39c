#include "value_ring.h"

#include <cassert>
#include <cstddef>

void CValueRing::SetCapacity(int n) {
    assert(n >= 0);
    if (n == Capacity()) {
        return;
    }
    m_values.assign(static_cast<std::size_t>(n < 0 ? 0 : n), 0.0);
    Reset();
}

void CValueRing::Add(double value) {
    if (Capacity() == 0) {
        return;
    }
    if (IsFull()) {
        m_oldest = Next(m_oldest);
    } else {
        if (m_count == 0) {
            m_oldest = m_free;
        }
        ++m_count;
    }
    m_values[static_cast<std::size_t>(m_free)] = value;
    m_free = Next(m_free);
}

void CValueRing::RemoveOldest(int n) {
    assert(n >= 1 && n <= m_count);
    if (n < 1 || n > m_count) {
        return;
    }
    m_oldest = Next(m_oldest, n);
    m_count -= n;
}

void CValueRing::Reset() {
    m_count = 0;
    m_oldest = 0;
    m_free = 0;
}

int CValueRing::GetNewest() const {
    return m_count == 0 ? kNoPosition : Prev(m_free);
}

int CValueRing::GetOldest() const {
    return m_count == 0 ? kNoPosition : m_oldest;
}

double CValueRing::GetPrevious(int& pos) const {
    assert(pos >= 0 && pos < Capacity());
    const double value = m_values[static_cast<std::size_t>(pos)];
    pos = pos == m_oldest ? kNoPosition : Prev(pos);
    return value;
}

int CValueRing::Prev(int pos, int n) const {
    const int size = Capacity();
    return size == 0 ? kNoPosition : ((pos - n) % size + size) % size;
}

int CValueRing::Next(int pos, int n) const {
    const int size = Capacity();
    return size == 0 ? kNoPosition : (pos + n) % size;
}
