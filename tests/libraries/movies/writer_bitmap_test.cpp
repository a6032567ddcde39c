// AviWriter and the bitmap readers on the block host. The writer's files are read back by
// ffprobe (frame count, size, rate, key frames) and by ffmpeg (pixel-exact when uncompressed or
// lossless); its "Video Compression" dialog is answered as a user answers it (offscreen, a
// picture of it in the build tree's screenshots folder). The readers take bitmaps written here
// with both header kinds, palettes and both row orders, and refuse damaged ones with a message.
#include <gtest/gtest.h>

#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSlider>
#include <QtWidgets/QSpinBox>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "extras_pins.h"
#include "imaging_extras_ids.h"
#include "movie_clips.h"
#include "platform/media/video_encoder_list.h"

namespace {

using extrastest::At;
using gentest::GenericHost;

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(gentest::MakeEnvironment());

enum { kWriterFile, kWriterRate, kCompression, kRealtime };

// Frame n of the writer tests: every byte a function of its place and n.
void Paint(IplImage* image, int n) {
    for (int y = 0; y < image->height; ++y) {
        for (int x = 0; x < image->width * 3; ++x) {
            At<std::uint8_t>(image, x, y) = static_cast<std::uint8_t>(x * 3 + y * 5 + n * 17);
        }
    }
}

// The writer's input: a 64 x 48 image in the bitmap form it writes.
IplImage* FeedFrame(GenericHost& host) {
    return extrastest::FeedImage(host.scheduler, 0,
                                 {movietest::kWidth, movietest::kHeight, IPL_DEPTH_8U, 3, true});
}

// The frames' places in the stream, as ffprobe reads them.
std::vector<std::string> Places(const std::string& path) {
    return movietest::ProbePackets(path, "pts");
}

std::vector<std::string> Numbers(std::initializer_list<int> values) {
    std::vector<std::string> texts;
    for (int value : values) {
        texts.push_back(std::to_string(value));
    }
    return texts;
}

TEST(AviWriter, UncompressedFramesReadBackExactlyFromTheFirstFrameOn) {
    const std::string path = movietest::ClipFolder() + "/written.avi";
    GenericHost host(CLSID_ImagingExtrasAviWriter);
    host.Connect();
    ASSERT_EQ(host.SetText(kWriterFile, path), S_OK);
    ASSERT_EQ(host.SetInt(kRealtime, 0), S_OK);
    IplImage* image = FeedFrame(host);
    ASSERT_EQ(host.Init(), S_OK);
    ASSERT_EQ(host.Start(), S_OK);
    std::vector<std::vector<std::uint8_t>> sent;
    for (int n = 0; n < 10; ++n) {
        Paint(image, n);
        // As the engine counts a producer's images: 1 for the first; time plays no part.
        host.scheduler.SetInputStamp(0, static_cast<DWORD>(n + 1), 5000);
        ASSERT_EQ(host.Execute(), S_OK);
        sent.emplace_back(image->imageData, image->imageData + movietest::kFrameBytes);
    }
    ASSERT_EQ(host.Done(), S_OK);
    EXPECT_EQ(Places(path), Numbers({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(movietest::ProbeVideo(path, "nb_frames"), "10");
    EXPECT_EQ(movietest::ProbeVideo(path, "duration"), "0.400000");
    EXPECT_EQ(movietest::ProbeVideo(path, "width"), std::to_string(movietest::kWidth));
    EXPECT_EQ(movietest::ProbeVideo(path, "height"), std::to_string(movietest::kHeight));
    EXPECT_EQ(movietest::ProbeVideo(path, "r_frame_rate"), "25/1");
    EXPECT_EQ(movietest::ProbeVideo(path, "codec_name"), "rawvideo");
    const auto frames = movietest::DecodedFrames(path);
    ASSERT_EQ(frames.size(), sent.size());
    for (std::size_t n = 0; n < frames.size(); ++n) {
        EXPECT_EQ(frames[n], sent[n]) << "frame " << n;
    }
}

TEST(AviWriter, RealtimeIndexIsTheTimeSinceTheFirstFrameInFrames) {
    // In the engine's order: Start while no image has come (the input's stamp is still 0), then
    // the images, stamped by the engine clock, which has run for hours.
    constexpr DWORD kFirst = 0xFFFFFFFF - 500;  // and the clock wraps within the second
    const struct {
        const char* name;
        std::vector<DWORD> offsets;  // ms after the first image
        std::vector<std::string> places;
        const char* frames;
        const char* duration;
    } cases[] = {
        {"a second on", {0, 40, 1000}, Numbers({0, 1, 25}), "26", "1.040000"},
        {"images within a period share it", {0, 10, 39, 80}, Numbers({0, 2}), "3", "0.120000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = movietest::ClipFolder() + "/realtime.avi";
        GenericHost host(CLSID_ImagingExtrasAviWriter);
        host.Connect();
        ASSERT_EQ(host.SetText(kWriterFile, path), S_OK);
        IplImage* image = FeedFrame(host);
        ASSERT_EQ(host.Init(), S_OK);
        ASSERT_EQ(host.Start(), S_OK);
        DWORD counter = 0;
        for (DWORD offset : c.offsets) {
            Paint(image, static_cast<int>(counter));
            host.scheduler.SetInputStamp(0, ++counter, kFirst + offset);
            ASSERT_EQ(host.Execute(), S_OK);
        }
        ASSERT_EQ(host.Done(), S_OK);
        // Places skipped are empty frames: the stream keeps its timing.
        EXPECT_EQ(Places(path), c.places);
        EXPECT_EQ(movietest::ProbeVideo(path, "nb_frames"), c.frames);
        EXPECT_EQ(movietest::ProbeVideo(path, "duration"), c.duration);
    }
}

TEST(AviWriter, FileNamesWithoutTheExtensionAreCorrected) {
    struct Case {
        const char* given;
        const char* stored;
        HRESULT result;
    };
    const Case cases[] = {
        {"clip", "clip.avi", E_FAIL},
        {"CLIP.AVI", "CLIP.AVI", S_OK},  // in any case
        {"Clip.Avi", "Clip.Avi", S_OK},
        {"my.avi.old", "my.avi.old.avi", E_FAIL},  // the extension is the end of the name
        {"a.avi", "a.avi", S_OK},
    };
    for (const Case& c : cases) {
        GenericHost host(CLSID_ImagingExtrasAviWriter);
        host.Connect();
        EXPECT_EQ(host.SetText(kWriterFile, c.given), c.result) << c.given;
        EXPECT_EQ(host.GetText(kWriterFile), c.stored);
        const std::vector<std::string> notified =
            c.result == S_OK ? std::vector<std::string>{}
                             : std::vector<std::string>{"NotifyParamChange 0"};
        EXPECT_EQ(host.manager.Calls(), notified) << c.given;
    }
}

// A file that cannot be made (here its folder would lie under a plain file, which no user may
// make, root included) fails Init with the file's name and the system's reason.
TEST(AviWriter, AFileThatCannotBeMadeIsNamedWithTheSystemsReason) {
    const std::string plain = movietest::ClipFolder() + "/plain-file";
    std::ofstream(plain) << "not a folder";
    const std::string path = plain + "/written.avi";
    GenericHost host(CLSID_ImagingExtrasAviWriter);
    host.Connect();
    ASSERT_EQ(host.SetText(kWriterFile, path), S_OK);
    FeedFrame(host);
    EXPECT_EQ(host.Init(), E_FAIL);
    EXPECT_EQ(host.manager.Texts(ZTRM_ERROR_LEVEL),
              (std::vector<std::string>{"Cannot create " + path + " File\n",
                                        "cannot open \"" + path + "\": Not a directory\n"}));
    EXPECT_EQ(host.Done(), S_OK);
    std::filesystem::remove(plain);
}

TEST(AviWriter, AnInputWithoutA24BitBitmapFormIsRefused) {
    GenericHost host(CLSID_ImagingExtrasAviWriter);
    host.Connect();
    ASSERT_EQ(host.SetText(kWriterFile, movietest::ClipFolder() + "/gray.avi"), S_OK);
    extrastest::FeedImage(host.scheduler, 0, {16, 8, IPL_DEPTH_8U, 1, false});
    EXPECT_EQ(host.Init(), E_FAIL);
    EXPECT_EQ(host.manager.Texts(ZTRM_ERROR_LEVEL),
              std::vector<std::string>{"Unsupported input image format: must be convertible to "
                                       "RGB24 DIB (see Windows Documentation)\n"});
}

// Answers the next modal "Video Compression" dialog: `act` sets its controls, then OK (or Cancel)
// is clicked. False when no such dialog came.
class CompressionAnswer {
public:
    CompressionAnswer(std::function<void(QDialog*)> act, bool ok) {
        auto* poll = new QTimer;
        auto tries = std::make_shared<int>(0);
        auto answered = m_answered;
        QObject::connect(poll, &QTimer::timeout, [poll, tries, answered, act, ok] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (dialog != nullptr && dialog->windowTitle() == QStringLiteral("Video Compression")) {
                act(dialog);
                auto* buttons = dialog->findChild<QDialogButtonBox*>();
                QTest::mouseClick(
                    buttons->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel),
                    Qt::LeftButton);
                *answered = true;
                poll->deleteLater();
            } else if (++*tries > 500) {
                poll->deleteLater();
            }
        });
        poll->start(10);
    }
    bool Answered() const { return *m_answered; }

private:
    std::shared_ptr<bool> m_answered = std::make_shared<bool>(false);
};

template <class W>
W* Control(QDialog* dialog, const char* name) {
    return dialog->findChild<W*>(QString::fromLatin1(name));
}

// Picks the compressor whose FFmpeg name is `encoder` ("" for full frames).
void Pick(QDialog* dialog, const std::string& encoder) {
    auto* compressor = Control<QComboBox>(dialog, "compressor");
    const int at = compressor->findData(QString::fromStdString(encoder));
    ASSERT_GE(at, 0) << encoder;
    compressor->setCurrentIndex(at);
}

// The writer's "Video Compression" command, answered by `act` and OK or Cancel.
void ChooseCompression(GenericHost& host, std::function<void(QDialog*)> act, bool ok = true) {
    CompressionAnswer answer(std::move(act), ok);
    EXPECT_EQ(host.Command(kCompression), S_OK);
    EXPECT_TRUE(answer.Answered());
}

// A writer whose "Video Compression" dialog chose `encoder`, writing into `path`.
void ConnectCompressedWriter(GenericHost& host, const std::string& encoder,
                             const std::string& path) {
    host.Connect();
    ChooseCompression(host, [&](QDialog* dialog) { Pick(dialog, encoder); });
    ASSERT_EQ(host.SetText(kWriterFile, path), S_OK);
}

// Ten 64 x 48 frames at counters 0 to 9 into `path`; the frames sent.
std::vector<std::vector<std::uint8_t>> WriteTenFrames(GenericHost& host, const std::string& path) {
    EXPECT_EQ(host.SetText(kWriterFile, path), S_OK);
    EXPECT_EQ(host.SetInt(kRealtime, 0), S_OK);
    IplImage* image = FeedFrame(host);
    std::vector<std::vector<std::uint8_t>> sent;
    EXPECT_EQ(host.Init(), S_OK) << testing::PrintToString(host.manager.Texts(ZTRM_ERROR_LEVEL));
    EXPECT_EQ(host.Start(), S_OK);
    for (int n = 0; n < 10; ++n) {
        Paint(image, n);
        host.scheduler.SetInputStamp(0, static_cast<DWORD>(n), 0);
        EXPECT_EQ(host.Execute(), S_OK);
        sent.emplace_back(image->imageData, image->imageData + movietest::kFrameBytes);
    }
    EXPECT_EQ(host.Done(), S_OK);
    return sent;
}

// The key frame flags of the video packets, one letter each: K key frame, _ other.
std::string KeyFlags(const std::string& path) {
    std::string flags;
    for (const std::string& f : movietest::ProbePackets(path, "flags")) {
        flags += !f.empty() && f[0] == 'K' ? 'K' : '_';
    }
    return flags;
}

// The bytes of the video stream's packets.
std::size_t StreamBytes(const std::string& path) {
    std::size_t bytes = 0;
    for (const std::string& size : movietest::ProbePackets(path, "size")) {
        bytes += std::stoul(size);
    }
    return bytes;
}

TEST(AviWriterCompression, EachAvailableEncoderWritesFramesFfprobeReads) {
    struct Case {
        const char* encoder;
        const char* codecName;
        const char* enabled;   // quality, key frames, data rate in the dialog
        double maxDifference;  // mean over a frame's bytes; 0: lossless, decoded exactly
    };
    const Case cases[] = {
        {"mjpeg", "mjpeg", "101", 8.0},
        {"ffv1", "ffv1", "010", 0.0},
        {"huffyuv", "huffyuv", "000", 0.0},
        {"mpeg4", "mpeg4", "111", 8.0},
    };
    int present = 0;
    for (const Case& c : cases) {
        if (!ztr::media::FindAviVideoEncoder(c.encoder, nullptr)) {
            continue;
        }
        ++present;
        const std::string path = movietest::ClipFolder() + "/" + c.encoder + ".avi";
        GenericHost host(CLSID_ImagingExtrasAviWriter);
        host.Connect();
        std::string enabled;
        ChooseCompression(host, [&](QDialog* dialog) {
            Pick(dialog, c.encoder);
            for (const char* name : {"quality", "keyFrames", "dataRate"}) {
                enabled += Control<QWidget>(dialog, name)->isEnabled() ? '1' : '0';
            }
            if (std::string(c.encoder) == "mjpeg") {
                std::filesystem::create_directories(ZTR_SCREENSHOT_DIR);
                EXPECT_TRUE(dialog->grab().save(
                    QStringLiteral(ZTR_SCREENSHOT_DIR "/video_compression_dialog.png")));
            }
        });
        EXPECT_EQ(enabled, c.enabled) << c.encoder;
        EXPECT_EQ(host.manager.Calls(), std::vector<std::string>{"NotifyPrivateDataChange"});
        const auto sent = WriteTenFrames(host, path);
        EXPECT_EQ(movietest::ProbeVideo(path, "codec_name"), c.codecName);
        EXPECT_EQ(movietest::ProbeVideo(path, "nb_read_frames"), "10") << c.encoder;
        EXPECT_EQ(movietest::ProbeVideo(path, "width"), std::to_string(movietest::kWidth));
        EXPECT_EQ(movietest::ProbeVideo(path, "height"), std::to_string(movietest::kHeight));
        EXPECT_EQ(movietest::ProbeVideo(path, "r_frame_rate"), "25/1") << c.encoder;
        const auto frames = movietest::DecodedFrames(path);
        ASSERT_EQ(frames.size(), sent.size()) << c.encoder;
        for (std::size_t n = 0; n < frames.size(); ++n) {
            if (c.maxDifference == 0.0) {
                EXPECT_EQ(frames[n], sent[n]) << c.encoder << " frame " << n;
            } else {
                // Near its own picture, the right way up, and nearer to it than to the others.
                EXPECT_LT(movietest::MeanDifference(frames[n].data(), sent[n].data(),
                                                    movietest::kFrameBytes),
                          c.maxDifference)
                    << c.encoder << " frame " << n;
                EXPECT_EQ(movietest::ClosestFrame(sent, frames[n].data()), static_cast<int>(n));
            }
        }
    }
    EXPECT_GT(present, 0) << "none of mjpeg, ffv1, huffyuv, mpeg4 in this libavcodec";
}

TEST(AviWriterCompression, KeyFrameEveryIsHonouredAndOffMakesEveryFrameAKeyFrame) {
    ASSERT_TRUE(ztr::media::FindAviVideoEncoder("mpeg4", nullptr)) << "no mpeg4 encoder";
    struct Case {
        bool keyFrames;
        int every;
        const char* flags;
    };
    const Case cases[] = {{true, 4, "K___K___K_"}, {false, 4, "KKKKKKKKKK"}};
    for (const Case& c : cases) {
        GenericHost host(CLSID_ImagingExtrasAviWriter);
        host.Connect();
        ChooseCompression(host, [&](QDialog* dialog) {
            Pick(dialog, "mpeg4");
            Control<QCheckBox>(dialog, "keyFrames")->setChecked(c.keyFrames);
            Control<QSpinBox>(dialog, "keyFrameEvery")->setValue(c.every);
        });
        const std::string path = movietest::ClipFolder() + "/keys.avi";
        WriteTenFrames(host, path);
        EXPECT_EQ(KeyFlags(path), c.flags);
    }
}

TEST(AviWriterCompression, QualityAndDataRateDecideHowMuchIsKept) {
    ASSERT_TRUE(ztr::media::FindAviVideoEncoder("mpeg4", nullptr)) << "no mpeg4 encoder";
    // The size of the file the settings give.
    auto written = [](const std::function<void(QDialog*)>& set) {
        GenericHost host(CLSID_ImagingExtrasAviWriter);
        host.Connect();
        ChooseCompression(host, [&](QDialog* dialog) {
            Pick(dialog, "mpeg4");
            set(dialog);
        });
        const std::string path = movietest::ClipFolder() + "/sized.avi";
        WriteTenFrames(host, path);
        return StreamBytes(path);
    };
    const auto best = written([](QDialog* d) { Control<QSlider>(d, "quality")->setValue(100); });
    const auto worst = written([](QDialog* d) { Control<QSlider>(d, "quality")->setValue(0); });
    // With a data rate the quality slider is set aside.
    auto atRate = [&](int quality, int rate) {
        return written([=](QDialog* d) {
            Control<QSlider>(d, "quality")->setValue(quality);
            Control<QCheckBox>(d, "dataRate")->setChecked(true);
            Control<QSpinBox>(d, "dataRateKBps")->setValue(rate);
        });
    };
    const auto lowRate = atRate(100, 2);
    const auto highRate = atRate(0, 500);
    EXPECT_GT(best, worst * 2);
    EXPECT_LT(lowRate, best);
    EXPECT_GT(highRate, worst * 2);
}

TEST(AviWriterCompression, CancelKeepsTheChoiceAndTheDialogShowsIt) {
    ASSERT_TRUE(ztr::media::FindAviVideoEncoder("mjpeg", nullptr)) << "no mjpeg encoder";
    GenericHost host(CLSID_ImagingExtrasAviWriter);
    host.Connect();
    ChooseCompression(host, [](QDialog* dialog) {
        Pick(dialog, "mjpeg");
        Control<QSlider>(dialog, "quality")->setValue(40);
    });
    host.manager.ClearCalls();
    std::string shown;
    int quality = -1;
    ChooseCompression(
        host,
        [&](QDialog* dialog) {
            shown =
                Control<QComboBox>(dialog, "compressor")->currentData().toString().toStdString();
            quality = Control<QSlider>(dialog, "quality")->value();
            Pick(dialog, "");
        },
        false);
    EXPECT_EQ(shown, "mjpeg");
    EXPECT_EQ(quality, 40);
    EXPECT_TRUE(host.manager.Calls().empty());
    const std::string path = movietest::ClipFolder() + "/kept.avi";
    WriteTenFrames(host, path);
    EXPECT_EQ(movietest::ProbeVideo(path, "codec_name"), "mjpeg");
    // The choice is the block's own: a new block writes full frames.
    GenericHost fresh(CLSID_ImagingExtrasAviWriter);
    fresh.Connect();
    WriteTenFrames(fresh, path);
    EXPECT_EQ(movietest::ProbeVideo(path, "codec_name"), "rawvideo");
}

TEST(AviWriterCompression, CompressedStreamsKeepSkippedAndRepeatedIndices) {
    ASSERT_TRUE(ztr::media::FindAviVideoEncoder("mjpeg", nullptr)) << "no mjpeg encoder";
    const std::string path = movietest::ClipFolder() + "/gaps.avi";
    GenericHost host(CLSID_ImagingExtrasAviWriter);
    ASSERT_NO_FATAL_FAILURE(ConnectCompressedWriter(host, "mjpeg", path));
    ASSERT_EQ(host.SetInt(kRealtime, 0), S_OK);
    IplImage* image = FeedFrame(host);
    ASSERT_EQ(host.Init(), S_OK);
    ASSERT_EQ(host.Start(), S_OK);
    std::vector<std::vector<std::uint8_t>> kept;
    for (const DWORD counter : {0u, 1u, 1u, 4u}) {
        Paint(image, static_cast<int>(kept.size() * 3 + counter));
        host.scheduler.SetInputStamp(0, counter, 0);
        ASSERT_EQ(host.Execute(), S_OK);
        if (counter != 1u || kept.size() < 2) {  // the second image at index 1 is not written
            kept.emplace_back(image->imageData, image->imageData + movietest::kFrameBytes);
        }
    }
    ASSERT_EQ(host.Done(), S_OK);
    EXPECT_EQ(movietest::ProbeVideo(path, "nb_frames"), "5");  // indices 2 and 3 empty
    const auto frames = movietest::DecodedFrames(path);
    ASSERT_EQ(frames.size(), kept.size());
    for (std::size_t n = 0; n < frames.size(); ++n) {
        EXPECT_EQ(movietest::ClosestFrame(kept, frames[n].data()), static_cast<int>(n));
    }
}

TEST(AviWriterCompression, AnEncoderThatRefusesTheFramesFailsInitWithoutAFile) {
    // H.261 takes only its two picture sizes, never 64 x 48.
    ASSERT_TRUE(ztr::media::FindAviVideoEncoder("h261", nullptr)) << "no h261 encoder";
    const std::string path = movietest::ClipFolder() + "/refused.avi";
    GenericHost host(CLSID_ImagingExtrasAviWriter);
    ASSERT_NO_FATAL_FAILURE(ConnectCompressedWriter(host, "h261", path));
    FeedFrame(host);
    EXPECT_EQ(host.Init(), E_FAIL);
    EXPECT_EQ(host.manager.Texts(ZTRM_ERROR_LEVEL),
              std::vector<std::string>{"Cannot create compressed stream\n"});
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(host.Done(), S_OK);
}

// A bitmap file: the file header, the DIB header of the kind asked for, the palette, the rows.
struct Bitmap {
    int width;
    int height;  // negative: top-down
    int bits;
    bool core = false;
};

std::vector<std::uint8_t> BitmapFile(const Bitmap& b, std::uint8_t seed) {
    std::vector<std::uint8_t> out = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    auto put = [&](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        }
    };
    if (b.core) {
        put(12, 4), put(static_cast<std::uint32_t>(b.width), 2),
            put(static_cast<std::uint32_t>(b.height), 2), put(1, 2),
            put(static_cast<std::uint32_t>(b.bits), 2);
    } else {
        put(40, 4), put(static_cast<std::uint32_t>(b.width), 4),
            put(static_cast<std::uint32_t>(b.height), 4), put(1, 2),
            put(static_cast<std::uint32_t>(b.bits), 2);
        for (int i = 0; i < 6; ++i) {
            put(0, 4);
        }
    }
    if (b.bits == 8) {
        for (int i = 0; i < 256; ++i) {  // a gray ramp
            for (int k = 0; k < (b.core ? 3 : 3); ++k) {
                out.push_back(static_cast<std::uint8_t>(i));
            }
            if (!b.core) {
                out.push_back(0);
            }
        }
    }
    const int stride = ((b.width * b.bits + 31) / 32) * 4;
    const int rows = b.height < 0 ? -b.height : b.height;
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < stride; ++x) {
            out.push_back(static_cast<std::uint8_t>(seed + x * 7 + y * 31));
        }
    }
    return out;
}

