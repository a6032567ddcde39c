// The matrix Generator block: a matrix whose entries the user types into the matrix editor of the
// block's custom dialog. "Generator" is an active polling source with a "Period"; "GeneratorSync"
// is passive and outputs whenever its "Sync-in" input (any datatype) brings new data.
//
// The block keeps two matrices of its own while it is in a patch: the edit matrix, which the
// editor shows and changes (GUI thread only), and the published matrix, which every execution
// copies to the output. Enter in the editor copies the first into the second, so typing changes
// the output only when the user says so, and never half-way. The entries are not saved with the
// patch.
#include <QtCore/QPointer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QVBoxLayout>
#include <type_traits>

#include "math_clsids.h"
#include "matrix_ctrl.h"
#include "matrix_source.h"
#include "platform/qt/message_event.h"
#include "zontara/sdk/private_datatype.h"

namespace {

constexpr int kMaxColumns = 545;
// The dialog's size: 272 x 67 dialog units of the dialog font.
constexpr int kDialogWidth = 408;
constexpr int kDialogHeight = 109;

class CMatrixEditDlg;

class CMatrixInputGenerator : public CMatrixSourceBlock<CMatrixInputGenerator> {
public:
    static constexpr int kPeriodParam = 3;

    static constexpr auto Declare() {
        constexpr auto kShape = ZtrAccessors<&CMatrixInputGenerator::ShapeValue,
                                             &CMatrixInputGenerator::SetShapeValue>{};
        return DeclareSource(
            Meta({.clsid = &CLSID_MathMatrixGenerator, .name = "Generator"}),
            Meta({.clsid = &CLSID_MathMatrixGeneratorSync, .name = "GeneratorSync"}),
            ShapeParams(kMaxColumns, kShape, kShape, kShape), "Sync-in");
    }

    using CMatrixSourceBlock::CMatrixSourceBlock;
    ~CMatrixInputGenerator() override;
    CMatrixInputGenerator(const CMatrixInputGenerator&) = delete;
    CMatrixInputGenerator& operator=(const CMatrixInputGenerator&) = delete;

    // A new size or kind starts the entries again from 0.
    HRESULT OnParamChanged(int ID);
    STDMETHOD(Init)() override;
    STDMETHOD(Execute)(DWORD, DWORD) override;
    STDMETHOD(OpenCustomDlg)(HWND* pWnd) override;
    STDMETHOD(CloseCustomDlg)() override;

    // What the editor reads and changes (GUI thread).
    const ZTR_MATRIX_INIT_DATA& Format() const { return m_format; }
    IDTMatrix* EditMatrix() const { return m_initialised ? m_edit : nullptr; }
    // The edit matrix becomes the output from the next execution on.
    void Publish();

protected:
    void OnConnectToManager() override;
    void OnDisconnectFromManager() override;

private:
    static constexpr ZtrBlockMeta Meta(ZtrBlockMeta meta) {
        meta.icons = ZtrIcons<22008>;
        meta.description =
            "Generates a matrix whose entries may be specified by means of the Matrix editor "
            "provided in the custom dialog.\nThe number of columns is limited to 545. The number "
            "of rows is only limited by the available memory.";
        meta.guiFlags = ZTRGF_CUSTOM_DIALOG;
        return meta;
    }

    // NumRows, NumColumns and Type, as the format holds them.
    int ShapeValue(int ID) const {
        switch (ID) {
            case kNumRows:
                return m_format.nRow;
            case kNumColumns:
                return m_format.nCol;
            default:
                return m_format.bIsFloat != 0 ? kReal : kInteger;
        }
    }
    void SetShapeValue(int ID, int value) {
        switch (ID) {
            case kNumRows:
                m_format.nRow = value;
                break;
            case kNumColumns:
                m_format.nCol = value;
                break;
            default:
                m_format.bIsFloat = value == 0 ? 1 : 0;
                break;
        }
    }

    // Both matrices take the format, every entry 0 and valid; the open editor follows.
    void InitMatrices();
    void DoneMatrices();
    void ReleaseMatrices();
    void RefreshDialog();

