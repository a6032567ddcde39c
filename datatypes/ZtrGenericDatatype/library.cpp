// The generic datatype library: its start-up, and its component, interface and common-task
// records in the order they are registered (which is also the order of its components in the
// plug-in exports). They are all here, in one file, because that order is the order of
// construction.
#include "dt_bang.h"
#include "dt_list.h"
#include "dt_string.h"
#include "platform/module.h"
#include "zontara/datatypes/generic.h"
#include "zontara/sdk/common_task_data.h"
#include "zontara/sdk/factory_data.h"
#include "zontara/sdk/registry_data.h"
#include "zontara/sdk/sdk_startup.h"
#include "zontara/sdk/server_state.h"

const char* g_szLibName = "GenericDatatype";

namespace {

// Blocks of the generic block library that the string's common tasks insert.
// {AA395FD5-F83C-4EAE-9309-ADC439E2E6F7}
constexpr CLSID CLSID_StringLogToFileBlock = {
    0xAA395FD5, 0xF83C, 0x4EAE, {0x93, 0x09, 0xAD, 0xC4, 0x39, 0xE2, 0xE6, 0xF7}};
// {4DDA3E37-FCAF-4734-AC7A-712C18DEA06B}
constexpr CLSID CLSID_StringDisplayBlock = {
    0x4DDA3E37, 0xFCAF, 0x4734, {0xAC, 0x7A, 0x71, 0x2C, 0x18, 0xDE, 0xA0, 0x6B}};

__attribute__((constructor)) void LoadLibraryHook() {
    ZtrInitSDK(ZTR_THIS_MODULE());
}

__attribute__((destructor)) void UnloadLibraryHook() {
    ZtrDoneSDK();
}

constexpr const char kCompany[] = "KELVORA";
constexpr const char kLibraries[] = "Generic";

CFactoryData bangInfo(&CLSID_DTBang, CDTBang::CreateInstance, "Bang", kCompany, "2.2", kLibraries,
                      true, true, 0x323232);
CFactoryData listInfo(&CLSID_DTList, CDTList::CreateInstance, "List", kCompany, "1.0", kLibraries,
                      true, true, 0x963296);
CFactoryData stringInfo(&CLSID_DTString, CDTString::CreateInstance, "StringDatatype", kCompany,
                        "2.2", kLibraries, true, true, 0x0AE1E1);

CRegistryData stringInterfaceInfo(&CLSID_DTString, &IID_IDTString, "IDTString");

// A null datatype id: offered for every datatype.
CCommonTaskData framesPerSecondTask(&CLSID_NULL, "FPS", "Generic.FramesPerSecond",
                                    "Generic.FramesPerSecond");
CCommonTaskData logToFileTask(&CLSID_DTString, "LogToFile", "Logs the string to file.",
                              &CLSID_StringLogToFileBlock);
CCommonTaskData displayTask(&CLSID_DTString, "Display", "Displays the string in a popup window.",
                            &CLSID_StringDisplayBlock);

}  // namespace
