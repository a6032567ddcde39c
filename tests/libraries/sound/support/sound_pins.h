// Sound and matrix values fed to a block's inputs on the fake host, and the channels and elements
// its outputs published, for the tests of the processing blocks.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "generic_host.h"
#include "sound_test_support.h"
#include "zontara/datatypes/le_codec.h"
#include "zontara/datatypes/math.h"
#include "zontara/datatypes/sound.h"

namespace soundtest {

using Samples = std::vector<float>;
using Channels = std::vector<Samples>;

// Input ID becomes a new sound buffer at `rate` holding `channels` (of equal lengths).
inline IDTSoundBuffer* FeedSound(gentest::GenericScheduler& scheduler, int ID,
                                 const Channels& channels, DWORD rate = 44100) {
    const auto samples = static_cast<DWORD>(channels.empty() ? 0 : channels[0].size());
    IZontaraDatatype* object = scheduler.SetInput(
        ID, CLSID_DTSoundBuffer, SoundInitData(static_cast<DWORD>(channels.size()), samples, rate));
    IDTSoundBuffer* sound = nullptr;
    EXPECT_EQ(object->QueryInterface(IID_IDTSoundBuffer, reinterpret_cast<void**>(&sound)), S_OK);
    sound->Release();  // the scheduler keeps the object
    for (DWORD c = 0; c < channels.size(); ++c) {
        for (DWORD i = 0; i < samples; ++i) {
            sound->SetSample(c, i, channels[c][i]);
        }
    }
    return sound;
}

// The same samples written again into the buffer input ID already holds.
inline void Refill(gentest::GenericScheduler& scheduler, int ID, const Channels& channels) {
    IDTSoundBuffer* sound = nullptr;
    ASSERT_EQ(
        scheduler.Input(ID)->QueryInterface(IID_IDTSoundBuffer, reinterpret_cast<void**>(&sound)),
        S_OK);
    sound->Release();
    for (DWORD c = 0; c < channels.size(); ++c) {
        for (DWORD i = 0; i < channels[c].size(); ++i) {
            sound->SetSample(c, i, channels[c][i]);
        }
    }
}

// Every channel of a published sound buffer.
inline Channels ChannelsOf(const gentest::Bytes& serialized, DWORD channels, DWORD samples) {
    Channels out;
    for (DWORD c = 0; c < channels; ++c) {
        out.push_back(ChannelOf(serialized, samples, c));
    }
    return out;
}

inline gentest::Bytes MatrixInitData(bool isFloat, int rows, int columns) {
    gentest::Bytes b;
    dttest::AppendU32(b, isFloat ? 1 : 0);
    dttest::AppendU32(b, static_cast<DWORD>(rows));
    dttest::AppendU32(b, static_cast<DWORD>(columns));
    return b;
}

// Input ID becomes a real rows x columns matrix of `elements` (row after row).
inline void FeedMatrix(gentest::GenericScheduler& scheduler, int ID, int rows, int columns,
                       std::vector<double> elements) {
    IZontaraDatatype* object =
        scheduler.SetInput(ID, CLSID_DTMatrix, MatrixInitData(true, rows, columns));
    IDTMatrix* matrix = nullptr;
    ASSERT_EQ(object->QueryInterface(IID_IDTMatrix, reinterpret_cast<void**>(&matrix)), S_OK);
    matrix->Release();
    ASSERT_EQ(matrix->SetDoubleMatrix(elements.data()), S_OK);
}

// The elements of a published real matrix, row after row.
inline std::vector<double> ElementsOf(const gentest::Bytes& serialized) {
    std::vector<double> out;
    for (std::size_t at = 0; at + 8 <= serialized.size(); at += 8) {
        out.push_back(ztr::le::LoadF64(serialized.data() + at));
    }
    return out;
}

}  // namespace soundtest
