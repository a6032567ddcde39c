// The block behind every plug-in component: it finds its plug-in from its own class id's registry
// entries, opens the effect and presents it as a block (one parameter per effect parameter, a
// program choice, sound pins one per channel or per channel pair, a MIDI input for instruments),
// processing one buffer per pass, with the effect's editor as its custom dialog.
#pragma once

#include <memory>
#include <vector>

#include "vst2_abi.h"
#include "vst_effect.h"
#include "vst_midi_events.h"
#include "zontara/datatypes/sound_pins.h"
#include "zontara/sdk/block.h"

namespace ztr::vst {
class EditorWindow;
}

inline constexpr UINT kVSTAboutDialog = 22000;
inline constexpr DWORD kVSTIcon = 22001;

class CVSTHostBlock : public CZtrBlock {
public:
    enum Layout { kStereo = 0, kMono = 1 };

    explicit CVSTHostBlock(const CLSID* pCLSID);
    ~CVSTHostBlock() override;

    // Whether the constructor opened the plug-in's effect (the factory refuses the block if not).
    bool HasPlugin() const { return m_effect.IsOpen(); }

    STDMETHOD(SetParam)(int ID, ZTR_PARAM_VALUE* pValue) override;
    STDMETHOD(GetParam)(int ID, ZTR_PARAM_VALUE* pValue) override;
    STDMETHOD(Init)() override;
    STDMETHOD(Start)() override;
    STDMETHOD(Execute)(DWORD dwFlags, DWORD dwParams) override;
    STDMETHOD(Stop)() override;
    STDMETHOD(Done)() override;
    STDMETHOD(OpenCustomDlg)(HWND* pWnd) override;
    STDMETHOD(CloseCustomDlg)() override;

    // Tells the host every effect parameter may have changed (the editor changes them itself).
    void NotifyEffectParams();

private:
    bool OpenPlugin();
    void DeclareParams();
    void BuildInputs();
    void BuildOutputs();
    std::string PinLabel(int32_t propertiesOpcode, int pin, Layout layout);
    HRESULT CheckInputs();
    HRESULT ReadInputs();
    void ReadMidi();
    // Points the effect's mapped outputs at the output pins' channels, locking the pins (*locked
    // counts them, also on failure).
    HRESULT LockOutputChannels(int* locked);
    HRESULT WriteOutputs();

    ztr::vst::Effect m_effect;
    std::unique_ptr<ztr::vst::EditorWindow> m_editor;
    Layout m_inputLayout = kStereo;
    Layout m_outputLayout = kStereo;
    int m_programID = -1;
    int m_inputsID = -1;
    int m_outputsID = -1;
    int m_midiInput = -1;
    int m_audioInputs = 0;
    int m_audioOutputs = 0;
    ZTR_SOUNDBUFFER_INIT_DATA m_outputInitData{2, 1024, 44100};
    int m_samplingRate = 44100;
    int m_blockSize = 1024;
    std::vector<std::vector<float>> m_inputBuffers;
    std::vector<std::vector<float>> m_outputBuffers;
    std::vector<float*> m_inputPointers;
    std::vector<float*> m_outputPointers;
    ztr::vst::MidiEvents m_midi;
};
