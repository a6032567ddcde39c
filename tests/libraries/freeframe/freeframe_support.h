// What the FreeFrame tests share: the library's exports by name, the test plug-in folder named by
// the registrar's setting and registered, the notices the library showed, and image helpers.
#pragma once

#include <string>
#include <vector>

#include "generic_host.h"
#include "platform/guid.h"
#include "platform/ipl.h"
#include "zontara/datatypes/imaging.h"

namespace fftest {

void* ExportAddress(const char* name);

template <class Fn>
Fn Export(const char* name) {
    return reinterpret_cast<Fn>(ExportAddress(name));
}

// Names the test plug-in folder in the registrar's setting; registers the library again once.
void RegisterTestFolder();

// The string value (NULL: default) of HKEY_CLASSES_ROOT\key; "<missing>" when absent.
std::string ClassesText(const std::string& key, const char* value = nullptr);
bool ClassKeyExists(REFCLSID clsid);

// Notices shown since the last call, oldest first.
std::vector<std::string> TakeNotices();

// The class id of a test plug-in in the folder's top, or in its sub-folder.
CLSID TopClsid(const std::string& name);
CLSID SubFolderClsid(const std::string& subFolder, const std::string& name);

struct Format {
    int width;
    int height;
    int channels = 3;
    ZTR_IMAGE_COLOR_MODEL model = ZTR_IMAGE_BGR;
    bool pixelOrder = true;
    int depth = IPL_DEPTH_8U;
    bool flipped = false;
};
gentest::Bytes ImageInit(const Format& format);
IplImage* IplOf(IZontaraDatatype* object);
// Byte c of pixel (x, y) in memory rows.
unsigned char& At(IplImage* image, int x, int y, int c);
// Every byte of the image set to a pattern of its place.
void FillPattern(IplImage* image);
unsigned char PatternAt(int x, int y, int c);

}  // namespace fftest