    ZTR_MATRIX_INIT_DATA m_format{1, 1, 1};
    IDTMatrix* m_edit = nullptr;
    IDTMatrix* m_published = nullptr;
    bool m_initialised = false;
    // Guards the published matrix, which the editor writes and Execute reads.
    CZtrCriticalSection m_publishLock;
    QPointer<CMatrixEditDlg> m_dialog;
};

// The editor's cells are the edit matrix's entries.
class CMatrixEditCtrl : public CMatrixCtrl {
public:
    explicit CMatrixEditCtrl(CMatrixInputGenerator* block) : m_block(block) {}

protected:
    bool OnSetIntItem(int row, int column, int value) override { return Store(row, column, value); }
    bool OnSetDoubleItem(int row, int column, double value) override {
        return Store(row, column, value);
    }
    double GetDoubleItem(int row, int column) override { return Read<double>(row, column); }
    int GetIntItem(int row, int column) override { return Read<int>(row, column); }

private:
    // The host hears of every stored entry; an entry the matrix refused leaves the cell as it
    // was.
    template <class T>
    bool Store(int row, int column, T value) {
        IDTMatrix* matrix = m_block->EditMatrix();
        if (matrix == nullptr) {
            return false;
        }
        HRESULT stored;
        if constexpr (std::is_same_v<T, double>) {
            stored = matrix->SetDoubleValue(row, column, value);
        } else {
            stored = matrix->SetIntValue(row, column, value);
        }
        if (FAILED(stored)) {
            return false;
        }
        m_block->NotifyCustomDlgChange();
        return true;
    }

    // An entry outside the matrix, or of the other kind, shows 0.
    template <class T>
    T Read(int row, int column) {
        T value = 0;
        IDTMatrix* matrix = m_block->EditMatrix();
        if (matrix == nullptr) {
            return value;
        }
        if constexpr (std::is_same_v<T, double>) {
            matrix->GetDoubleValue(row, column, &value);
        } else {
            matrix->GetIntValue(row, column, &value);
        }
        return value;
    }

    CMatrixInputGenerator* m_block;
};

// The custom dialog: the editor over the whole page. Enter, or the host's OK command (its Apply
// button), publishes the typed entries; Escape and the cancel command do nothing (the dialog
// stays).
class CMatrixEditDlg : public QDialog {
public:
    explicit CMatrixEditDlg(CMatrixInputGenerator* block) : m_block(block) {
        resize(kDialogWidth, kDialogHeight);
        OnInitDialog();
    }

    void Refresh() {
        if (m_ctrl == nullptr) {
            return;
        }
        const ZTR_MATRIX_INIT_DATA& format = m_block->Format();
        const DWORD style = m_ctrl->GetMatrixStyle();
        m_ctrl->SetMatrixStyle(format.bIsFloat != 0 ? style | kMatrixRealStyle
                                                    : style & ~kMatrixRealStyle);
        m_ctrl->SetNumColumns(format.nCol);
        m_ctrl->SetNumRows(format.nRow);
        m_ctrl->UpdateAllItems();
        m_ctrl->RedrawAllItems();
    }

protected:
    bool event(QEvent* event) override {
        if (auto* message = ztr::MessageEvent::From(event)) {
            if (message->Message() == kCommandMessage &&
                (message->WParam() & 0xFFFF) == kOkCommand) {
                OnOK();
            }
            return true;
        }
        return QDialog::event(event);
    }

    void keyPressEvent(QKeyEvent* event) override {
        switch (event->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
                OnOK();
                event->accept();
                return;
            case Qt::Key_Escape:
                event->accept();
                return;
            default:
                QDialog::keyPressEvent(event);
        }
    }

private:
    void OnInitDialog() {
        auto* ctrl = new CMatrixEditCtrl(m_block);
        const RECT client{0, 0, width(), height()};
        if (!ctrl->Create(kMatrixVisible | kMatrixRealStyle, client, this, 0)) {
            delete ctrl;
            m_block->PrintSevereError(
                "Failed to create Matrix control. MatrixGenerator block may not work properly\n");
            return;
        }
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(ctrl);
        m_ctrl = ctrl;
        Refresh();
    }

    void OnOK() { m_block->Publish(); }

    static constexpr UINT kCommandMessage = 0x0111;
    static constexpr WPARAM kOkCommand = 1;

