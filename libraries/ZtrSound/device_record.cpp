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

}  // namespace ztr::sound
