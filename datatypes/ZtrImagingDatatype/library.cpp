// The imaging datatype library: its start-up, and its component, interface and common-task
// records in the order they are registered (which is also the order of its components in the
// plug-in exports).
#include "dt_image.h"
#include "platform/module.h"
#include "zontara/datatypes/imaging.h"
#include "zontara/sdk/common_task_data.h"
#include "zontara/sdk/factory_data.h"
#include "zontara/sdk/registry_data.h"
#include "zontara/sdk/sdk_startup.h"
#include "zontara/sdk/server_state.h"

const char* g_szLibName = "ImagingDatatype";

namespace {

// Blocks of the imaging-extras block library that the image's common tasks insert.
// The display block: {A3DC1F8F-90C3-43FB-BA27-89707BEBE66F}
constexpr CLSID CLSID_ImageDisplayBlock = {
    0xA3DC1F8F, 0x90C3, 0x43FB, {0xBA, 0x27, 0x89, 0x70, 0x7B, 0xEB, 0xE6, 0x6F}};
// The AVI writer block: {FC1F1D1E-3341-479E-83F1-6005CF0B2C73}
constexpr CLSID CLSID_AviWriterBlock = {
    0xFC1F1D1E, 0x3341, 0x479E, {0x83, 0xF1, 0x60, 0x05, 0xCF, 0x0B, 0x2C, 0x73}};

__attribute__((constructor)) void LoadLibraryHook() {
    ZtrInitSDK(ZTR_THIS_MODULE());
}

__attribute__((destructor)) void UnloadLibraryHook() {
    ZtrDoneSDK();
}

CFactoryData imageInfo(&CLSID_DTImage, CDTImage::CreateInstance, "Image", "QARN_KELVORA", "2.2",
                       "Imaging", true, true, 0xE10A0A);

CRegistryData imageInterfaceInfo(&CLSID_DTImage, &IID_IDTImage, "IDTImage");

CCommonTaskData displayTask(&CLSID_DTImage, "Display", "Displays the image in a popup window.",
                            &CLSID_ImageDisplayBlock);
CCommonTaskData saveToFileTask(&CLSID_DTImage, "SaveToFile",
                               "Writes the video stream to an AVI file.", &CLSID_AviWriterBlock);
CCommonTaskData backgroundSubtractTask(&CLSID_DTImage, "BackgroundSubtract",
                                       "Subtracts the background from the video stream.",
                                       "Imaging.Operations.BackgroundSubtraction");

}  // namespace