enum { kPath, kMode, kRate, kRefresh, kReload };

TEST(BitmapRead, BothHeaderKindsPalettesAndRowOrdersGiveTheirImages) {
    struct Case {
        const char* name;
        Bitmap bitmap;
        int channels;
        BOOL flipped;
    };
    const Case cases[] = {
        {"rgb24.bmp", {5, 3, 24}, 3, TRUE},      {"gray8.bmp", {6, 4, 8}, 1, TRUE},
        {"topdown.bmp", {5, -3, 24}, 3, FALSE},  {"core24.bmp", {5, 3, 24, true}, 3, TRUE},
        {"core8.bmp", {6, 2, 8, true}, 1, TRUE},
    };
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> file = BitmapFile(c.bitmap, 3);
        GenericHost host(CLSID_ImagingExtrasBitmapReadSync);
        host.Connect();
        ASSERT_EQ(host.SetText(kPath, movietest::WriteFile(c.name, file)), S_OK);
        host.scheduler.SetInput(0, CLSID_DTScalar, extrastest::ScalarInit(true));
        ASSERT_EQ(host.Init(), S_OK)
            << c.name << testing::PrintToString(host.manager.Texts(ZTRM_ERROR_LEVEL));
        const ZTR_IMAGE_INIT_DATA format =
            extrastest::ImageRecord(host.scheduler.OutputInitData(0));
        EXPECT_EQ(format.iWidth, c.bitmap.width) << c.name;
        EXPECT_EQ(format.iHeight, c.bitmap.height < 0 ? -c.bitmap.height : c.bitmap.height);
        EXPECT_EQ(format.iNumberOfChannels, c.channels) << c.name;
        EXPECT_EQ(format.bFlipped, c.flipped) << c.name;
        ASSERT_EQ(host.Execute(), S_OK);
        // Memory row r of the image is file row r (both keep the file's row order); with the
        // gray ramp palette an 8-bit index is its own gray level.
        IplImage* image = extrastest::OutputImage(host.scheduler);
        const int stride = ((c.bitmap.width * c.bitmap.bits + 31) / 32) * 4;
        const std::size_t pixels = file.size() - static_cast<std::size_t>(stride * image->height);
        for (int y = 0; y < image->height; ++y) {
            for (int x = 0; x < c.bitmap.width * c.channels; ++x) {
                ASSERT_EQ(At<std::uint8_t>(image, x, y), file[pixels + y * stride + x])
                    << c.name << " " << x << "," << y;
            }
        }
        host.Done();
    }
}

