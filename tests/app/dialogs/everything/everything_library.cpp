// A block with every kind of pin (any, typed, in place, any index, a datatype nobody registered)
// and every kind of parameter, active, owner drawn, with a page of its own and an about page.
#include <QtCore/QPointer>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>

#include <functional>
#include <new>
#include <string>
#include <thread>

#include "everything_ids.h"
#include "platform/module.h"
#include "platform/qt/message_event.h"
#include "zontara/contract_ids.h"
#include "zontara/datatypes/generic.h"
#include "zontara/sdk/block.h"
#include "zontara/sdk/factory_data.h"
#include "zontara/sdk/gui/dialog_template.h"
#include "zontara/sdk/gui/install.h"
#include "zontara/sdk/sdk_startup.h"

const char* g_szLibName = "DialogTest";

namespace {

constexpr UINT kAboutDialog = 22000;

// The block's own page: a name field. Typing in it tells the host that the page changed; the
// dialog's OK command (WM_COMMAND 1) gives the typed name to the block.
class CEverythingPage : public QWidget {
public:
    CEverythingPage(std::function<void()> changed, std::function<void(std::string)> confirm)
        : m_edit(new QLineEdit(this)), m_confirm(std::move(confirm)) {
        setObjectName(QString::fromLatin1(kEverythingPageName));
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel(QStringLiteral("Everything's own page"), this));
        layout->addWidget(m_edit);
        layout->addStretch(1);
        QObject::connect(m_edit, &QLineEdit::textEdited, this,
                         [this, changed = std::move(changed)] {
                             m_bEdited = true;
                             changed();
                         });
    }

protected:
    bool event(QEvent* pEvent) override {
        if (auto* pMessage = ztr::MessageEvent::From(pEvent)) {
            // Only what was typed here is given; an untouched page leaves the name alone.
            if (pMessage->Message() == kCommandMessage && (pMessage->WParam() & 0xFFFF) == 1 &&
                m_bEdited)
                m_confirm(m_edit->text().toStdString());
            m_bEdited = false;
            return true;
        }
        return QWidget::event(pEvent);
    }

private:
    static constexpr UINT kCommandMessage = 0x0111;
    QLineEdit* m_edit;
    bool m_bEdited = false;
    std::function<void(std::string)> m_confirm;
    ztr::WindowRegistration m_registration{this};
};

