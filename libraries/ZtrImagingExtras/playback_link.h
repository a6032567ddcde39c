// What the playback-control dialog shares with the file reader that owns it: the playback
// state and the frame fields both sides write whole (each one atomic value, no lock), and what
// the dialog asks of its block (the interval, the caption, the icon, the host's notices). The
// AVI readers move their current frame themselves; the media readers only take requests (a seek
// target, a step) that they carry out in their next execution.
#pragma once

#include <atomic>
#include <string>

namespace ztr::extras {

// The playback states, and the block icon that shows each.
enum PlaybackState : int {
    kNotInitialised = 0,
    kInitialised = 1,
    kStopped = 2,
    kPaused = 3,
    kPlaying = 4,
};
constexpr int IconOfPlaybackState(int state) {
    switch (state) {
        case kStopped:
            return 3;
        case kPaused:
            return 2;
        case kPlaying:
            return 1;
        default:
            return 0;
    }
}

// The step requests of the media variant.
enum StepRequest : int {
    kNoStep = 0,
    kStepForward = 1,  // ten frames on
    kStepBack = 2,     // ten frames back
    kStepToStart = 3,
    kStepToEnd = 4,
};

class CPlaybackLink {
public:
    enum class Kind { kAvi, kMedia };

    virtual ~CPlaybackLink() = default;
    virtual Kind PlaybackKind() const = 0;
    virtual int StartFrame() = 0;
    virtual int StopFrame() = 0;
    // The media variant's realtime mode, where positioning is the graph's own.
    virtual bool Realtime() = 0;
    // "label <file name>".
    virtual std::string Caption() = 0;
    virtual void ShowStateIcon() = 0;
    virtual void CustomDialogChanged() = 0;

    std::atomic<int> m_playState{kNotInitialised};
    // AVI variant: the frame shown next; media variant: the position read back from the graph.
    std::atomic<int> m_currentFrame{0};
    // Media variant only: -1 none.
    std::atomic<int> m_seekTarget{-1};
    std::atomic<int> m_stepRequest{kNoStep};
};

}  // namespace ztr::extras
