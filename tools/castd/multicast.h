// The multicast component: named groups in which writers publish a datatype's class, its init
// data and a stream of serialised values, and readers, joined with a sink, receive every value
// when it is published. One object serves every client of the daemon; one lock guards all groups,
// so no call sees a group, reader or sink that another call is removing.
#pragma once

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/guid.h"
#include "platform/types.h"

namespace ztr::cast {

// A reader's end: receives the values of its group.
class ISink {
public:
    virtual ~ISink() = default;
    virtual void OnData(const BYTE* bytes, DWORD size) = 0;
};

class CMultiCast {
public:
    HRESULT ConnectWriter(const std::string& group);
    HRESULT SendData(const std::string& group, const BYTE* bytes, DWORD size);
    HRESULT SetGroupCLSID(const std::string& group, REFCLSID clsid);
    HRESULT SetGroupInitData(const std::string& group, const BYTE* bytes, DWORD size);
    HRESULT DisconnectWriter(const std::string& group);

    HRESULT WaitGroupInitData(DWORD readerId, const std::string& group, DWORD timeoutMs,
                              DWORD* size);
    HRESULT ConnectReader(const std::string& name, const std::string& group,
                          std::shared_ptr<ISink> sink, DWORD* readerId);
    HRESULT GetGroupCLSID(const std::string& group, CLSID* clsid);
    HRESULT DisconnectReader(const std::string& group, DWORD readerId);
    // Copies at most `size` bytes, and never more than the group holds.
    HRESULT GetGroupInitData(DWORD readerId, const std::string& group, DWORD size,
                             std::vector<BYTE>* bytes);

    HRESULT GetNumWriters(const std::string& group, int* count);
    HRESULT GetNumReaders(const std::string& group, int* count);
    int GetNumGroups();
    // The name of the group at `index` in creation order; E_FAIL outside the groups.
    HRESULT GetGroupName(int index, std::string* name);
    HRESULT IsInitDataReady(const std::string& group, bool* ready);
    HRESULT IsDataReady(const std::string& group, bool* ready);

    // Ends every wait (the daemon is stopping).
    void Shutdown();

private:
    struct Reader {
        std::string name;
        DWORD id;
        std::shared_ptr<ISink> sink;
    };
    struct Group {
        std::string name;
        CLSID clsid{};
        std::vector<BYTE> initData;
        bool initDataReady = false;
        std::vector<BYTE> value;
        bool dataReady = false;
        int writers = 0;
        std::vector<Reader> readers;
    };

    Group* Find(const std::string& group);
    Group* FindOrCreate(const std::string& group);
    void RemoveIfIdle(const std::string& group);

    std::mutex m_lock;
    std::condition_variable m_initDataReady;
    std::vector<std::unique_ptr<Group>> m_groups;  // in creation order
    DWORD m_nextReaderId = 0;
    bool m_shutdown = false;
};

}  // namespace ztr::cast