TEST(BitmapRead, BadFilesAreRefusedWithAMessage) {
    std::vector<std::uint8_t> cut = BitmapFile({8, 8, 24}, 1);
    cut.resize(cut.size() - 10);
    std::vector<std::uint8_t> huge = BitmapFile({4, 4, 24}, 1);
    huge[18] = 0xFF, huge[19] = 0xFF, huge[20] = 0xFF;  // a width the pixels cannot cover
    std::vector<std::uint8_t> notBm = BitmapFile({4, 4, 24}, 1);
    notBm[0] = 'X';
    const std::vector<std::pair<const char*, std::vector<std::uint8_t>>> cases = {
        {"short.bmp", {'B', 'M', 1, 2}},
        {"notbm.bmp", notBm},
        {"cut.bmp", cut},
        {"huge.bmp", huge},
    };
    for (const auto& [name, bytes] : cases) {
        GenericHost host(CLSID_ImagingExtrasBitmapRead);
        host.Connect();
        ASSERT_EQ(host.SetText(kPath, movietest::WriteFile(name, bytes)), S_OK);
        EXPECT_EQ(host.Init(), E_FAIL) << name;
        EXPECT_EQ(host.manager.Texts(ZTRM_ERROR_LEVEL).size(), 1u)
            << name << ": " << testing::PrintToString(host.manager.Texts(ZTRM_ERROR_LEVEL));
    }
}

