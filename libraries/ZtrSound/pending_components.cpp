// The components of the table whose blocks are not written yet, each kept at its place in the
// table. A block that is written replaces its line here by its own entry.
#include "sound_clsids.h"
#include "zontara/sdk/component_table.h"

ZTR_PENDING_COMPONENT(SoundAudioFileReader, &CLSID_SoundAudioFileReader, "AudioFileReader",
                      "Kelvora", "1.0", "Sound.Input;Input.Sound");
ZTR_PENDING_COMPONENT(SoundAudioFileReaderOld, &CLSID_SoundAudioFileReaderOld, "AudioFileReader",
                      "Kelvora", "1.0", "Unsupported.Sound.Input");
ZTR_PENDING_COMPONENT(SoundAudioFileReaderExternalClock, &CLSID_SoundAudioFileReaderExternalClock,
                      "AudioFileReaderExternalClock", "Kelvora", "1.0", "Unsupported.Sound.Input");
ZTR_PENDING_COMPONENT(SoundWaveFileReaderVariableSpeed, &CLSID_SoundWaveFileReaderVariableSpeed,
                      "WaveFileReaderVariableSpeed", "Kelvora", "2.2", "Sound.Input;Input.Sound");
ZTR_PENDING_COMPONENT(SoundWaveFileReaderVariableSpeedExternalClock,
                      &CLSID_SoundWaveFileReaderVariableSpeedExternalClock,
                      "WaveFileReaderVariableSpeedExternalClock", "Kelvora", "2.2",
                      "Sound.Input;Input.Sound");
ZTR_PENDING_COMPONENT(SoundWaveFileReaderOld, &CLSID_SoundWaveFileReaderOld, "WaveFileReaderOld",
                      "Kelvora", "2.2", "Unsupported.Sound.Input");
ZTR_PENDING_COMPONENT(SoundWaveFileReaderOldSync, &CLSID_SoundWaveFileReaderOldSync,
                      "WaveFileReaderOldSync", "Kelvora", "2.2", "Unsupported.Sound.Input");
