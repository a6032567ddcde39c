#include "alsa_device.h"

#include <alsa/asoundlib.h>

#include <cstring>

namespace ztr::audio {

namespace {

std::string AlsaText(const char* what, int code) {
    return std::string(what) + ": " + snd_strerror(code);
}

// Interleaved frames of the layer's format, a period and a buffer of ringPeriods periods.
int Configure(snd_pcm_t* pcm, const OpenParams& params, std::string* error) {
    snd_pcm_hw_params_t* hw = nullptr;
    snd_pcm_hw_params_alloca(&hw);
    int rc = snd_pcm_hw_params_any(pcm, hw);
    const auto fail = [&](const char* what) {
        *error = AlsaText(what, rc);
        return rc;
    };
    if (rc < 0) {
        return fail("no configuration");
    }
    if ((rc = snd_pcm_hw_params_set_access(pcm, hw, SND_PCM_ACCESS_RW_INTERLEAVED)) < 0) {
        return fail("interleaved access refused");
    }
    const snd_pcm_format_t format =
        params.format.bitsPerSample == 8 ? SND_PCM_FORMAT_U8 : SND_PCM_FORMAT_S16_LE;
    if ((rc = snd_pcm_hw_params_set_format(pcm, hw, format)) < 0) {
        return fail("sample format refused");
    }
    if ((rc = snd_pcm_hw_params_set_channels(pcm, hw, params.format.channels)) < 0) {
        return fail("channel count refused");
    }
    if ((rc = snd_pcm_hw_params_set_rate(pcm, hw, params.format.rate, 0)) < 0) {
        return fail("sampling rate refused");
    }
    snd_pcm_uframes_t period = params.periodFrames;
    int dir = 0;
    if ((rc = snd_pcm_hw_params_set_period_size_near(pcm, hw, &period, &dir)) < 0) {
        return fail("period refused");
    }
    snd_pcm_uframes_t buffer =
        static_cast<snd_pcm_uframes_t>(params.periodFrames) * params.ringPeriods;
    if ((rc = snd_pcm_hw_params_set_buffer_size_near(pcm, hw, &buffer)) < 0) {
        return fail("buffer size refused");
    }
    if ((rc = snd_pcm_hw_params(pcm, hw)) < 0) {
        return fail("configuration refused");
    }
    return 0;
}

class AlsaDevice : public ThreadedDevice {
public:
    AlsaDevice(snd_pcm_t* pcm, const OpenParams& params, PeriodCallback callback)
        : ThreadedDevice(params, std::move(callback)), m_pcm(pcm) {}
    ~AlsaDevice() override {
        Stop();
        snd_pcm_close(m_pcm);
    }

protected:
    bool Prepare() override {
        const int rc = snd_pcm_prepare(m_pcm);
        if (rc < 0) {
            SetError(AlsaText("cannot prepare the device", rc));
            return false;
        }
        return true;
    }
    void Release() override { snd_pcm_drop(m_pcm); }

    bool CapturePeriod(std::uint8_t* data) override {
        return Transfer(data, [this](std::uint8_t* at, snd_pcm_uframes_t frames) {
            return snd_pcm_readi(m_pcm, at, frames);
        });
    }
    bool PlayPeriod(const std::uint8_t* data) override {
        return Transfer(const_cast<std::uint8_t*>(data),
                        [this](std::uint8_t* at, snd_pcm_uframes_t frames) {
                            return snd_pcm_writei(m_pcm, at, frames);
                        });
    }

private:
    // A whole period, resuming after an underrun or overrun (the device goes on; the lost time
    // is the stream's, not an error).
    template <class Io>
    bool Transfer(std::uint8_t* data, Io io) {
        const std::size_t frameBytes = Params().format.BytesPerFrame();
        snd_pcm_uframes_t left = Params().periodFrames;
        while (left > 0 && !Stopping()) {
            const snd_pcm_sframes_t done = io(data, left);
            if (done < 0) {
                const int rc = snd_pcm_recover(m_pcm, static_cast<int>(done), 1);
                if (rc < 0) {
                    SetError(AlsaText("device lost", rc));
                    return false;
                }
                continue;
            }
            left -= static_cast<snd_pcm_uframes_t>(done);
            data += static_cast<std::size_t>(done) * frameBytes;
        }
        return true;
    }

    snd_pcm_t* m_pcm;
};

}  // namespace

std::unique_ptr<Device> OpenAlsaDevice(const std::string& name, const OpenParams& params,
                                       PeriodCallback callback, std::string* error) {
    snd_pcm_t* pcm = nullptr;
    const snd_pcm_stream_t stream =
        params.direction == Direction::Capture ? SND_PCM_STREAM_CAPTURE : SND_PCM_STREAM_PLAYBACK;
    int rc = snd_pcm_open(&pcm, name.c_str(), stream, 0);
    if (rc < 0) {
        *error = AlsaText(("cannot open ALSA device \"" + name + "\"").c_str(), rc);
        return nullptr;
    }
    if (Configure(pcm, params, error) < 0) {
        snd_pcm_close(pcm);
        return nullptr;
    }
    return std::make_unique<AlsaDevice>(pcm, params, std::move(callback));
}

void AppendAlsaDevices(std::vector<DeviceInfo>& devices) {
    void** hints = nullptr;
    if (snd_device_name_hint(-1, "pcm", &hints) < 0) {
        return;
    }
    for (void** hint = hints; *hint != nullptr; ++hint) {
        char* name = snd_device_name_get_hint(*hint, "NAME");
        char* desc = snd_device_name_get_hint(*hint, "DESC");
        char* io = snd_device_name_get_hint(*hint, "IOID");
        if (name != nullptr) {
            DeviceInfo info;
            info.name = std::string("alsa:") + name;
            info.description = desc != nullptr ? desc : name;
            // No IOID: the PCM goes both ways.
            info.capture = io == nullptr || std::strcmp(io, "Input") == 0;
            info.playback = io == nullptr || std::strcmp(io, "Output") == 0;
            devices.push_back(std::move(info));
        }
        std::free(name);
        std::free(desc);
        std::free(io);
    }
    snd_device_name_free_hint(hints);
}

}  // namespace ztr::audio