TEST(BitmapRead, ReloadTakesAnySizeAndTheNewPathMustFit) {
    const std::string first = movietest::WriteFile("first.bmp", BitmapFile({5, 3, 24}, 1));
    const std::string bigger = movietest::WriteFile("bigger.bmp", BitmapFile({7, 3, 24}, 1));
    GenericHost host(CLSID_ImagingExtrasBitmapRead);
    host.Connect();
    ASSERT_EQ(host.SetText(kPath, first), S_OK);
    ASSERT_EQ(host.Init(), S_OK);
    ASSERT_NE(host.scheduler.WakeEvent(), nullptr);  // manual mode: woken by Refresh
    EXPECT_EQ(host.SetText(kPath, bigger), E_FAIL);
    EXPECT_EQ(host.GetText(kPath), first);
    EXPECT_EQ(host.manager.Texts(ZTRM_ERROR_LEVEL),
              std::vector<std::string>{
                  "The selected bitmap file is incompatible with the image format in use!\n"});
    movietest::WriteFile("first.bmp", BitmapFile({7, 3, 24}, 9));
    EXPECT_EQ(host.Command(kReload), S_OK);
    host.Done();
}

TEST(BitmapRead, RefreshModeSwitchesWhichParameterIsEnabled) {
    GenericHost host(CLSID_ImagingExtrasBitmapRead);
    host.Connect();
    EXPECT_NE(host.Info()->pParam[kRate].dwFlags & ZTRP_DISABLED_FLAG, 0u);
    ASSERT_EQ(host.SetInt(kMode, 1), S_OK);
    EXPECT_EQ(host.manager.Calls(),
              (std::vector<std::string>{"EnableParam 2 1", "EnableParam 3 0"}));
    EXPECT_EQ(host.Info()->pParam[kRate].dwFlags & ZTRP_DISABLED_FLAG, 0u);
    EXPECT_NE(host.Info()->pParam[kRefresh].dwFlags & ZTRP_DISABLED_FLAG, 0u);
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
