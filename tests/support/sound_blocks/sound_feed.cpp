#include "sound_feed.h"

#include <algorithm>

#include "sound_test_support.h"
#include "zontara/datatypes/le_codec.h"

namespace soundtest {

IDTSoundBuffer* AsSoundBuffer(IZontaraDatatype* object) {
    void* sound = nullptr;
    if (object == nullptr || FAILED(object->QueryInterface(IID_IDTSoundBuffer, &sound))) {
        return nullptr;
    }
    object->Release();
    return static_cast<IDTSoundBuffer*>(sound);
}

IDTSoundBuffer* SoundFeed::SetInput(int ID, DWORD channels, DWORD samples, DWORD frequency) {
    return AsSoundBuffer(host.scheduler.SetInput(ID, CLSID_DTSoundBuffer,
                                                 SoundInitData(channels, samples, frequency)));
}

void SoundFeed::Fill(int ID, DWORD channel, const std::vector<float>& samples) {
    IDTSoundBuffer* buffer = AsSoundBuffer(host.scheduler.Input(ID));
    DWORD count = 0;
    buffer->GetMaxNumSamples(&count);
    float* target = nullptr;
    buffer->GetBuffer(channel, &target);
    std::copy_n(samples.begin(), std::min<std::size_t>(count, samples.size()), target);
}

std::vector<float> SoundFeed::Published(DWORD channel, int ID) {
    const auto publications = host.scheduler.Published(ID);
    if (publications.empty()) {
        return {};
    }
    const gentest::Bytes init = host.scheduler.OutputInitData(ID);
    const DWORD samples = ztr::le::LoadU32(init.data() + 4);
    return ChannelOf(publications.back().serialized, samples, channel);
}

int SoundFeed::Publications(int ID) {
    return static_cast<int>(host.scheduler.Published(ID).size());
}

}  // namespace soundtest
