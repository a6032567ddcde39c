#include "delay_queue.h"

void CDelayQueue::Push(IZontaraDatatype* pValue, DWORD dwDue) {
    auto it = m_entries.end();
    while (it != m_entries.begin() && Since(std::prev(it)->dwDue, dwDue) > 0)
        --it;
    m_entries.insert(it, Entry{pValue, dwDue});
}

IZontaraDatatype* CDelayQueue::PopDue(DWORD dwNow) {
    if (m_entries.empty() || Since(m_entries.front().dwDue, dwNow) > 0)
        return nullptr;
    IZontaraDatatype* pValue = m_entries.front().pValue;
    m_entries.pop_front();
    return pValue;
}

DWORD CDelayQueue::UntilFirstDue(DWORD dwNow) const {
    const int32_t iDue = Since(m_entries.front().dwDue, dwNow);
    return iDue > 0 ? static_cast<DWORD>(iDue) : 0;
}
