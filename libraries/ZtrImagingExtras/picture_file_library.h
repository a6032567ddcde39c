// Single pictures in and out of image files through the picture-file library (FreeImage). Kept
// apart from every other header, as the library's own header declares Windows types that clash
// with the platform layer's: only plain types cross this boundary.
#pragma once

#include <cstdint>
#include <string>

namespace ztr::extras {

class LoadedPicture;

enum class PictureLoad { Loaded, NotFound, UnknownFormat, NotReadable, Failed };
// Reads the file into *picture (its format found from its first bytes).
PictureLoad LoadPicture(const std::string& fileName, LoadedPicture* picture);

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
    // (1, 8 or 24; 24 in blue-green-red order), converted from the file's depth.
    void CopyTopDown(std::uint8_t* rows, int pitch, unsigned bitsPerPixel) const;
    void Drop();

private:
    friend PictureLoad LoadPicture(const std::string& fileName, LoadedPicture* picture);
    void* m_bitmap = nullptr;
};

// What a file name's extension says about writing pictures of 24 bits a pixel to it.
enum class PictureFormatCheck { Writable, UnknownFormat, NotWritable, No24Bits };
PictureFormatCheck CheckWritableFormat(const std::string& fileName);

enum class PictureSave { Saved, NotConverted, Failed };
// Writes 24-bit blue-green-red rows (the top row first when topDown) to `target`, in the format
// of `formatName`'s extension.
PictureSave SavePicture(const std::string& formatName, const std::string& target,
                        const std::uint8_t* rows, int width, int height, int pitch, bool topDown);

}  // namespace ztr::extras
