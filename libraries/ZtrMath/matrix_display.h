// MatrixDisplay: the matrix on the input shown as a table of numbers in a window of its own. A
// command switches the display off and on; the on/off state and the window's place are the block's
// private data (12 bytes: on, left, top), so they are saved with the patch.
//
// The window lives on the GUI thread from Init to Done; the scheduler thread hands it copies of the
// matrix through the shared view and asks it to repaint.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "math_ids.h"
#include "matrix_blocks.h"
#include "matrix_view.h"

class CMatrixDlg;

class CMatrixDisplay : public CZtrOldDeclaredBlock<CMatrixDisplay> {
public:
    static constexpr auto Declare() {
        using namespace ztr::mathlib;
        return ZtrDeclare<CMatrixDisplay>(
            {.clsid = &CLSID_MatrixDisplay,
             .version = "2.2",
             .libraries = "Output.Math.Matrix;Math.Matrix.Output",
             .icons = ZtrIcons<22018, 22019>,
             .description = "Display a Matrix"},
            ZtrInputs<1>{{MatrixInput("MatrixInput")}}, ZtrOutputs<0>{},
            ZtrParams<CMatrixDisplay, 1>{
                {ZtrParamDecl<CMatrixDisplay>(0, "Disable_Output", kExportedDesignRun)}});
    }
    ZTR_MATH_COMPONENT_TEXTS("MatrixDisplay", "Kelvora.Math.Display")

    static constexpr DWORD kPrivateDataSize = 12;

    CMatrixDisplay();
    ~CMatrixDisplay() override;

    HRESULT OnParamChanged(int ID);
    STDMETHOD(Init)() override;
    STDMETHOD(Done)() override;
    HRESULT OnExecute() override;
    STDMETHOD(SavePrivateData)(void* pData) override;
    HRESULT OnLoadPrivateData(void* pData) override;

    // The window while the patch runs (GUI thread), else NULL.
    CMatrixDlg* Window();
    ztr::mathlib::MatrixPicture Picture() const { return m_view->Take(); }

private:
    static void CreateOnGui(DWORD_PTR self);
    static void DestroyOnGui(DWORD_PTR self);
    // Shows or hides the window on the GUI thread.
    void ShowWindow(bool show);
    // The command's name and the icon from the on/off state.
    void ShowState(bool on);
    // Asks the window to take the picture again.
    void Refresh();

    std::shared_ptr<ztr::mathlib::MatrixView> m_view = std::make_shared<ztr::mathlib::MatrixView>();
    // Guards the window pointer, the on/off state and the place.
    std::mutex m_lock;
    CMatrixDlg* m_window = nullptr;
    std::int32_t m_on = 1;
    std::int32_t m_left = 100;
    std::int32_t m_top = 100;
    // The scheduler thread's own, from Init on.
    bool m_isReal = false;
    bool m_lastValid = true;
    std::string m_label;
    HWND m_parent = nullptr;
};