class CEverything : public CZtrBlock {
public:
    explicit CEverything(const CLSID* pCLSID) : CZtrBlock(pCLSID) {
        SetBlockDescription(
            "Has one pin and one parameter of every kind, so that every line of a report and "
            "every editor of a grid shows at least once.\nA second line.");
        SetActivePolling();
        SetGuiFlags(ZTRGF_CUSTOM_DIALOG | ZTRGF_ABOUT_DIALOG | ZTRGF_OWNER_DRAWN);
        SetOwnerRectSize(40, 30);
        SetAboutDialogResourceID(kAboutDialog);
        SetInputInfo(0, "Anything", CLSID_NULL, IID_IZontaraDatatype, 0);
        SetInputInfo(1, "Bang", CLSID_DTBang, IID_IZontaraDatatype, 0);
        SetInputInfo(2, "Ghost", CLSID_DialogGhostType, IID_IZontaraDatatype, 0);
        SetOutputInfo(0, "Bang", CLSID_DTBang, IID_IZontaraDatatype, -1, -1);
        SetOutputInfo(1, "Same", CLSID_NULL, IID_IZontaraDatatype, 0, 0);
        SetOutputInfo(2, "Like", CLSID_NULL, IID_IZontaraDatatype, -1, 1);
        SetOutputInfo(3, "Lost", CLSID_DialogGhostType, IID_IZontaraDatatype, -1, -1);
        SetParamInfo(kEverythingCount, "Count", "items", ZTRP_INTEGER_PARAM,
                     ZTRP_DESIGNTIME_FLAG | ZTRP_HASMIN_FLAG | ZTRP_HASMAX_FLAG);
        SetDoubleMin(kEverythingCount, 0.9);
        SetDoubleMax(kEverythingCount, 10.7);
        SetParamInfo(
            kEverythingGain, "Gain", "dB", ZTRP_DOUBLE_PARAM,
            ZTRP_DESIGNTIME_FLAG | ZTRP_RUNTIME_FLAG | ZTRP_EXPORTED_FLAG | ZTRP_HASMAX_FLAG);
        SetDoubleMax(kEverythingGain, 12.5);
        SetParamInfo(kEverythingLoud, "Loud", nullptr, ZTRP_BOOLEAN_PARAM,
                     ZTRP_DESIGNTIME_FLAG | ZTRP_RUNTIME_FLAG);
        SetParamInfo(kEverythingShape, "Shape", nullptr, ZTRP_COMBO_PARAM, ZTRP_DESIGNTIME_FLAG);
        SetComboItemLabel(kEverythingShape, 0, "Round");
        SetComboItemLabel(kEverythingShape, 1, "Square");
        SetComboItemLabel(kEverythingShape, 2, "Star");
        SetParamInfo(kEverythingName, "Name", nullptr, ZTRP_STRING_PARAM, ZTRP_DESIGNTIME_FLAG);
        SetParamInfo(kEverythingFire, "Fire", nullptr, ZTRP_COMMAND_PARAM,
                     ZTRP_DESIGNTIME_FLAG | ZTRP_RUNTIME_FLAG);
        SetParamInfo(kEverythingPath, "Path", "Text files (*.txt)|*.txt||", ZTRP_FILE_PARAM,
                     ZTRP_DESIGNTIME_FLAG);
    }

    ~CEverything() override { delete m_page.data(); }

    STDMETHOD(SetParam)(int ID, ZTR_PARAM_VALUE* pValue) override {
        switch (ID) {
            case kEverythingCount:
                m_count = pValue->value.i;
                return S_OK;
            case kEverythingGain:
                m_gain = pValue->value.d;
                return S_OK;
            case kEverythingLoud:
                m_loud = pValue->value.i;
                return S_OK;
            case kEverythingShape:
                m_shape = pValue->value.i;
                return S_OK;
            case kEverythingName:
                m_name = pValue->value.pch != nullptr ? pValue->value.pch : "";
                return S_OK;
            case kEverythingFire:
                // The name tells how often the command ran.
                m_name = "fired " + std::to_string(++m_fired);
                return S_OK;
            case kEverythingPath:
                m_path = pValue->value.pch != nullptr ? pValue->value.pch : "";
                return S_OK;
            default:
                return E_FAIL;
        }
    }

    STDMETHOD(GetParam)(int ID, ZTR_PARAM_VALUE* pValue) override {
        switch (ID) {
            case kEverythingCount:
                pValue->value.i = m_count;
                return S_OK;
            case kEverythingGain:
                pValue->value.d = m_gain;
                return S_OK;
            case kEverythingLoud:
                pValue->value.i = m_loud;
                return S_OK;
            case kEverythingShape:
                pValue->value.i = m_shape;
                return S_OK;
            case kEverythingName:
                pValue->value.pch = const_cast<char*>(m_name.c_str());
                return S_OK;
            case kEverythingPath:
                pValue->value.pch = const_cast<char*>(m_path.c_str());
                return S_OK;
            default:
                return E_FAIL;
        }
    }

    STDMETHOD(OpenCustomDlg)(HWND* pWnd) override {
        if (m_page.isNull()) {
            m_page = new CEverythingPage([this] { NotifyCustomDlgChange(); },
                                         [this](std::string name) { m_name = std::move(name); });
        }
        *pWnd = ztr::ToHwnd(m_page.data());
        return S_OK;
    }

    STDMETHOD(CloseCustomDlg)() override {
        delete m_page.data();
        return S_OK;
    }

