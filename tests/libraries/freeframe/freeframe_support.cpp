#include "freeframe_support.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <mutex>

#include "folder_setting.h"
#include "freeframe_names.h"
#include "platform/gui/message_box.h"
#include "platform/registry.h"

namespace fftest {

namespace {

std::mutex g_lock;
std::vector<std::string> g_notices;

void Record(LPCSTR /*caption*/, LPCSTR text, UINT /*type*/) {
    std::lock_guard guard(g_lock);
    g_notices.emplace_back(text);
}

[[maybe_unused]] const bool kHooked = (ztr::SetMessageLogHook(&Record), true);

}  // namespace

void* ExportAddress(const char* name) {
    return dlsym(gentest::LibraryHandle(), name);
}

void RegisterTestFolder() {
    // The setting every time (a registrar test may have removed it), the scan once.
    ASSERT_TRUE(ztr::freeframe_registrar::RegisterFreeFrameFolder(ZTR_FREEFRAME_TEST_FOLDER "/"));
    static std::once_flag once;
    std::call_once(once, [] { ASSERT_EQ(Export<HRESULT (*)()>("DllRegisterServer")(), S_OK); });
}

std::string ClassesText(const std::string& key, const char* value) {
    HKEY handle = nullptr;
    if (RegOpenKeyEx(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) {
        return "<missing>";
    }
    char text[1100] = {};
    DWORD size = sizeof text - 1;
    const LONG result =
        RegQueryValueEx(handle, value, nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size);
    RegCloseKey(handle);
    return result == ERROR_SUCCESS ? std::string(text) : "<missing>";
}

bool ClassKeyExists(REFCLSID clsid) {
    return ClassesText("CLSID\\" + ztr::GuidToString(clsid)) != "<missing>";
}

std::vector<std::string> TakeNotices() {
    std::lock_guard guard(g_lock);
    std::vector<std::string> taken;
    taken.swap(g_notices);
    return taken;
}

CLSID TopClsid(const std::string& name) {
    return ztr::freeframe::ComponentClsid(ztr::freeframe::kRootCategory, name);
}

CLSID SubFolderClsid(const std::string& subFolder, const std::string& name) {
    return ztr::freeframe::ComponentClsid(
        ztr::freeframe::SubFolderCategory(ztr::freeframe::kRootCategory, subFolder), name);
}

gentest::Bytes ImageInit(const Format& format) {
    const ZTR_IMAGE_INIT_DATA data{format.width,
                                   format.height,
                                   format.depth,
                                   format.channels,
                                   format.model,
                                   format.channels == 4 ? 1 : 0,
                                   format.flipped ? 1 : 0,
                                   format.pixelOrder ? 1 : 0,
                                   0};
    gentest::Bytes bytes(ZTR_IMAGE_INIT_DATA_SIZE);
    ZtrImageInitDataToBytes(data, bytes.data());
    return bytes;
}

IplImage* IplOf(IZontaraDatatype* object) {
    IDTImage* image = nullptr;
    if (object == nullptr ||
        object->QueryInterface(IID_IDTImage, reinterpret_cast<void**>(&image)) != S_OK) {
        return nullptr;
    }
    void* ipl = nullptr;
    image->GetIplImage(&ipl);
    image->Release();
    return static_cast<IplImage*>(ipl);
}

unsigned char& At(IplImage* image, int x, int y, int c) {
    return reinterpret_cast<unsigned char*>(
        image->imageData)[y * image->widthStep + x * image->nChannels + c];
}

unsigned char PatternAt(int x, int y, int c) {
    return static_cast<unsigned char>(17 * x + 61 * y + 101 * c + 3);
}

void FillPattern(IplImage* image) {
    for (int y = 0; y < image->height; ++y) {
        for (int x = 0; x < image->width; ++x) {
            for (int c = 0; c < image->nChannels; ++c) {
                At(image, x, y, c) = PatternAt(x, y, c);
            }
        }
    }
}

}  // namespace fftest
