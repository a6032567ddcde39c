// Single pictures in and out of image files through the picture-file library (FreeImage). Kept
// apart from every other header, as the library's own header declares Windows types that clash
// with the platform layer's: only plain types cross this boundary. Every call into the library
// is made under the process's one picture-library lock (extras_freeimage.h): the library keeps
// state of its own that two threads must not use at once.
#pragma once

#include <cstdint>
#include <string>

namespace ztr::extras {

class LoadedPicture;

// The largest picture read: no real picture comes near it, and one that claims more is refused
// before its pixels are read. The bytes are those of its samples as the library holds them.
constexpr unsigned kLargestPictureSide = 1u << 15;
constexpr std::uint64_t kMostPicturePixels = std::uint64_t{1} << 28;
constexpr std::uint64_t kMostPictureBytes = std::uint64_t{1} << 30;

enum class PictureLoad {
    Loaded,
    NotFound,
    NotOpened,  // something other than a readable regular file stands at the name
    UnknownFormat,
    NotReadable,
    Refused,  // its size or its kind of samples is not taken
    Failed
};
// Reads the file into *picture (its format found from its first bytes), brought to 1 bit a pixel
// (black and white), 8-bit grey or 24-bit colour (picture_layout.h, picture_samples.h): a palette
// picture through its palette. Every outcome but Loaded and the format ones says why in *why.
PictureLoad LoadPicture(const std::string& fileName, LoadedPicture* picture, std::string* why);

// A picture read from a file, owned until it is dropped (or the object goes).
class LoadedPicture {
public:
    LoadedPicture() = default;
    ~LoadedPicture() { Drop(); }
    LoadedPicture(const LoadedPicture&) = delete;
    LoadedPicture& operator=(const LoadedPicture&) = delete;

    bool Loaded() const { return m_bitmap != nullptr; }
    unsigned BitsPerPixel() const;
    unsigned Width() const;
    unsigned Height() const;
    // The pixels written row by row, the top row first, `pitch` bytes apart, at `bitsPerPixel`
    // (1, 8 or 24; 24 in blue-green-red order): a copy of rows at the picture's own depth.
    void CopyTopDown(std::uint8_t* rows, int pitch, unsigned bitsPerPixel) const;
    void Drop();

private:
    friend PictureLoad LoadPicture(const std::string& fileName, LoadedPicture* picture,
                                   std::string* why);
    void* m_bitmap = nullptr;
};

// What a file name's extension says about writing pictures of 24 bits a pixel to it.
enum class PictureFormatCheck { Writable, UnknownFormat, NotWritable, No24Bits };
PictureFormatCheck CheckWritableFormat(const std::string& fileName);

// WriteFailed: the file took no more (a full disk); what was written of it is removed.
enum class PictureSave { Saved, NotConverted, Failed, WriteFailed };
// Writes 24-bit blue-green-red rows (the top row first when topDown) to `target`, in the format
// of `formatName`'s extension. *writeError: the file, and the system's reason, of a WriteFailed.
PictureSave SavePicture(const std::string& formatName, const std::string& target,
                        const std::uint8_t* rows, int width, int height, int pitch, bool topDown,
                        std::string* writeError = nullptr);

}  // namespace ztr::extras
