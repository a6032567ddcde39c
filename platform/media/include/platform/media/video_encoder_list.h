// The video encoders a movie writer can use: those of this machine's libavcodec whose streams the
// AVI muxer stores, and that can take 24-bit BGR pictures (directly or through libswscale), with
// the settings of the compression dialog each one honours. Asked of the libraries at run time.
#pragma once

#include <string>
#include <vector>

namespace ztr::media {

struct VideoEncoderInfo {
    std::string name;         // FFmpeg's short name, what VideoCompressionOptions::encoder holds
    std::string description;  // FFmpeg's long name
    bool lossless = false;    // decodes back to the very pixels it was given
    bool quality = false;     // a quality scale
    bool keyFrames = false;   // has inter frames, so key frames can be spaced
    bool dataRate = false;    // aims at a bit rate
};

// In FFmpeg's order of registration; raw video (the uncompressed choice) is not among them.
std::vector<VideoEncoderInfo> AviVideoEncoders();

// The entry of `name` in AviVideoEncoders(); false when this machine has no such encoder.
bool FindAviVideoEncoder(const std::string& name, VideoEncoderInfo* info);

}  // namespace ztr::media
