#include "skin_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

constexpr const char* kPrefix = "Error loading skin:\n";

bool ReadLine(std::ifstream& in, std::string* line) {
    if (!std::getline(in, *line)) {
        return false;
    }
    if (!line->empty() && line->back() == '\r') {
        line->pop_back();
    }
    return true;
}

// The picture's name as the .gsk file means it. The process's current folder is left alone:
// other threads of the program rely on it.
std::string PictureFile(const std::string& skinPath, const std::string& name) {
    std::filesystem::path picture(name);
    if (picture.is_relative()) {
        picture = std::filesystem::path(skinPath).parent_path() / picture;
    }
    return picture.string();
}

}  // namespace

std::unique_ptr<CPicture> LoadSkin(const std::string& path, SIZE* pictureSize, RECT* client,
                                   std::string* error) {
    std::ifstream in(path);
    if (!in) {
        *error = std::string(kPrefix) + std::strerror(errno != 0 ? errno : ENOENT) + "\n";
        return nullptr;
    }
    std::string name;
    if (!ReadLine(in, &name)) {
        *error = std::string(kPrefix) + "Can't read picture file name from skin file.\n";
        return nullptr;
    }
    std::string coordinates;
    if (!ReadLine(in, &coordinates)) {
        *error = std::string(kPrefix) + "Can't read client rectangle coordinates from skin file.\n";
        return nullptr;
    }
    RECT rect{};
    if (std::sscanf(coordinates.c_str(), "%d , %d , %d , %d", &rect.left, &rect.top, &rect.right,
                    &rect.bottom) != 4) {
        *error = std::string(kPrefix) +
                 "Syntax error in the client rectangle coordinates from skin file.\n";
        return nullptr;
    }
    if (rect.left > rect.right) {
        std::swap(rect.left, rect.right);
    }
    if (rect.top > rect.bottom) {
        std::swap(rect.top, rect.bottom);
    }
    auto picture = std::make_unique<CPicture>();
    if (!picture->Load(PictureFile(path, name))) {
        *error = std::string(kPrefix) + "Error loading the image specified in the skin file.\n";
        return nullptr;
    }
    const SIZE size = picture->GetSize();
    if (rect.left < 0 || rect.top < 0 || rect.right > size.cx || rect.bottom > size.cy) {
        *error = std::string(kPrefix) + "Wrong client rectangle coordinates.\n";
        return nullptr;
    }
    *pictureSize = size;
    *client = rect;
    return picture;
}
