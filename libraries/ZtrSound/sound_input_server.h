// CSoundInputServer: the base through which a block captures from an input device of the audio
// device layer. All instances share one table with a record per capture device; a device has at
// most one client. Each captured period becomes a pooled sound buffer on the device thread; a
// clients thread hands the newest waiting one to the client (ZtrDataCallback), so a slow client
// loses the older ones, never the newest.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "platform/types.h"
#include "wave_file.h"
#include "zontara/datatypes/sound.h"

class CSoundInputServer {
public:
    CSoundInputServer();
    virtual ~CSoundInputServer();
    CSoundInputServer(const CSoundInputServer&) = delete;
    CSoundInputServer& operator=(const CSoundInputServer&) = delete;

    enum Result { kOk = 0, kOpenFailed = 2, kHasClient = 3, kStartFailed = 9, kNoSuchDevice = 12 };

    static int GetNumDevices();
    static std::string GetDeviceName(int device);

    int Open(int device, const WaveFormatRecord& format, DWORD samplesPerBuffer);
    int Close(int device);
    int Start(int device);
    int Stop(int device);

    // On the device's clients thread, with each captured buffer; the client copies what it needs
    // before it returns.
    virtual void ZtrDataCallback(int device, IDTSoundBuffer* buffer);
    // On the device's thread, once, when the device stopped by itself: no buffer follows. `text`
    // is the message for the user, ending in a line break.
    virtual void ZtrDeviceLost(int device, const std::string& text);

    bool IsStartedOn(int device) const;

private:
    std::vector<std::atomic<bool>> m_started;
};
