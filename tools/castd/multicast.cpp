#include "multicast.h"

#include <algorithm>
#include <chrono>

namespace ztr::cast {

CMultiCast::Group* CMultiCast::Find(const std::string& group) {
    for (auto& g : m_groups) {
        if (g->name == group) {
            return g.get();
        }
    }
    return nullptr;
}

CMultiCast::Group* CMultiCast::FindOrCreate(const std::string& group) {
    if (Group* g = Find(group)) {
        return g;
    }
    m_groups.push_back(std::make_unique<Group>());
    m_groups.back()->name = group;
    return m_groups.back().get();
}

void CMultiCast::RemoveIfIdle(const std::string& group) {
    std::erase_if(m_groups, [&](const std::unique_ptr<Group>& g) {
        return g->name == group && g->writers <= 0 && g->readers.empty();
    });
}

HRESULT CMultiCast::ConnectWriter(const std::string& group) {
    std::lock_guard guard(m_lock);
    ++FindOrCreate(group)->writers;
    return S_OK;
}

HRESULT CMultiCast::SendData(const std::string& group, const BYTE* bytes, DWORD size) {
    std::vector<std::shared_ptr<ISink>> sinks;
    {
        std::lock_guard guard(m_lock);
        Group* g = Find(group);
        if (g == nullptr) {
            return E_FAIL;
        }
        g->value.assign(bytes, bytes + size);
        g->dataReady = true;
        for (const Reader& r : g->readers) {
            sinks.push_back(r.sink);
        }
    }
    // In joining order, outside the lock: a slow reader holds up this writer, not the others.
    for (const auto& sink : sinks) {
        sink->OnData(bytes, size);
    }
    return S_OK;
}

HRESULT CMultiCast::SetGroupCLSID(const std::string& group, REFCLSID clsid) {
    std::lock_guard guard(m_lock);
    Group* g = Find(group);
    if (g == nullptr || !IsEqualGUID(g->clsid, CLSID_NULL)) {
        return E_FAIL;
    }
    g->clsid = clsid;
    return S_OK;
}

HRESULT CMultiCast::SetGroupInitData(const std::string& group, const BYTE* bytes, DWORD size) {
    std::lock_guard guard(m_lock);
    Group* g = Find(group);
    if (g == nullptr) {
        return E_FAIL;
    }
    g->initData.assign(bytes, bytes + size);
    g->initDataReady = true;
    // Every waiting reader, not only one.
    m_initDataReady.notify_all();
    return S_OK;
}

HRESULT CMultiCast::DisconnectWriter(const std::string& group) {
    std::lock_guard guard(m_lock);
    Group* g = Find(group);
    if (g == nullptr) {
        return E_FAIL;
    }
    --g->writers;
    RemoveIfIdle(group);
    return S_OK;
}

HRESULT CMultiCast::WaitGroupInitData(DWORD readerId, const std::string& group, DWORD timeoutMs,
                                      DWORD* size) {
    std::unique_lock guard(m_lock);
    auto readerThere = [&](Group* g) {
        return g != nullptr && std::any_of(g->readers.begin(), g->readers.end(),
                                           [&](const Reader& r) { return r.id == readerId; });
    };
    if (!readerThere(Find(group))) {
        return E_FAIL;
    }
    auto ready = [&] {
        Group* g = Find(group);
        return m_shutdown || !readerThere(g) || g->initDataReady;
    };
    if (timeoutMs == 0) {
        m_initDataReady.wait(guard, ready);
    } else if (!m_initDataReady.wait_for(guard, std::chrono::milliseconds(timeoutMs), ready)) {
        return E_FAIL;
    }
    Group* g = Find(group);
    if (m_shutdown || !readerThere(g)) {
        return E_FAIL;
    }
    *size = static_cast<DWORD>(g->initData.size());
    return S_OK;
}

HRESULT CMultiCast::ConnectReader(const std::string& name, const std::string& group,
                                  std::shared_ptr<ISink> sink, DWORD* readerId) {
    if (!sink) {
        return E_FAIL;
    }
    std::lock_guard guard(m_lock);
    Group* g = FindOrCreate(group);
    *readerId = m_nextReaderId++;
    g->readers.push_back({name, *readerId, std::move(sink)});
    return S_OK;
}

HRESULT CMultiCast::GetGroupCLSID(const std::string& group, CLSID* clsid) {
    std::lock_guard guard(m_lock);
    Group* g = Find(group);
    if (g == nullptr || IsEqualGUID(g->clsid, CLSID_NULL)) {
        return E_FAIL;
    }
    *clsid = g->clsid;
    return S_OK;
}

HRESULT CMultiCast::DisconnectReader(const std::string& group, DWORD readerId) {
    std::lock_guard guard(m_lock);
    Group* g = Find(group);
    if (g == nullptr) {
        return E_FAIL;
    }
    std::erase_if(g->readers, [&](const Reader& r) { return r.id == readerId; });
    m_initDataReady.notify_all();
    RemoveIfIdle(group);
    return S_OK;
}

HRESULT CMultiCast::GetGroupInitData(DWORD readerId, const std::string& group, DWORD size,
                                     std::vector<BYTE>* bytes) {
    std::lock_guard guard(m_lock);
    Group* g = Find(group);
    if (g == nullptr || std::none_of(g->readers.begin(), g->readers.end(),
                                     [&](const Reader& r) { return r.id == readerId; })) {
        return E_FAIL;
    }
    const std::size_t n = std::min<std::size_t>(size, g->initData.size());
    bytes->assign(g->initData.begin(), g->initData.begin() + static_cast<long>(n));
    return S_OK;
}

HRESULT CMultiCast::GetNumWriters(const std::string& group, int* count) {
    std::lock_guard guard(m_lock);
    Group* g = Find(group);
    if (g == nullptr) {
        return E_FAIL;
    }
    *count = g->writers;
    return S_OK;
}

HRESULT CMultiCast::GetNumReaders(const std::string& group, int* count) {
    std::lock_guard guard(m_lock);
    Group* g = Find(group);
    if (g == nullptr) {
        return E_FAIL;
    }
    *count = static_cast<int>(g->readers.size());
    return S_OK;
}

int CMultiCast::GetNumGroups() {
    std::lock_guard guard(m_lock);
    return static_cast<int>(m_groups.size());
}

HRESULT CMultiCast::GetGroupName(int index, std::string* name) {
    std::lock_guard guard(m_lock);
    if (index < 0 || static_cast<std::size_t>(index) >= m_groups.size()) {
        return E_FAIL;
    }
    *name = m_groups[static_cast<std::size_t>(index)]->name;
    return S_OK;
}

HRESULT CMultiCast::IsInitDataReady(const std::string& group, bool* ready) {
    std::lock_guard guard(m_lock);
    Group* g = Find(group);
    if (g == nullptr) {
        return E_FAIL;
    }
    *ready = g->initDataReady;
    return S_OK;
}

HRESULT CMultiCast::IsDataReady(const std::string& group, bool* ready) {
    std::lock_guard guard(m_lock);
    Group* g = Find(group);
    if (g == nullptr) {
        return E_FAIL;
    }
    *ready = g->dataReady;
    return S_OK;
}

void CMultiCast::Shutdown() {
    std::lock_guard guard(m_lock);
    m_shutdown = true;
    m_initDataReady.notify_all();
}

}  // namespace ztr::cast
