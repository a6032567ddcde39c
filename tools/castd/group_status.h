// The groups the status window shows: those of this daemon's own component, read through its
// locked calls, or those of the daemon on another machine, asked over the daemon's protocol.
#pragma once

#include <memory>
#include <string>

#include "platform/types.h"

namespace ztr::cast {

class CMultiCast;

class IGroupStatus {
public:
    virtual ~IGroupStatus() = default;
    // E_FAIL past the last group.
    virtual HRESULT GetGroupName(int index, std::string* name) = 0;
    virtual HRESULT GetNumWriters(const std::string& group, int* count) = 0;
    virtual HRESULT GetNumReaders(const std::string& group, int* count) = 0;
    virtual HRESULT IsInitDataReady(const std::string& group, bool* ready) = 0;
    virtual HRESULT IsDataReady(const std::string& group, bool* ready) = 0;
};

std::unique_ptr<IGroupStatus> LocalGroupStatus(CMultiCast& component);
// The daemon at `machine` ("name" or "name:port"); nothing when it cannot be reached.
std::unique_ptr<IGroupStatus> RemoteGroupStatus(const std::string& machine);

}  // namespace ztr::cast