    CMatrixInputGenerator* m_block;
    CMatrixEditCtrl* m_ctrl = nullptr;
    ztr::WindowRegistration m_registration{this};
};

CMatrixInputGenerator::~CMatrixInputGenerator() {
    delete m_dialog.data();
    ReleaseMatrices();
}

HRESULT CMatrixInputGenerator::OnParamChanged(int ID) {
    if (ID == kPeriodParam) {
        return CMatrixSourceBlock::OnParamChanged(ID);
    }
    if (m_initialised) {
        DoneMatrices();
        InitMatrices();
    }
    return S_OK;
}

STDMETHODIMP CMatrixInputGenerator::Init() {
    // The counts come from the patch: a matrix without entries is refused, as the Constant does.
    if (EntryCount(m_format) == 0) {
        PrintError("Invalid Dimensions\n");
        return E_FAIL;
    }
    ZTR_MATRIX_INIT_DATA format = m_format;
    SetOutputInitData(0, &format);
    StartPolling();
    return S_OK;
}

STDMETHODIMP CMatrixInputGenerator::Execute(DWORD, DWORD) {
    CZtrOutputLock outputLock(this);
    IDTMatrix* output = outputLock.Lock<IDTMatrix>(0);
    if (output == nullptr) {
        return S_OK;
    }
    output->SetValidFlag(TRUE);
    CZtrSingleLock guard(&m_publishLock);
    if (m_published != nullptr) {
        output->CopyFrom(m_published);
    }
    return S_OK;
}

STDMETHODIMP CMatrixInputGenerator::OpenCustomDlg(HWND* pWnd) {
    if (pWnd != nullptr) {
        *pWnd = nullptr;
    }
    // Widgets need the program's GUI application: without one there is no dialog to show.
    if (pWnd == nullptr || m_dialog ||
        qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
        return E_FAIL;
    }
    m_dialog = new CMatrixEditDlg(this);
    *pWnd = ztr::ToHwnd(m_dialog.data());
    return S_OK;
}

STDMETHODIMP CMatrixInputGenerator::CloseCustomDlg() {
    if (!m_dialog) {
        return E_FAIL;
    }
    CMatrixEditDlg* dialog = m_dialog.data();
    m_dialog = nullptr;
    dialog->hide();
    delete dialog;
    return S_OK;
}

void CMatrixInputGenerator::Publish() {
    CZtrSingleLock guard(&m_publishLock);
    if (m_initialised) {
        m_published->CopyFrom(m_edit);
    }
}

void CMatrixInputGenerator::OnConnectToManager() {
    m_edit = static_cast<IDTMatrix*>(ZtrCreateDatatype(&CLSID_DTMatrix, &IID_IDTMatrix));
    m_published = static_cast<IDTMatrix*>(ZtrCreateDatatype(&CLSID_DTMatrix, &IID_IDTMatrix));
    if (m_edit == nullptr || m_published == nullptr) {
        ReleaseMatrices();
        return;
    }
    InitMatrices();
}

void CMatrixInputGenerator::OnDisconnectFromManager() {
    if (m_initialised) {
        DoneMatrices();
    }
    ReleaseMatrices();
}

void CMatrixInputGenerator::InitMatrices() {
    {
        CZtrSingleLock guard(&m_publishLock);
        ZTR_MATRIX_INIT_DATA format = m_format;
        // A format no matrix can hold leaves both without entries (every access then fails).
        m_edit->Init(&format);
        m_published->Init(&format);
        m_edit->SetValidFlag(TRUE);
        m_published->SetValidFlag(TRUE);
        m_initialised = true;
    }
    RefreshDialog();
}

void CMatrixInputGenerator::DoneMatrices() {
    CZtrSingleLock guard(&m_publishLock);
    m_edit->Done();
    m_published->Done();
    m_initialised = false;
}

void CMatrixInputGenerator::ReleaseMatrices() {
    CZtrSingleLock guard(&m_publishLock);
    ZtrReleaseDatatype(m_edit);
    ZtrReleaseDatatype(m_published);
    m_edit = nullptr;
    m_published = nullptr;
    m_initialised = false;
}

// The editor lives on the GUI thread; a change made elsewhere reaches it there.
void CMatrixInputGenerator::RefreshDialog() {
    if (m_dialog) {
        QMetaObject::invokeMethod(
            m_dialog.data(),
            [dialog = m_dialog] {
                if (dialog) {
                    dialog->Refresh();
                }
            },
            Qt::AutoConnection);
    }
}

}  // namespace

ZTR_DECLARED_VARIANT(MathMatrixGenerator, CMatrixInputGenerator);
ZTR_DECLARED_VARIANT(MathMatrixGeneratorSync, CMatrixInputGenerator);
