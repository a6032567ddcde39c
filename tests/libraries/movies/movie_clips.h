// Movie clips made for the tests by ffmpeg (testsrc pictures, 64 pixels wide so that a 24-bit
// row needs no padding), the frames ffmpeg itself decodes from them as bottom-up BGR24 bitmaps,
// and what ffprobe says about them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace movietest {

constexpr int kWidth = 64;
constexpr int kHeight = 48;
constexpr std::size_t kFrameBytes = kWidth * 3 * kHeight;

// A folder of this test process, made once.
const std::string& ClipFolder();
// ffmpeg -y <arguments> <folder/name>; the path, or "" when ffmpeg failed.
std::string MakeClip(const std::string& name, const std::string& arguments);
// testsrc at `rate` ("25", "30000/1001") for `seconds`, with the encoder arguments (which
// name the sound's codec too when withSound adds a tone).
std::string MakeTestClip(const std::string& name, const std::string& rate, double seconds,
                         const std::string& encoder, bool withSound = false);
// Every frame ffmpeg decodes from the file, each kFrameBytes of a bottom-up BGR24 bitmap.
std::vector<std::vector<std::uint8_t>> DecodedFrames(const std::string& path);
// ffprobe's value of one entry of the first video stream ("nb_frames", "r_frame_rate", ...).
std::string ProbeVideo(const std::string& path, const std::string& entry);
// ffprobe's value of one entry ("pts", "flags", "size") of each packet of the first video stream,
// in order.
std::vector<std::string> ProbePackets(const std::string& path, const std::string& entry);
// The mean absolute difference of two bitmaps of the same size.
double MeanDifference(const std::uint8_t* a, const std::uint8_t* b, std::size_t bytes);
// The index of the reference frame closest to `frame`.
int ClosestFrame(const std::vector<std::vector<std::uint8_t>>& frames, const std::uint8_t* frame);
// A copy of `bytes` written to folder/name, damaged by the caller's choice.
std::string WriteFile(const std::string& name, const std::vector<std::uint8_t>& bytes);
std::vector<std::uint8_t> ReadFile(const std::string& path);

}  // namespace movietest
