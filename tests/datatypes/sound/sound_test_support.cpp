#include "sound_test_support.h"

namespace soundtest {

namespace {

[[maybe_unused]] const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new RegisteredLibraries({ZTR_SOUND_DATATYPE_PATH}));

}  // namespace

Bytes SoundInitData(DWORD channels, DWORD samples, DWORD frequency) {
    Bytes bytes;
    AppendU32(bytes, channels);
    AppendU32(bytes, samples);
    AppendU32(bytes, frequency);
    return bytes;
}

Ptr<IDTSoundBuffer> MakeSoundBuffer(DWORD channels, DWORD samples, DWORD frequency) {
    Ptr<IDTSoundBuffer> buffer = Create<IDTSoundBuffer>(CLSID_DTSoundBuffer, IID_IDTSoundBuffer);
    Bytes initData = SoundInitData(channels, samples, frequency);
    EXPECT_EQ(buffer->Init(initData.data()), S_OK);
    return buffer;
}

}  // namespace soundtest
