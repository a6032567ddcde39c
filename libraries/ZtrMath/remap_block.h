// Remap: each input value x is replaced by f(x), where f is the smoothing spline through the
// drawing of the block's editor (remap_dialog.h). The function exists only in the editor, so the
// editor must exist while the block runs: Init makes it (minimised) when it is not open, Done
// closes it. The block keeps the editor's place and file-list selection for the next one. The
// library compiles the block without a component record: it is never registered.
//
// The editor lives on the GUI thread; OnExecute evaluates the editor's samples on the scheduler
// thread through the shared sample list, which the block takes under its lock while the editor
// exists.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

#include "remap_samples.h"
#include "scalar_pins.h"

class CRemapDlg;

class CScalarRemap : public CZtrOldDeclaredBlock<CScalarRemap> {
public:
    static constexpr auto Declare() {
        using namespace ztr::mathlib;
        return ZtrDeclare<CScalarRemap>(
            {.version = "2.2",
             .icons = ZtrIcons<22074>,
             .description = "Rescale the input using a user-defined function",
             .guiFlags = ZTRGF_CUSTOM_DIALOG},
            ZtrInputs<1>{{ScalarInput("Input")}}, ZtrOutputs<1>{{ScalarOutput("Output")}});
    }

    static constexpr std::size_t kFolderSize = 256;
    static constexpr int kEditorTemplate = 22075;

    CScalarRemap();
    ~CScalarRemap() override;

    STDMETHOD(SetParam)(int ID, ZTR_PARAM_VALUE* pValue) override;
    STDMETHOD(GetParam)(int ID, ZTR_PARAM_VALUE* pValue) override;
    STDMETHOD(Init)() override;
    STDMETHOD(Done)() override;
    HRESULT OnExecute() override;
    STDMETHOD(OpenCustomDlg)(HWND* pWnd) override;
    STDMETHOD(CloseCustomDlg)() override;
    STDMETHOD(OnPaint)(HDC hDC, RECT rect) override;
    STDMETHOD(SavePrivateData)(void* pData) override;
    HRESULT OnLoadPrivateData(void* pData) override;

    // The editor (GUI thread), NULL when there is none.
    CRemapDlg* Editor() const { return m_editor; }
    const char* RecordedFolder() const { return m_folder; }

private:
    static void CreateOnGui(DWORD_PTR self);
    static void DestroyOnGui(DWORD_PTR self);
    // GUI thread: a new editor at the kept place, with the kept file selected.
    void CreateEditor();
    // GUI thread: keeps the editor's place and selection, then destroys it.
    void DestroyEditor();
    std::shared_ptr<ztr::mathlib::CRemapSamples> Function();

    char m_folder[kFolderSize] = {};
    std::int32_t m_editorLeft = 100;
    std::int32_t m_editorTop = 100;
    std::int32_t m_selection = -1;
    CRemapDlg* m_editor = nullptr;
    bool m_outputAsDouble = false;
    // Guards the function the scheduler thread evaluates.
    std::mutex m_lock;
    std::shared_ptr<ztr::mathlib::CRemapSamples> m_function;
};
