#include "identity_table.h"

#include <dlfcn.h>

#include <QDialog>
#include <QObject>
#include <cstdio>
#include <sstream>
#include <string>

#include "block_test_host.h"
#include "datatype_test_support.h"
#include "platform/guid.h"
#include "platform/unknown.h"
#include "zontara/block.h"
#include "zontara/contract_ids.h"
#include "zontara/param.h"
#include "zontara/sdk/plugin_exports.h"

namespace contracttest {

namespace {

// The exports of the library being described.
class Exports {
public:
    explicit Exports(void* library) : library_(library) {}

    template <class Fn>
    Fn Get(const char* name) const {
        return reinterpret_cast<Fn>(dlsym(library_, name));
    }
    const char* Text(const char* name, int i) const { return Get<ZTR_PFN_GetText>(name)(i); }

private:
    void* library_;
};

std::string Quoted(const char* text) {
    if (text == nullptr)
        return "(null)";
    // Appended to, not put after a literal: GCC 12 at -O3 takes a literal put before a temporary
    // string for an overlapping copy (a false -Wrestrict).
    std::string quoted(1, '"');
    quoted += text;
    quoted += '"';
    return quoted;
}

std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

std::string Hex(DWORD value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", static_cast<unsigned>(value));
    return text;
}

std::string Guid(REFGUID guid) {
    return ztr::GuidToString(guid);
}

// The value a new block holds, as the patch file would store it.
std::string ValueOf(IZontaraBlock* block, int ID, const ZTR_PARAM_INFO& param) {
    if (param.type == ZTRP_COMMAND_PARAM)
        return "none";
    ZTR_PARAM_VALUE value{};
    value.castType = ParamTypeToCast(param.type);
    if (block->GetParam(ID, &value) != S_OK)
        return "refused";
    switch (value.castType) {
        case ZTRP_INTEGER_CAST:
            return std::to_string(value.value.i);
        case ZTRP_DOUBLE_CAST:
            return Number(value.value.d);
        default:
            return Quoted(value.value.pch);
    }
}

void DescribePins(std::ostream& out, const ZTR_BLOCK_INFO& info) {
    for (int i = 0; i < info.iNumInputs; ++i) {
        const ZTR_INPUT_INFO& pin = info.pInput[i];
        out << "  input " << i << " " << Quoted(pin.pchName) << " class " << Guid(pin.clsidDataType)
            << " interface " << Guid(pin.iidDataType) << " flags " << pin.dwFlags << "\n";
    }
    for (int i = 0; i < info.iNumOutputs; ++i) {
        const ZTR_OUTPUT_INFO& pin = info.pOutput[i];
        out << "  output " << i << " " << Quoted(pin.pchName) << " class "
            << Guid(pin.clsidDataType) << " interface " << Guid(pin.iidDataType) << " in-place "
            << pin.iInPlaceNdx << " any " << pin.iAnyNdx << "\n";
    }
}

void DescribeParams(std::ostream& out, IZontaraBlock* block, const ZTR_BLOCK_INFO& info) {
    for (int ID = 0; ID < info.iNumParams; ++ID) {
        const ZTR_PARAM_INFO& param = info.pParam[ID];
        out << "  param " << ID << " " << Quoted(param.pchName) << " unit " << Quoted(param.pchUnit)
            << " type " << param.type << " flags " << param.dwFlags;
        if ((param.dwFlags & ZTRP_HASMIN_FLAG) != 0)
            out << " min " << Number(param.dMin);
        if ((param.dwFlags & ZTRP_HASMAX_FLAG) != 0)
            out << " max " << Number(param.dMax);
        out << " value " << ValueOf(block, ID, param) << "\n";
        for (int k = 0; k < param.iNumOptions; ++k)
            out << "    option " << k << " " << Quoted(param.pOptions[k]) << "\n";
    }
}

// The title of the block's about box, opened and closed again as the editor's About page does.
std::string AboutTitle(IZontaraBlock* block) {
    HWND window = nullptr;
    if (block->OpenAboutDlg(&window) != S_OK)
        return "refused";
    auto* dialog = qobject_cast<QDialog*>(static_cast<QObject*>(window));
    const std::string title = dialog != nullptr ? dialog->windowTitle().toStdString() : "no dialog";
    if (block->CloseAboutDlg() != S_OK)
        return title + " (stays open)";
    return title;
}

void DescribeBlock(std::ostream& out, IUnknown* component) {
    dttest::Ptr<IZontaraBlock> block;
    if (component->QueryInterface(IID_IZontaraBlock, block.out()) != S_OK) {
        out << "  no block interface\n";
        return;
    }
    blockhost::RecordingManager manager{1};
    if (block->ConnectToManager(static_cast<IZontaraManager*>(&manager), 1) != S_OK) {
        out << "  refuses the manager\n";
        return;
    }
    ZTR_BLOCK_INFO* info = nullptr;
    if (block->GetBlockInfo(&info) == S_OK && info != nullptr) {
        out << "  sdk " << info->dwVersion << " execution " << info->dwExecutionFlags
            << " scheduler " << info->dwSchedulerFlags << " gui " << info->dwGuiFlags
            << " max-instances " << info->iMaxNumInstances << " owner-rect "
            << info->iOwnerRectWidth << "x" << info->iOwnerRectHeight << "\n";
        out << "  description " << Quoted(info->pchInfo) << "\n";
        out << "  icons";
        for (int i = 0; i < info->iNumIcons; ++i)
            out << " " << info->lpdwIconResource[i];
        out << "\n";
        DescribePins(out, *info);
        DescribeParams(out, block.get(), *info);
        if ((info->dwGuiFlags & ZTRGF_ABOUT_DIALOG) != 0)
            out << "  about " << Quoted(AboutTitle(block.get()).c_str()) << "\n";
    }
    block->DisconnectFromManager();
}

using GetClassObjectFn = HRESULT (*)(REFCLSID, REFIID, void**);

void DescribeComponent(std::ostream& out, const Exports& exports, int i) {
    const CLSID clsid = *exports.Get<ZTR_PFN_GetCLSID>("GetCLSID")(i);
    const bool datatype = exports.Get<ZTR_PFN_IsDatatype>("IsDatatype")(i) != FALSE;
    out << "component " << i << " " << Quoted(exports.Text("GetRegistryName", i)) << "\n";
    out << "  clsid " << Guid(clsid) << "\n";
    out << "  progid " << Quoted(exports.Text("GetProgID", i)) << " version-independent "
        << Quoted(exports.Text("GetVerIndProgID", i)) << "\n";
    out << "  version " << Quoted(exports.Text("GetVer", i)) << " libraries "
        << Quoted(exports.Text("GetZtrLibrary", i)) << "\n";
    out << "  kind " << (datatype ? "datatype" : "block") << "\n";
    // What the library's own registration wrote for the component (the environment registered it).
    const std::string key = dttest::ClassKey(clsid);
    if (!dttest::KeyExists(key)) {
        out << "  not registered\n";
    } else {
        out << "  registered as " << Quoted(dttest::Text(key).c_str());
        if (datatype)
            out << " link-colour " << Hex(dttest::Dword(key + "\\linkColorRef"));
        out << "\n";
    }

    IClassFactory* factory = nullptr;
    const auto getClassObject = exports.Get<GetClassObjectFn>("DllGetClassObject");
    if (getClassObject(clsid, IID_IClassFactory, reinterpret_cast<void**>(&factory)) != S_OK) {
        out << "  no class factory\n";
        return;
    }
    dttest::Ptr<IUnknown> component;
    const HRESULT created = factory->CreateInstance(nullptr, IID_IUnknown, component.out());
    factory->Release();
    if (created == CLASS_E_CLASSNOTAVAILABLE) {
        out << "  not made: the block is not written yet\n";
        return;
    }
    if (created != S_OK) {
        out << "  not made: " << Hex(static_cast<DWORD>(created)) << "\n";
        return;
    }
    if (!datatype)
        DescribeBlock(out, component.get());
}

}  // namespace

std::string IdentityTable(void* library, const std::string& name) {
    const Exports exports(library);
    std::ostringstream out;
    const int count = exports.Get<ZTR_PFN_GetNumOfComponents>("GetNumOfComponents")();
    out << "library " << name << ": " << count << " components\n";
    for (int i = 0; i < count; ++i)
        DescribeComponent(out, exports, i);
    return out.str();
}

}  // namespace contracttest
