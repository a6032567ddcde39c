#include "datatype_list.h"

#include "guid_text.h"
#include "platform/catreg.h"
#include "platform/com.h"
#include "platform/registry.h"
#include "wizard_data.h"
#include "zontara/contract_ids.h"

namespace ztr::newlib {

namespace {

// The values of CLSID\{clsid}\Interface: each value's name is an IID, its data the interface name.
std::vector<std::pair<std::string, std::string>> InterfacesOf(const std::string& clsid) {
    std::vector<std::pair<std::string, std::string>> interfaces;
    HKEY key = nullptr;
    const std::string path = "CLSID\\" + clsid + "\\Interface";
    if (RegOpenKeyEx(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return interfaces;
    }
    for (DWORD index = 0;; ++index) {
        char name[256] = {};
        BYTE data[256] = {};
        DWORD nameSize = sizeof name;
        DWORD dataSize = sizeof data - 1;
        DWORD type = 0;
        if (RegEnumValue(key, index, name, &nameSize, nullptr, &type, data, &dataSize) !=
            ERROR_SUCCESS) {
            break;
        }
        if (name[0] != '\0') {  // the key's default value names no interface
            interfaces.emplace_back(name, reinterpret_cast<const char*>(data));
        }
    }
    RegCloseKey(key);
    return interfaces;
}

// The third dot-separated part of a ProgID; the whole text when it has fewer parts.
std::string NamePart(const std::string& progId) {
    const std::size_t first = progId.find('.');
    const std::size_t second =
        first == std::string::npos ? std::string::npos : progId.find('.', first + 1);
    if (second == std::string::npos) {
        return progId;
    }
    const std::size_t third = progId.find('.', second + 1);
    return progId.substr(second + 1,
                         third == std::string::npos ? std::string::npos : third - second - 1);
}

}  // namespace

std::vector<CDatatypeChoice> ListDatatypes() {
    std::vector<CDatatypeChoice> choices;
    ICatInformation* categories = nullptr;
    if (FAILED(CoCreateInstance(CLSID_StdComponentCategoriesMgr, nullptr, CLSCTX_INPROC_SERVER,
                                IID_ICatInformation, reinterpret_cast<void**>(&categories))) ||
        categories == nullptr) {
        return choices;
    }
    choices.push_back({"CLSID_NULL", kNullClassId, {{kGeneralDatatypeIid, "IZontaraDatatype"}}});
    IEnumCLSID* classes = nullptr;
    const CATID category = CATID_ZontaraDatatypes;
    if (SUCCEEDED(categories->EnumClassesOfCategories(1, &category, static_cast<ULONG>(-1), nullptr,
                                                      &classes)) &&
        classes != nullptr) {
        CLSID clsid{};
        ULONG fetched = 0;
        while (classes->Next(1, &clsid, &fetched) == S_OK && fetched == 1) {
            LPSTR progId = nullptr;
            if (FAILED(ProgIDFromCLSID(clsid, &progId)) || progId == nullptr) {
                continue;
            }
            const std::string text = RegistryText(clsid);
            choices.push_back({NamePart(progId), text, InterfacesOf(text)});
            CoTaskMemFree(progId);
        }
        classes->Release();
    }
    categories->Release();
    return choices;
}

std::pair<std::string, std::string> PinInterface(const CDatatypeChoice& choice) {
    for (const auto& entry : choice.interfaces) {
        if (entry.second != "IZontaraDatatype") {
            return entry;
        }
    }
    if (!choice.interfaces.empty()) {
        return choice.interfaces.front();
    }
    return {kGeneralDatatypeIid, "IZontaraDatatype"};
}

}  // namespace ztr::newlib
