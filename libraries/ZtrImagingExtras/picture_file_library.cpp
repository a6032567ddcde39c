#include "picture_file_library.h"

#include <FreeImage.h>

#include <cerrno>
#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

#include "extras_freeimage.h"
#include "picture_bmp_head.h"
#include "picture_gif_end.h"
#include "picture_gif_size.h"
#include "picture_layout.h"
#include "picture_samples.h"
#include "picture_source.h"
#include "platform/system_file.h"

namespace ztr::extras {

namespace {

FIBITMAP* Bitmap(void* bitmap) {
    return static_cast<FIBITMAP*>(bitmap);
}

// The picture-file library's masks of a 24-bit pixel in memory order blue, green, red.
constexpr unsigned kRedMask = 0xFF;
constexpr unsigned kGreenMask = 0xFF00;
constexpr unsigned kBlueMask = 0xFF0000;

// The picture-file library reads the file through these, so that it reads the regular file that
// was opened and checked, never whatever a name stands for.
PictureSource& SourceOf(fi_handle handle) {
    return *static_cast<PictureSource*>(handle);
}

unsigned DLL_CALLCONV ReadFromFile(void* buffer, unsigned size, unsigned count, fi_handle handle) {
    if (size == 0)
        return 0;
    std::size_t read = 0;
    if (!SourceOf(handle).Read(buffer, static_cast<std::size_t>(size) * count, &read))
        return 0;
    return static_cast<unsigned>(read / size);
}

unsigned DLL_CALLCONV WriteToFile(void* buffer, unsigned size, unsigned count, fi_handle handle) {
    if (size == 0 || !SourceOf(handle).Write(buffer, static_cast<std::size_t>(size) * count))
        return 0;
    return count;
}

int DLL_CALLCONV SeekFile(fi_handle handle, long offset, int origin) {
    return SourceOf(handle).Seek(offset, origin) >= 0 ? 0 : -1;
}

long DLL_CALLCONV TellFile(fi_handle handle) {
    return static_cast<long>(SourceOf(handle).Position());
}

FreeImageIO FileAccess() {
    FreeImageIO io{};
    io.read_proc = ReadFromFile;
    io.write_proc = WriteToFile;
    io.seek_proc = SeekFile;
    io.tell_proc = TellFile;
    return io;
}

std::string FormatName(FREE_IMAGE_FORMAT format) {
    const char* name = FreeImage_GetFormatFromFIF(format);
    return name != nullptr ? name : "unknown";
}

PictureLoad Refuse(std::string* why, std::string text) {
    *why = std::move(text);
    return PictureLoad::Refused;
}

// The sides the file declares, read before any pixel; false (said in *why) when they cannot be.
bool ReadDeclaredSize(PictureSource& source, FreeImageIO& io, FREE_IMAGE_FORMAT format,
                      DeclaredSize* size, std::string* why) {
    if (format == FIF_GIF) {
        if (!ReadGifDeclaredSize(source.File(), size)) {
            *why = "its GIF headers are cut short or damaged";
            return false;
        }
        return true;
    }
    if (!FreeImage_FIFSupportsNoPixels(format)) {
        *why = "the size of a " + FormatName(format) +
               " picture cannot be checked before its pixels are read";
        return false;
    }
    FIBITMAP* header = FreeImage_LoadFromHandle(format, &io, &source, FIF_LOAD_NOPIXELS);
    if (header == nullptr) {
        *why = "its " + FormatName(format) + " header cannot be read";
        return false;
    }
    size->width = FreeImage_GetWidth(header);
    size->height = FreeImage_GetHeight(header);
    size->bitsPerPixel = FreeImage_GetBPP(header);
    FreeImage_Unload(header);
    return true;
}

// What the library refuses of files that other readers show, told to it in terms it takes: a BMP
// file with a later info header, a GIF file that ends early.
void MendForLibrary(FREE_IMAGE_FORMAT format, ztr::CSystemFile& file, PictureSource* source) {
    std::vector<std::uint8_t> bytes;
    long long at = 0;
    if (format == FIF_BMP && FirstVersionBmpHead(file, &bytes, &at))
        source->ReplaceHead(std::move(bytes), at);
    if (format == FIF_GIF && GifEndingFor(file, &bytes))
        source->ReplaceEnd(file.GetSize(), std::move(bytes));
}

bool IsWithinBounds(const DeclaredSize& size) {
    const std::uint64_t pixels = static_cast<std::uint64_t>(size.width) * size.height;
    return size.width <= kLargestPictureSide && size.height <= kLargestPictureSide &&
           pixels <= kMostPicturePixels && pixels * size.bitsPerPixel / 8 <= kMostPictureBytes;
}

}  // namespace

unsigned LoadedPicture::BitsPerPixel() const {
    std::lock_guard guard(PictureLibraryLock());
    return Loaded() ? FreeImage_GetBPP(Bitmap(m_bitmap)) : 0;
}

unsigned LoadedPicture::Width() const {
    std::lock_guard guard(PictureLibraryLock());
    return Loaded() ? FreeImage_GetWidth(Bitmap(m_bitmap)) : 0;
}

unsigned LoadedPicture::Height() const {
    std::lock_guard guard(PictureLibraryLock());
    return Loaded() ? FreeImage_GetHeight(Bitmap(m_bitmap)) : 0;
}

void LoadedPicture::CopyTopDown(std::uint8_t* rows, int pitch, unsigned bitsPerPixel) const {
    if (!Loaded() || rows == nullptr)
        return;
    std::lock_guard guard(PictureLibraryLock());
    FreeImage_ConvertToRawBits(rows, Bitmap(m_bitmap), pitch, bitsPerPixel, kRedMask, kGreenMask,
                               kBlueMask, TRUE);
}

void LoadedPicture::Drop() {
    if (m_bitmap != nullptr) {
        std::lock_guard guard(PictureLibraryLock());
        FreeImage_Unload(Bitmap(m_bitmap));
    }
    m_bitmap = nullptr;
}

PictureLoad LoadPicture(const std::string& fileName, LoadedPicture* picture, std::string* why) {
    picture->Drop();
    why->clear();
    if (fileName.empty())
        return PictureLoad::NotFound;
    ztr::CSystemFile file;
    if (!file.Open(fileName, ztr::kOpenRead, "picture file")) {
        *why = file.GetError();
        return file.GetErrorCode() == ENOENT ? PictureLoad::NotFound : PictureLoad::NotOpened;
    }
    std::lock_guard guard(PictureLibraryLock());
    FreeImageIO io = FileAccess();
    PictureSource source(file);
    const FREE_IMAGE_FORMAT format = FreeImage_GetFileTypeFromHandle(&io, &source, 16);
    if (format == FIF_UNKNOWN)
        return PictureLoad::UnknownFormat;
    if (!FreeImage_FIFSupportsReading(format))
        return PictureLoad::NotReadable;
    MendForLibrary(format, file, &source);
    DeclaredSize size;
    if (source.Seek(0, SEEK_SET) != 0 || !ReadDeclaredSize(source, io, format, &size, why)) {
        return Refuse(why, fileName + ": " + (why->empty() ? file.GetError() : *why));
    }
    if (!IsWithinBounds(size)) {
        return Refuse(why, fileName + ": a " + FormatName(format) + " picture of " +
                               std::to_string(size.width) + " x " + std::to_string(size.height) +
                               " pixels of " + std::to_string(size.bitsPerPixel) +
                               " bits is larger than any taken (at most " +
                               std::to_string(kLargestPictureSide) + " on a side, " +
                               std::to_string(kMostPicturePixels) + " pixels and " +
                               std::to_string(kMostPictureBytes) + " bytes)");
    }
    if (source.Seek(0, SEEK_SET) != 0) {
        *why = file.GetError();
        return PictureLoad::Failed;
    }
    FIBITMAP* bitmap = FreeImage_LoadFromHandle(format, &io, &source, 0);
    if (bitmap == nullptr)
        return PictureLoad::Failed;
    const FREE_IMAGE_TYPE type = FreeImage_GetImageType(bitmap);
    if (!IsConvertibleSampleType(type)) {
        FreeImage_Unload(bitmap);
        return Refuse(why, fileName + ": a " + FormatName(format) + " picture of " +
                               SampleTypeName(type) + " samples cannot be shown");
    }
    FIBITMAP* converted =
        type != FIT_BITMAP ? ConvertTo8BitsAChannel(bitmap) : ToOutputLayout(bitmap);
    if (converted != bitmap)
        FreeImage_Unload(bitmap);
    if (converted == nullptr)
        return PictureLoad::Failed;
    picture->m_bitmap = converted;
    return PictureLoad::Loaded;
}

PictureFormatCheck CheckWritableFormat(const std::string& fileName) {
    std::lock_guard guard(PictureLibraryLock());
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
                        const std::uint8_t* rows, int width, int height, int pitch, bool topDown,
                        std::string* writeError) {
    // Emptied under the lock, so that no load sees it half written; only a regular file, opened
    // without waiting: a pipe with nobody reading it would otherwise hold every picture block.
    std::lock_guard guard(PictureLibraryLock());
    ztr::CSystemFile file;
    if (!file.Open(target, ztr::kOpenReplace, "picture file"))
        return PictureSave::Failed;
    FIBITMAP* bitmap =
        FreeImage_ConvertFromRawBits(const_cast<BYTE*>(rows), width, height, pitch, 24, kRedMask,
                                     kGreenMask, kBlueMask, topDown ? TRUE : FALSE);
    if (bitmap == nullptr)
        return PictureSave::NotConverted;
    const FREE_IMAGE_FORMAT format = FreeImage_GetFIFFromFilename(formatName.c_str());
    FreeImageIO io = FileAccess();
    PictureSource source(file);
    const BOOL saved = FreeImage_SaveToHandle(format, bitmap, &io, &source, 0);
    FreeImage_Unload(bitmap);
    // A writer may go on past a write that failed: any failed write spoils the picture.
    const bool written = file.GetErrorCode() == 0;
    if (written && file.Close()) {
        return saved ? PictureSave::Saved : PictureSave::Failed;
    }
    if (writeError != nullptr) {
        *writeError = file.GetError();
    }
    file.Close();
    std::remove(target.c_str());
    return PictureSave::WriteFailed;
}

}  // namespace ztr::extras