    STDMETHOD(OnPaint)(HDC, RECT) override { return S_OK; }
    STDMETHOD(Execute)(DWORD, DWORD) override { return S_OK; }

private:
    int m_count = 3;
    double m_gain = -1.5;
    int m_loud = 1;
    int m_shape = 2;
    std::string m_name = "box";
    int m_fired = 0;
    std::string m_path = "/tmp/in.txt";
    QPointer<QWidget> m_page;
};

class CThreadWitness : public CZtrBlock {
public:
    explicit CThreadWitness(const CLSID* pCLSID) : CZtrBlock(pCLSID) {
        SetBlockDescription("Tells on which thread it took its rate.");
        SetActivePolling();
        SetParamInfo(kWitnessRate, "Rate", nullptr, ZTRP_DOUBLE_PARAM,
                     ZTRP_DESIGNTIME_FLAG | ZTRP_RUNTIME_FLAG);
        SetParamInfo(kWitnessThread, "Thread", nullptr, ZTRP_STRING_PARAM, ZTRP_DESIGNTIME_FLAG);
    }

    STDMETHOD(SetParam)(int ID, ZTR_PARAM_VALUE* pValue) override {
        if (ID != kWitnessRate)
            return ID == kWitnessThread ? S_OK : E_FAIL;
        CZtrSingleLock lock(&m_rateLock);
        m_rate = pValue->value.d;
        m_thread =
            std::this_thread::get_id() == m_creator ? kWitnessCreatingThread : kWitnessOwnThread;
        return S_OK;
    }

    STDMETHOD(GetParam)(int ID, ZTR_PARAM_VALUE* pValue) override {
        CZtrSingleLock lock(&m_rateLock);
        if (ID == kWitnessRate) {
            pValue->value.d = m_rate;
            return S_OK;
        }
        if (ID == kWitnessThread) {
            m_threadText = m_thread;
            pValue->value.pch = const_cast<char*>(m_threadText.c_str());
            return S_OK;
        }
        return E_FAIL;
    }

    STDMETHOD(Init)() override {
        SetPollingTime(5);
        return S_OK;
    }
    STDMETHOD(Execute)(DWORD, DWORD) override { return S_OK; }

private:
    CZtrCriticalSection m_rateLock;  // SetParam (any thread) against GetParam
    const std::thread::id m_creator = std::this_thread::get_id();
    double m_rate = 1.0;
    std::string m_thread = "none";
    std::string m_threadText;
};

HRESULT CreateThreadWitness(IUnknown** ppNewComponent, const CLSID* pCLSID) {
    auto* block = new (std::nothrow) CThreadWitness(pCLSID);
    *ppNewComponent = static_cast<IZontaraBlockEx*>(block);
    return block != nullptr ? S_OK : E_FAIL;
}

HRESULT CreateEverything(IUnknown** ppNewComponent, const CLSID* pCLSID) {
    auto* block = new (std::nothrow) CEverything(pCLSID);
    *ppNewComponent = static_cast<IZontaraBlockEx*>(block);
    return block != nullptr ? S_OK : E_FAIL;
}

void BuildAbout(QDialog* dialog) {
    dialog->setWindowTitle(QStringLiteral("About the dialog test blocks"));
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(new QLabel(QStringLiteral("Dialog test blocks"), dialog));
}

__attribute__((constructor)) void LoadLibraryHook() {
    ZtrInstallSdkGui();
    ZtrInitSDK(ZTR_THIS_MODULE());
    ZtrSetDialogTemplate(kAboutDialog, BuildAbout);
}

__attribute__((destructor)) void UnloadLibraryHook() {
    ZtrDoneSDK();
}

CFactoryData everythingInfo(&CLSID_DialogEverything, CreateEverything, "Everything", "ZtrTest",
                            "3.1", "Tests.Dialogs", true, false);
CFactoryData witnessInfo(&CLSID_DialogThreadWitness, CreateThreadWitness, "ThreadWitness",
                         "ZtrTest", "1.0", "Tests.Dialogs", true, false);

}  // namespace
