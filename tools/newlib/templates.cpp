#include "templates.h"

namespace ztr::newlib {

const char* const kBlockHeaderTemplate =
    R"ztr(// %%NAME%%: a block of the $$root$$ library. Its declaration below states what the component
// record and the block information say; its operations are in %%NAME%%.cpp.
#ifndef %%NAME%%_STANDARD
#define %%NAME%%_STANDARD

#include <string>

#include "$$root$$.h"

//%%DEFINE%%

// Patches and the registry know the block by its class id: never change it once it is in use.
inline constexpr CLSID CLSID_%%NAME%% = {%%CLSIDBLK%%};

class C%%NAME%% : public CZtrDeclaredBlock<C%%NAME%%> {
public:
    // The component table reads this declaration: keep the ids of the parameters once patches
    // store their values.
    static constexpr auto Declare() {
        return ZtrDeclare<C%%NAME%%>(
            {.clsid = &CLSID_%%NAME%%,
             .name = "%%NAME%%",
             .company = "%%COMPANY%%",
             .version = "%%VERSION%%",
             .libraries = "%%LIBRARIES%%",
             .description = "%%DESCRIPTION%%",
%%TYPEBLK%%             .guiFlags = %%GUIFLAG%%,
             .aboutDialog = IDD_ABOUTDLG},
            ZtrInputs<%%INPUTS%%>{{%%IN%%}},
            ZtrOutputs<%%OUTPUTS%%>{{%%OUT%%}},
            ZtrParams<C%%NAME%%, %%PARAMS%%>{{%%PARAMETERS%%}});
    }

    explicit C%%NAME%%(const CLSID* pCLSID);

    // Runs after the engine has set parameter ID; commands are handled here.
    HRESULT OnParamChanged(int ID);

    STDMETHOD(Init)() override;
    STDMETHOD(Check)() override;
    STDMETHOD(Start)() override;
    STDMETHOD(Execute)(DWORD dwFlags, DWORD dwParams) override;
    STDMETHOD(Stop)() override;
    STDMETHOD(Done)() override;
    STDMETHOD(OnPaint)(HDC hDC, RECT rect) override;
    STDMETHOD(GetPrivateDataSize)(DWORD* pdwSize) override;
    STDMETHOD(SavePrivateData)(void* pData) override;
    STDMETHOD(LoadPrivateData)(DWORD dwSize, void* pData) override;

private:
    // The parameters' members: SetParam and GetParam move their values under ParamLock().
//%%NEW_VAR%%
};

#endif
)ztr";

const char* const kBlockSourceTemplate =
    R"ztr(// %%NAME%%: what the block does while a patch runs. Init, Execute and the other operations run
// on the block's scheduler thread; Execute copies the parameters it reads under ParamLock() and
// works on the copies.
#include "%%NAME%%.h"

C%%NAME%%::C%%NAME%%(const CLSID* pCLSID) : CZtrDeclaredBlock(pCLSID) {
%%GUIFLAG%%}

HRESULT C%%NAME%%::OnParamChanged(int ID) {
    switch (ID) {
//%%PARAM_SET_CASE%%
        default:
            break;
    }
    return S_OK;
}

STDMETHODIMP C%%NAME%%::Init() {
    // TODO: prepare the run (output formats, buffers, devices).
    return S_OK;
}

STDMETHODIMP C%%NAME%%::Check() {
    // TODO: refuse a run the block cannot make (E_FAIL after PrintError).
    return S_OK;
}

STDMETHODIMP C%%NAME%%::Start() {
    // TODO: what the block does when the patch starts.
    return S_OK;
}

STDMETHODIMP C%%NAME%%::Execute(DWORD /*dwFlags*/, DWORD /*dwParams*/) {
    // TODO: the block's work on each pass.
    return S_OK;
}

STDMETHODIMP C%%NAME%%::Stop() {
    // TODO: what the block does when the patch stops.
    return S_OK;
}

STDMETHODIMP C%%NAME%%::Done() {
    // TODO: free what Init prepared.
    return S_OK;
}

STDMETHODIMP C%%NAME%%::OnPaint(HDC /*hDC*/, RECT /*rect*/) {
    // TODO: draw the block's face (owner-drawn blocks).
    return S_OK;
}

