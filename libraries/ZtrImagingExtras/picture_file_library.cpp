#include "picture_file_library.h"

#include <FreeImage.h>

#include <filesystem>
#include <system_error>

namespace ztr::extras {

namespace {

FIBITMAP* Bitmap(void* bitmap) {
    return static_cast<FIBITMAP*>(bitmap);
}

// The picture-file library's masks of a 24-bit pixel in memory order blue, green, red.
constexpr unsigned kRedMask = 0xFF;
constexpr unsigned kGreenMask = 0xFF00;
constexpr unsigned kBlueMask = 0xFF0000;

}  // namespace

unsigned LoadedPicture::BitsPerPixel() const {
    return Loaded() ? FreeImage_GetBPP(Bitmap(m_bitmap)) : 0;
}

unsigned LoadedPicture::Width() const {
    return Loaded() ? FreeImage_GetWidth(Bitmap(m_bitmap)) : 0;
}

unsigned LoadedPicture::Height() const {
    return Loaded() ? FreeImage_GetHeight(Bitmap(m_bitmap)) : 0;
}

void LoadedPicture::CopyTopDown(std::uint8_t* rows, int pitch, unsigned bitsPerPixel) const {
    if (!Loaded() || rows == nullptr)
        return;
    FreeImage_ConvertToRawBits(rows, Bitmap(m_bitmap), pitch, bitsPerPixel, kRedMask, kGreenMask,
                               kBlueMask, TRUE);
}

void LoadedPicture::Drop() {
    if (m_bitmap != nullptr)
        FreeImage_Unload(Bitmap(m_bitmap));
    m_bitmap = nullptr;
}

PictureLoad LoadPicture(const std::string& fileName, LoadedPicture* picture) {
    picture->Drop();
    std::error_code error;
    if (fileName.empty() || !std::filesystem::exists(fileName, error))
        return PictureLoad::NotFound;
    const FREE_IMAGE_FORMAT format = FreeImage_GetFileType(fileName.c_str(), 16);
    if (format == FIF_UNKNOWN)
        return PictureLoad::UnknownFormat;
    if (!FreeImage_FIFSupportsReading(format))
        return PictureLoad::NotReadable;
    FIBITMAP* bitmap = FreeImage_Load(format, fileName.c_str(), 0);
    if (bitmap == nullptr)
        return PictureLoad::Failed;
    picture->m_bitmap = bitmap;
    return PictureLoad::Loaded;
}

PictureFormatCheck CheckWritableFormat(const std::string& fileName) {
    const FREE_IMAGE_FORMAT format = FreeImage_GetFIFFromFilename(fileName.c_str());
    if (format == FIF_UNKNOWN)
        return PictureFormatCheck::UnknownFormat;
    if (!FreeImage_FIFSupportsWriting(format))
        return PictureFormatCheck::NotWritable;
    if (!FreeImage_FIFSupportsExportBPP(format, 24))
        return PictureFormatCheck::No24Bits;
    return PictureFormatCheck::Writable;
}

PictureSave SavePicture(const std::string& formatName, const std::string& target,
                        const std::uint8_t* rows, int width, int height, int pitch, bool topDown) {
    FIBITMAP* bitmap =
        FreeImage_ConvertFromRawBits(const_cast<BYTE*>(rows), width, height, pitch, 24, kRedMask,
                                     kGreenMask, kBlueMask, topDown ? TRUE : FALSE);
    if (bitmap == nullptr)
        return PictureSave::NotConverted;
    const FREE_IMAGE_FORMAT format = FreeImage_GetFIFFromFilename(formatName.c_str());
    const BOOL saved = FreeImage_Save(format, bitmap, target.c_str(), 0);
    FreeImage_Unload(bitmap);
    return saved ? PictureSave::Saved : PictureSave::Failed;
}

}  // namespace ztr::extras
