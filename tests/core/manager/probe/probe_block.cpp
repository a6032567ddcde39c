// The manager probe block and its library.
#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>
#include <string>

#include "platform/module.h"
#include "probe_ids.h"
#include "zontara/sdk/block.h"
#include "zontara/sdk/factory_data.h"
#include "zontara/sdk/sdk_startup.h"

const char* g_szLibName = "ManagerProbe";

namespace {

class CManagerProbe : public CZtrBlock {
public:
    explicit CManagerProbe(const CLSID* pCLSID) : CZtrBlock(pCLSID, 0, 0, kProbeNumParams) {
        SetBlockDescription("Calls the manager on command");
        SetPassive();
        SetParamInfo(kProbeCommand, "Command", nullptr, ZTRP_STRING_PARAM,
                     ZTRP_DESIGNTIME_FLAG | ZTRP_RUNTIME_FLAG);
        SetParamInfo(kProbeValue, "Value", nullptr, ZTRP_INTEGER_PARAM,
                     ZTRP_DESIGNTIME_FLAG | ZTRP_RUNTIME_FLAG);
        SetParamInfo(kProbeLabel, "Label", nullptr, ZTRP_STRING_PARAM, 0);
        SetNumIcons(kProbeNumIcons);
        for (int i = 0; i < kProbeNumIcons; ++i) {
            SetIconResourceID(i, 101 + i);
        }
    }

    STDMETHOD(SetParam)(int ID, ZTR_PARAM_VALUE* pValue) override {
        if (ID == kProbeValue) {
            std::lock_guard lock(m_mutex);
            m_value = pValue->value.i;
            return S_OK;
        }
        if (ID != kProbeCommand || pValue->castType != ZTRP_STRING_CAST) {
            return E_FAIL;
        }
        return Run(pValue->value.pch != nullptr ? pValue->value.pch : "");
    }

    STDMETHOD(GetParam)(int ID, ZTR_PARAM_VALUE* pValue) override {
        std::lock_guard lock(m_mutex);
        switch (ID) {
            case kProbeCommand:
                pValue->castType = ZTRP_STRING_CAST;
                pValue->value.pch = const_cast<char*>("");
                return S_OK;
            case kProbeValue:
                pValue->castType = ZTRP_INTEGER_CAST;
                pValue->value.i = m_value;
                return S_OK;
            case kProbeLabel:
                pValue->castType = ZTRP_STRING_CAST;
                pValue->value.pch = m_label.data();
                return S_OK;
            default:
                return E_FAIL;
        }
    }

    STDMETHOD(Execute)(DWORD, DWORD) override { return S_OK; }

private:
    HRESULT Run(const char* command) {
        char verb[16] = {};
        int arg = 0;
        int arg2 = 0;
        int used = 0;
        if (std::sscanf(command, "%15s%n", verb, &used) != 1) {
            return E_INVALIDARG;
        }
        const char* rest = command + used;
        const std::string name(verb);
        if (name == "message") {
            int textStart = 0;
            std::sscanf(rest, "%d %n", &arg, &textStart);
            Printf(static_cast<ZTR_ERROR_LEVEL>(arg), "%s", rest + textStart);
        } else if (name == "icon") {
            std::sscanf(rest, "%d", &arg);
            SetIcon(arg);
        } else if (name == "label") {
            const std::string label = GetLabel();
            std::lock_guard lock(m_mutex);
            m_label = label;
        } else if (name == "paint") {
            UpdatePaint();
        } else if (name == "private") {
            NotifyPrivateDataChange();
        } else if (name == "info") {
            NotifyBlockInfoChange();
        } else if (name == "dialog") {
            NotifyCustomDlgChange();
        } else if (name == "stop") {
            StopPatch();
        } else if (name == "unlock") {
            UnlockPatch();
        } else if (name == "param") {
            std::sscanf(rest, "%d", &arg);
            NotifyParamChange(arg);
        } else if (name == "value") {
            std::sscanf(rest, "%d", &arg);
            std::lock_guard lock(m_mutex);
            m_value = arg;
            return S_OK;
        } else if (name == "enable") {
            std::sscanf(rest, "%d %d", &arg, &arg2);
            EnableParam(arg, arg2);
        } else if (name == "quit") {
            std::sscanf(rest, "%d", &arg);
            QuitZontara(static_cast<DWORD>(arg));
        } else if (name == "activate") {
            std::sscanf(rest, "%d", &arg);
            SetBlockActivation(arg);
        } else {
            return E_INVALIDARG;
        }
        return ZtrGetErrorCode();
    }

    std::mutex m_mutex;  // the probe is called from several threads at once
    int m_value = 0;
    std::string m_label;
};

HRESULT CreateManagerProbe(IUnknown** ppNewComponent, const CLSID* pCLSID) {
    auto* block = new (std::nothrow) CManagerProbe(pCLSID);
    *ppNewComponent = static_cast<IZontaraBlockEx*>(block);
    return block != nullptr ? S_OK : E_FAIL;
}

__attribute__((constructor)) void LoadLibraryHook() {
    ZtrInitSDK(ZTR_THIS_MODULE());
}

__attribute__((destructor)) void UnloadLibraryHook() {
    ZtrDoneSDK();
}

CFactoryData probeInfo(&CLSID_ManagerProbe, CreateManagerProbe, "Probe", "ZtrTest", "1.0",
                       "Tests.Manager", true, false);

}  // namespace