STDMETHODIMP C%%NAME%%::GetPrivateDataSize(DWORD* pdwSize) {
    // TODO: the size of the data the patch file keeps for the block.
    if (pdwSize != nullptr) {
        *pdwSize = 0;
    }
    return S_OK;
}

STDMETHODIMP C%%NAME%%::SavePrivateData(void* /*pData*/) {
    // TODO: write the block's private data.
    return S_OK;
}

STDMETHODIMP C%%NAME%%::LoadPrivateData(DWORD /*dwSize*/, void* /*pData*/) {
    // TODO: read the block's private data.
    return S_OK;
}

ZTR_DECLARED_COMPONENT(%%NAME%%, C%%NAME%%);
)ztr";

const char* const kProjectCMakeTemplate = R"ztr(# $$root$$: a Zontara block library.
#
#     cmake -S . -B build && cmake --build build
#
# builds $$root$$.so against the Zontara SDK and registers it, so that Zontara offers its blocks;
# `cmake --build build --target $$root$$-unregister` takes the registration back.
cmake_minimum_required(VERSION 3.25)
project($$root$$ LANGUAGES CXX)

set(ZontaraSDK_DIR "%%SDK_DIR%%" CACHE PATH "The folder of ZontaraSDKConfig.cmake")
find_package(ZontaraSDK REQUIRED)

file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
zontara_add_block_library($$root$$ SOURCES ${sources})
)ztr";

const char* const kLibrarySourceTemplate =
    R"ztr(// The $$root$$ library: its start-up and its component table.
#include "$$root$$.h"
#include "platform/module.h"
#include "zontara/sdk/gui/install.h"
#include "zontara/sdk/sdk_startup.h"
#include "zontara/sdk/server_state.h"

// The library's part of every ProgID: <company>.$$root$$.<block>.1
const char* g_szLibName = "$$root$$";

namespace {

__attribute__((constructor)) void LoadLibraryHook() {
    g_LibID = LIBID_$$root$$;
    ZtrInstallSdkGui();
    ZtrInitSDK(ZTR_THIS_MODULE());
}

__attribute__((destructor)) void UnloadLibraryHook() {
    ZtrDoneSDK();
}

}  // namespace

// One line per block, in component-index order, which patches and the registry keep: new blocks
// go at the end; never reorder or remove a line.
#define LIBRARY_COMPONENTS(X) \
//%%COMPONENTS%%

ZTR_COMPONENT_TABLE(LIBRARY_COMPONENTS)
%%DATATYPE_RECORDS%%)ztr";

const char* const kLibraryHeaderTemplate =
    R"ztr(// $$root$$: what its blocks share: the library's id and the resources the blocks name.
#pragma once

#include "platform/guid.h"
#include "zontara/contract_ids.h"
#include "zontara/sdk/component_table.h"
#include "zontara/sdk/declared_block.h"

// {%%GUID_LIB%%}
inline constexpr GUID LIBID_$$root$$ = {%%GUID_INIT%%};

// The library's about box (AboutDlg.cpp), the one every block shows.
inline constexpr UINT IDD_ABOUTDLG = 22000;
// The icon the blocks' faces name: put <id>.png files in a Qt resource under /$$root$$/icons to
// give them one.
inline constexpr UINT IDI_ICON_RESOURCE_ID = 1;
%%DATATYPE_SECTION%%)ztr";

const char* const kAboutDialogTemplate =
    R"ztr(// The library's about box, registered when the library loads.
#include <QtWidgets/QDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

#include "$$root$$.h"
#include "zontara/sdk/gui/dialog_template.h"

namespace {

void BuildAbout(QDialog* dialog) {
    dialog->setWindowTitle(QStringLiteral("$$root$$"));
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(new QLabel(QStringLiteral("<b>$$root$$</b>"), dialog));
    layout->addWidget(new QLabel(QStringLiteral("A Zontara block library."), dialog));
}

__attribute__((constructor)) void RegisterAboutDialog() {
    ZtrSetDialogTemplate(IDD_ABOUTDLG, BuildAbout);
}

}  // namespace
)ztr";

}  // namespace ztr::newlib
