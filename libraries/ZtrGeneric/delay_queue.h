// The values a TimeDelay holds, in the order they fall due. With one delay the order is the
// arrival order, so a value joins at the back and leaves at the front: a pass costs the same with
// ten values waiting as with ten thousand. A changed delay can put a value before later arrivals;
// it then walks back past those that fall due after it.
//
// Due times are 32-bit millisecond stamps that wrap: they are only compared through their signed
// difference, so the values held must fall due within 2^31 ms of each other.
#pragma once

#include <cstdint>
#include <deque>

#include "platform/types.h"

struct IZontaraDatatype;

class CDelayQueue {
public:
    struct Entry {
        IZontaraDatatype* pValue;
        DWORD dwDue;
    };

    // How far time a lies after time b, across the wrap of the clock.
    static int32_t Since(DWORD a, DWORD b) { return static_cast<int32_t>(a - b); }

    bool empty() const { return m_entries.empty(); }
    std::size_t size() const { return m_entries.size(); }

    // Among values due at the same time, the one that came first leaves first.
    void Push(IZontaraDatatype* pValue, DWORD dwDue);
    // The value that falls due first, when it is due at dwNow; nullptr otherwise.
    IZontaraDatatype* PopDue(DWORD dwNow);
    // Hands each value more than iMaxLate ms past its due time at dwNow to release().
    template <class Release>
    void DropLate(DWORD dwNow, int iMaxLate, Release release) {
        while (!m_entries.empty() && Since(dwNow, m_entries.front().dwDue) > iMaxLate) {
            release(m_entries.front().pValue);
            m_entries.pop_front();
        }
    }
    // Milliseconds from dwNow until the first value falls due (0 when one is due). Not empty.
    DWORD UntilFirstDue(DWORD dwNow) const;
    template <class Release>
    void Clear(Release release) {
        for (const Entry& entry : m_entries)
            release(entry.pValue);
        m_entries.clear();
    }

private:
    std::deque<Entry> m_entries;  // in due order
};
