// The library's start-up and its component table, one record per component in component-index
// order. Several records share a class; the class picks its variant from the id it is created with.
#include "components.h"
#include "generic_clsids.h"
#include "platform/module.h"
#include "string_table.h"
#include "zontara/sdk/factory_data.h"
#include "zontara/sdk/gui/install.h"
#include "zontara/sdk/sdk_startup.h"
#include "zontara/sdk/server_state.h"
#include "zontara/sdk/string_resources.h"

const char* g_szLibName = "Generic";

namespace {

__attribute__((constructor)) void LoadLibraryHook() {
    ZtrInstallSdkGui();
    ZtrInitSDK(ZTR_THIS_MODULE());
    ZtrSetStringResourceLoader(GenericLoadString);
}

__attribute__((destructor)) void UnloadLibraryHook() {
    ZtrSetStringResourceLoader(nullptr);
    ZtrDoneSDK();
}

// Name, company, version, library paths, registration flag, datatype flag.
CFactoryData g_components[] = {
    {&CLSID_GenericAddItem, CreateAddItem, "AddItem", "Kelvora", "1.0", "Generic.List", true,
     false},
    {&CLSID_GenericAddList, CreateAddList, "AddList", "Kelvora", "1.0", "Generic.List", true,
     false},
    {&CLSID_GenericAsyncBang, CreateAsyncBang, "AsyncBang", "Kelvora", "2.2", "Generic", true,
     false},
    {&CLSID_GenericSnapshot, CreateSnapshot, "Snapshot", "Kelvora", "2.2", "Generic", true, false},
    {&CLSID_GenericCopier, CreateCopier, "Copier", "Kelvora", "2.2", "Unsupported.Generic", true,
     false},
    {&CLSID_GenericCoupler, CreateCoupler, "Coupler", "Kelvora", "2.2", "Generic", false, false},
    {&CLSID_GenericDecoupler, CreateDecoupler, "Decoupler", "Kelvora", "2.2", "Generic", true,
     false},
    {&CLSID_GenericExecute, CreateExecute, "Execute", "Vasterin", "1.0", "System", true, false},
    {&CLSID_GenericExtractItem, CreateExtractItem, "ExtractItem", "Kelvora", "1.0", "Generic.List",
     true, false},
    {&CLSID_GenericFromScalar, CreateStringFromScalar, "FromScalar", "Kelvora", "1.0",
     "String.Convert", true, false},
    {&CLSID_GenericGetNumItems, CreateGetNumItems, "GetNumItems", "Kelvora", "1.0", "Generic.List",
     true, false},
    {&CLSID_GenericInputSwitch, CreateInputSwitch, "InputSwitch", "Kelvora", "3.2", "Generic", true,
     false},
    {&CLSID_GenericInverter, CreateInverter, "Inverter", "QARN_KELVORA", "2.2", "Generic", true,
     false},
    {&CLSID_GenericListFiles, CreateStringListFiles, "ListFiles", "KELVORA_QARN", "1.0", "String",
     true, false},
    {&CLSID_GenericLoadFromFile, CreateLoadFromFile, "LoadFromFile", "Kelvora", "2.2", "Generic",
     true, false},
    {&CLSID_GenericMakeList, CreateMakeList, "MakeList", "Kelvora", "1.0", "Generic.List", true,
     false},
    {&CLSID_GenericSwitch4To1, CreateInputSwitchNto1, "4 to 1", "Kelvora", "2.2",
     "Unsupported.Generic.InputSwitch", true, false},
    {&CLSID_GenericSwitch3To1, CreateInputSwitchNto1, "3 to 1", "Kelvora", "2.2",
     "Unsupported.Generic.InputSwitch", true, false},
    {&CLSID_GenericSwitch2To1, CreateInputSwitchNto1, "2 to 1", "Kelvora", "2.2",
     "Unsupported.Generic.InputSwitch", true, false},
    {&CLSID_GenericSwitch4To1Sync, CreateInputSwitchNto1, "4 to 1 Sync", "Kelvora", "2.2",
     "Unsupported.Generic.InputSwitch", true, false},
    {&CLSID_GenericSwitch3To1Sync, CreateInputSwitchNto1, "3 to 1 Sync", "Kelvora", "2.2",
     "Unsupported.Generic.InputSwitch", true, false},
    {&CLSID_GenericSwitch2To1Sync, CreateInputSwitchNto1, "2 to 1 Sync", "Kelvora", "2.2",
     "Unsupported.Generic.InputSwitch", true, false},
    {&CLSID_GenericSwitch1To4, CreateOutputSwitch1toN, "1 to 4", "Kelvora", "2.2",
     "Unsupported.Generic.OutputSwitch", true, false},
    {&CLSID_GenericSwitch1To3, CreateOutputSwitch1toN, "1 to 3", "Kelvora", "2.2",
     "Unsupported.Generic.OutputSwitch", true, false},
    {&CLSID_GenericSwitch1To2, CreateOutputSwitch1toN, "1 to 2", "Kelvora", "2.2",
     "Unsupported.Generic.OutputSwitch", true, false},
    {&CLSID_GenericOutputSwitch, CreateOutputSwitch, "OutputSwitch", "Kelvora", "3.2", "Generic",
     true, false},
    {&CLSID_GenericPeriodicBang, CreatePeriodicBang, "PeriodicBang", "KELVORA_QARN", "1.0",
     "Generic", true, false},
    {&CLSID_GenericPiper41, CreatePiper, "Piper_4_1", "Kelvora", "2.2", "Generic.Piper", false,
     false},
    {&CLSID_GenericPiper31, CreatePiper, "Piper_3_1", "Kelvora", "2.2", "Generic.Piper", false,
     false},
    {&CLSID_GenericPiper21, CreatePiper, "Piper_2_1", "Kelvora", "2.2", "Generic.Piper", false,
     false},
    {&CLSID_GenericQueue, CreateQueue, "Queue", "Kelvora", "2.2", "Generic", true, false},
    {&CLSID_GenericQuit, CreateQuit, "Quit", "Kelvora", "1.0", "System", true, false},
    {&CLSID_GenericSaveToFile, CreateSaveToFile, "SaveToFile", "Kelvora", "2.2", "Generic", true,
     false},
    {&CLSID_GenericConcatenate, CreateStringConcatenate, "Concatenate", "Kelvora", "1.0",
     "String.Operations", true, false},
    {&CLSID_GenericRemoveSpaces, CreateRemoveSpaces, "RemoveSpaces", "Kelvora", "1.0",
     "String.Operations", true, false},
    {&CLSID_GenericFromFile, CreateStringFromFile, "FromFile", "QARN_KELVORA", "1.0",
     "Input.String;String.Input", true, false},
    {&CLSID_GenericFromFileSync, CreateStringFromFile, "FromFileSync", "QARN_KELVORA", "1.0",
     "Input.String;String.Input", true, false},
    {&CLSID_GenericGenerator, CreateStringGenerator, "Generator", "QARN_KELVORA", "1.0",
     "Input.String;String.Input", true, false},
    {&CLSID_GenericGeneratorSync, CreateStringGenerator, "GeneratorSync", "QARN_KELVORA", "1.0",
     "Input.String;String.Input", true, false},
    {&CLSID_GenericLogToFile, CreateStringLogToFile, "LogToFile", "QARN_KELVORA", "1.0",
     "Output.String;String.Output", true, false},
    {&CLSID_GenericStringToMessageBar, CreateStringToMessageBar, "StringToMessageBar",
     "QARN_KELVORA", "1.0", "Unsupported.String.Output", true, false},
    {&CLSID_GenericDisplay, CreateStringDisplay, "Display", "QARN_KELVORA", "1.0",
     "String.Output;Output.String", true, false},
    {&CLSID_GenericSwitch, CreateSwitch, "Switch", "Kelvora", "2.2", "Generic", true, false},
    {&CLSID_GenericTimeDelay, CreateTimeDelay, "TimeDelay", "Kelvora", "2.2", "Generic", true,
     false},
    {&CLSID_GenericTimingInfo, CreateTimingInfo, "TimingInfo", "Kelvora", "2.2", "Generic", true,
     false},
    {&CLSID_GenericToScalar, CreateStringToScalar, "ToScalar", "Kelvora", "1.0", "String.Convert",
     true, false},
    {&CLSID_GenericVector, CreateVector, "Vector", "Kelvora", "1.0", "Generic", true, false},
};

}  // namespace
