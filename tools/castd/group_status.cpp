#include "group_status.h"

#include "cast_client.h"
#include "multicast.h"

namespace ztr::cast {
namespace {

class CLocalGroupStatus : public IGroupStatus {
public:
    explicit CLocalGroupStatus(CMultiCast& component) : m_component(component) {}

    HRESULT GetGroupName(int index, std::string* name) override {
        return m_component.GetGroupName(index, name);
    }
    HRESULT GetNumWriters(const std::string& group, int* count) override {
        return m_component.GetNumWriters(group, count);
    }
    HRESULT GetNumReaders(const std::string& group, int* count) override {
        return m_component.GetNumReaders(group, count);
    }
    HRESULT IsInitDataReady(const std::string& group, bool* ready) override {
        return m_component.IsInitDataReady(group, ready);
    }
    HRESULT IsDataReady(const std::string& group, bool* ready) override {
        return m_component.IsDataReady(group, ready);
    }

private:
    CMultiCast& m_component;
};

// Each answer is read whole before it is used: a reply that does not parse is a failure.
class CRemoteGroupStatus : public IGroupStatus {
public:
    bool Connect(const std::string& machine) {
        std::string error;
        return m_client.Connect(machine, &error);
    }

    HRESULT GetGroupName(int index, std::string* name) override {
        const Reply reply = m_client.Call(Op::GetGroupName, Writer().I32(index));
        if (reply.hr != S_OK)
            return E_FAIL;
        Reader in(reply.results.data(), reply.results.size());
        *name = in.Text();
        return in.ok() ? S_OK : E_FAIL;
    }
    HRESULT GetNumWriters(const std::string& group, int* count) override {
        return Count(Op::GetNumWriters, group, count);
    }
    HRESULT GetNumReaders(const std::string& group, int* count) override {
        return Count(Op::GetNumReaders, group, count);
    }
    HRESULT IsInitDataReady(const std::string& group, bool* ready) override {
        return Flag(Op::IsInitDataReady, group, ready);
    }
    HRESULT IsDataReady(const std::string& group, bool* ready) override {
        return Flag(Op::IsDataReady, group, ready);
    }

private:
    HRESULT Count(Op op, const std::string& group, int* count) {
        const Reply reply = m_client.Call(op, Writer().Text(group));
        if (reply.hr != S_OK)
            return E_FAIL;
        Reader in(reply.results.data(), reply.results.size());
        *count = static_cast<int>(in.I32());
        return in.ok() ? S_OK : E_FAIL;
    }
    HRESULT Flag(Op op, const std::string& group, bool* ready) {
        const Reply reply = m_client.Call(op, Writer().Text(group));
        if (reply.hr != S_OK)
            return E_FAIL;
        Reader in(reply.results.data(), reply.results.size());
        *ready = in.U8() != 0;
        return in.ok() ? S_OK : E_FAIL;
    }

    CCastClient m_client;
};

}  // namespace

std::unique_ptr<IGroupStatus> LocalGroupStatus(CMultiCast& component) {
    return std::make_unique<CLocalGroupStatus>(component);
}

std::unique_ptr<IGroupStatus> RemoteGroupStatus(const std::string& machine) {
    auto status = std::make_unique<CRemoteGroupStatus>();
    if (!status->Connect(machine))
        return nullptr;
    return status;
}

}  // namespace ztr::cast
