#include "device_record.h"

#include <cstring>

#include "zontara/datatypes/le_codec.h"

namespace ztr::sound {

void WriteDeviceRecord(BYTE* data, const CLSID& clsid, const std::string& name) {
    ztr::le::StoreGuid(data, clsid);
    ztr::le::StoreU32(data + 16, static_cast<DWORD>(name.size()));
    std::memcpy(data + kDeviceRecordHeader, name.data(), name.size());
}

int FindDeviceByName(int current, const std::string& stored, int count,
                     const std::function<std::string(int)>& nameOf) {
    if (current >= 0 && current < count && nameOf(current).rfind(stored, 0) == 0) {
        return current;
    }
    for (int d = 0; d < count; ++d) {
        if (nameOf(d).rfind(stored, 0) == 0) {
            return d;
        }
    }
    return current;
}

void WarnDeviceMoved(CZtrBlock& block, const char* owner, int old, int found, int count,
                     const std::function<std::string(int)>& nameOf) {
    const std::string oldName = old >= 0 && old < count ? nameOf(old) : "(null)";
    block.PrintWarning(
        "%s::LoadPrivateData -- Device reallocation occurred. Old device name and index "
        "mismatched. Found another device with matching name\n",
        owner);
    block.PrintWarning("\t\t\t\t\t\t\t\t     Old device index was %d (%s)\n", old, oldName.c_str());
    block.PrintWarning("\t\t\t\t\t\t\t\t     New device index was %d (%s)\n", found,
                       nameOf(found).c_str());
}

}  // namespace ztr::sound
