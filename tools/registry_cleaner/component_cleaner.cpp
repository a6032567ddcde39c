#include "component_cleaner.h"

#include "platform/catreg.h"
#include "platform/com.h"
#include "zontara/contract_ids.h"

namespace ztr::regclean {

namespace {

const CATID kCategories[] = {CATID_ZontaraDatatypes, CATID_ZontaraBlocks};

}  // namespace

bool EnumerateComponents(std::vector<CListedClass>& classes) {
    classes.clear();
    ICatInformation* information = nullptr;
    if (FAILED(CoCreateInstance(CLSID_StdComponentCategoriesMgr, nullptr, CLSCTX_INPROC_SERVER,
                                IID_ICatInformation, reinterpret_cast<void**>(&information))) ||
        information == nullptr) {
        return false;
    }
    for (const CATID& category : kCategories) {
        IEnumCLSID* found = nullptr;
        if (FAILED(information->EnumClassesOfCategories(1, &category, static_cast<ULONG>(-1),
                                                        nullptr, &found)) ||
            found == nullptr) {
            continue;
        }
        CLSID clsid{};
        ULONG fetched = 0;
        while (found->Next(1, &clsid, &fetched) == S_OK && fetched == 1) {
            LPSTR progId = nullptr;
            if (SUCCEEDED(ProgIDFromCLSID(clsid, &progId)) && progId != nullptr) {
                std::string text = progId;
                if (text.size() > 255) {
                    text.resize(255);
                }
                classes.push_back({clsid, text});
                CoTaskMemFree(progId);
            }
        }
        found->Release();
    }
    information->Release();
    return true;
}

LONG DeleteKeyTree(HKEY parent, const std::string& subKey) {
    HKEY key = nullptr;
    if (LONG r = RegOpenKeyEx(parent, subKey.c_str(), 0, KEY_ALL_ACCESS, &key)) {
        return r;
    }
    for (;;) {
        char name[257] = {};
        if (RegEnumKey(key, 0, name, sizeof name) != ERROR_SUCCESS) {
            RegCloseKey(key);
            return RegDeleteKey(parent, subKey.c_str());
        }
        if (LONG r = DeleteKeyTree(key, name)) {
            RegCloseKey(key);
            return r;
        }
    }
}

void CleanComponent(const CLSID& clsid, const std::string& progId) {
    ICatRegister* categories = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_StdComponentCategoriesMgr, nullptr, CLSCTX_INPROC_SERVER,
                                   IID_ICatRegister, reinterpret_cast<void**>(&categories))) &&
        categories != nullptr) {
        for (const CATID& category : kCategories) {
            categories->UnRegisterClassImplCategories(clsid, 1, &category);
        }
        categories->Release();
    }
    char text[40] = {};
    StringFromGUID2(clsid, text, sizeof text);
    DeleteKeyTree(HKEY_CLASSES_ROOT, std::string("CLSID\\") + text);
    // A ProgID key is never the root itself: an empty text would name HKEY_CLASSES_ROOT.
    if (!progId.empty()) {
        DeleteKeyTree(HKEY_CLASSES_ROOT, progId);
    }
}

}  // namespace ztr::regclean
