// The conversion blocks on the fake host: a sound buffer to a matrix (one column per channel)
// and back, the format of ConvertFromMatrixEx and its refusals, and BufferDescription's scalars.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generic_host.h"
#include "sound_clsids.h"
#include "sound_pins.h"
#include "zontara/datatypes/le_codec.h"

namespace {

using gentest::GenericHost;
using soundtest::Channels;
using soundtest::ChannelsOf;
using soundtest::ElementsOf;
using soundtest::FeedMatrix;
using soundtest::FeedSound;

const Channels kStereo = {{0.5f, -1.0f, 0.25f, 0.125f}, {0.1f, 1.0f, -0.75f, 0.0f}};

// Row s holds (left s, right s); the matrix fed to ConvertFromMatrix gives the samples back.
TEST(SoundMatrixConversion, StereoToAMatrixAndBack) {
    GenericHost toMatrix{CLSID_SoundConvertToMatrix};
    toMatrix.Connect();
    FeedSound(toMatrix.scheduler, 0, kStereo);
    ASSERT_EQ(toMatrix.Init(), S_OK);
    EXPECT_EQ(toMatrix.scheduler.OutputInitData(0), soundtest::MatrixInitData(true, 4, 2));
    ASSERT_EQ(toMatrix.Execute(), S_OK);
    const std::vector<double> elements =
        ElementsOf(toMatrix.scheduler.Published(0).back().serialized);
    std::vector<double> expected;
    for (std::size_t s = 0; s < 4; ++s) {
        expected.push_back(kStereo[0][s]);
        expected.push_back(kStereo[1][s]);
    }
    EXPECT_EQ(elements, expected);
    toMatrix.Done();

    GenericHost fromMatrix{CLSID_SoundConvertFromMatrix};
    fromMatrix.Connect();
    ASSERT_EQ(fromMatrix.SetInt(0, 22050), S_OK);
    FeedMatrix(fromMatrix.scheduler, 0, 4, 2, elements);
    ASSERT_EQ(fromMatrix.Init(), S_OK);
    ASSERT_EQ(fromMatrix.Check(), S_OK);
    EXPECT_EQ(fromMatrix.scheduler.OutputInitData(0), soundtest::SoundInitData(2, 4, 22050));
    ASSERT_EQ(fromMatrix.Execute(), S_OK);
    EXPECT_EQ(ChannelsOf(fromMatrix.scheduler.Published(0).back().serialized, 2, 4), kStereo);
    fromMatrix.Done();
    EXPECT_EQ(toMatrix.scheduler.OpenLocks() + fromMatrix.scheduler.OpenLocks(), 0);
}

// The plain variant reads doubles only: an integer matrix is refused before anything runs.
TEST(SoundMatrixConversion, PlainVariantRefusesAnIntegerMatrix) {
    GenericHost host{CLSID_SoundConvertFromMatrix};
    host.Connect();
    host.scheduler.SetInput(0, CLSID_DTMatrix, soundtest::MatrixInitData(false, 4, 2));
    EXPECT_EQ(host.Init(), E_FAIL);
    EXPECT_EQ(host.manager.Texts(ZTRM_SEVERE_ERROR_LEVEL),
              std::vector<std::string>{"input matrix must have real (double) entries!\n"});
}

TEST(SoundMatrixConversion, ExVariantTakesTheFormatOfItsSoundInput) {
    GenericHost host{CLSID_SoundConvertFromMatrixEx};
    host.Connect();
    const ZTR_BLOCK_INFO* info = host.Info();
    ASSERT_EQ(info->iNumInputs, 2);
    EXPECT_EQ(info->pInput[0].dwFlags, static_cast<DWORD>(ZTRIF_REQUIRED_EXECUTION));
    EXPECT_EQ(info->pInput[1].dwFlags, static_cast<DWORD>(ZTRIF_REQUIRED_INITIALIZATION));
    std::vector<double> elements(1764 * 2);
    for (std::size_t k = 0; k < elements.size(); ++k) {
        elements[k] = static_cast<double>(k % 7) / 8;
    }
    FeedMatrix(host.scheduler, 0, 1764, 2, elements);
    host.scheduler.SetInput(1, CLSID_DTSoundBuffer, soundtest::SoundInitData(2, 1764, 48000));
    ASSERT_EQ(host.Init(), S_OK);
    ASSERT_EQ(host.Check(), S_OK);
    EXPECT_EQ(host.scheduler.OutputInitData(0), soundtest::SoundInitData(2, 1764, 48000));
    ASSERT_EQ(host.Execute(), S_OK);
    const Channels out = ChannelsOf(host.scheduler.Published(0).back().serialized, 2, 1764);
    for (std::size_t s = 0; s < 1764; ++s) {
        ASSERT_EQ(out[1][s], static_cast<float>(elements[2 * s + 1])) << "sample " << s;
    }
    host.Done();
    EXPECT_EQ(host.scheduler.OpenLocks(), 0);
}

TEST(SoundMatrixConversion, ExVariantRefusesAMatrixThatDoesNotFit) {
    struct Case {
        bool isFloat;
        int rows, columns;
        const char* message;
    };
    const Case cases[] = {
        {false, 1764, 2, "input matrix must have real (double) entries!\n"},
        {true, 1764, 1,
         "Number of channels of the input sound buffer differs from the number of columns of the "
         "input matrix!\n"},
        {true, 882, 2,
         "Number of samples of the input sound buffer differs from the number of rows of the "
         "input matrix!\n"},
    };
    for (const Case& c : cases) {
        GenericHost host{CLSID_SoundConvertFromMatrixEx};
        host.Connect();
        host.scheduler.SetInput(0, CLSID_DTMatrix,
                                soundtest::MatrixInitData(c.isFloat, c.rows, c.columns));
        host.scheduler.SetInput(1, CLSID_DTSoundBuffer, soundtest::SoundInitData(2, 1764, 44100));
        ASSERT_EQ(host.Init(), S_OK);
        EXPECT_EQ(host.Check(), E_FAIL);
        EXPECT_EQ(host.manager.Texts(ZTRM_SEVERE_ERROR_LEVEL), std::vector<std::string>{c.message});
    }
}

TEST(BufferDescription, SendsTheFormatAtEveryBuffer) {
    GenericHost host{CLSID_SoundBufferDescription};
    host.Connect();
    host.scheduler.SetInput(0, CLSID_DTSoundBuffer, soundtest::SoundInitData(2, 1764, 44100));
    ASSERT_EQ(host.Init(), S_OK);
    ASSERT_EQ(host.Execute(), S_OK);
    ASSERT_EQ(host.Execute(), S_OK);
    const DWORD expected[] = {2, 1764, 44100};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(host.scheduler.OutputInitData(i), gentest::ScalarInitData(false));
        const auto published = host.scheduler.Published(i);
        ASSERT_EQ(published.size(), 2u);
        for (const auto& p : published) {
            EXPECT_EQ(ztr::le::LoadU32(p.serialized.data()), expected[i]) << "output " << i;
        }
    }
    host.Done();
    EXPECT_EQ(host.scheduler.OpenLocks(), 0);
}

}  // namespace
