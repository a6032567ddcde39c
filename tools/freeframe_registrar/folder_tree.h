// What the registrar's folder list shows for a folder: the components of its path, from the root
// down, and below them the folder's own sub-folders; and the places (the root, the home folder,
// the mounted disks) a user can start browsing from.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace ztr::freeframe_registrar {

// The kind of a list item: a component of the current path (the root, or a folder on the way
// down to the current folder), or a sub-folder of the current folder.
enum class FolderKind : std::uint16_t { kSubFolder = 0, kPathComponent = 1 };

struct FolderItem {
    QString text;  // "/" for the root, else the folder's name
    int level = 0;
    FolderKind kind = FolderKind::kSubFolder;

    // The item's word: the indentation level in the low half, the kind in the high half.
    std::uint32_t Word() const {
        return static_cast<std::uint32_t>(level & 0xFFFF) |
               (static_cast<std::uint32_t>(kind) << 16);
    }
};

// The items for `folder` (an absolute path): one path component per level, the root first, then
// its sub-folders one level deeper, by name. Names beginning with "." (the hidden folders) are
// left out.
std::vector<FolderItem> FolderItemsFor(const QString& folder);

// The folder that opening item `index` leads to: the path of the components above it and its own
// text (a component leads to itself).
QString FolderOfItem(const std::vector<FolderItem>& items, std::size_t index);

// The path the components of `items` make, without a trailing "/" unless it is the root.
QString CurrentFolder(const std::vector<FolderItem>& items);

// The places to browse from: the root, the home folder and the folders where disks are mounted
// (each once, the root first).
QStringList BrowsingPlaces();

// Of `places`, the one that holds `folder` most closely; -1 when none does.
int PlaceOf(const QStringList& places, const QString& folder);

}  // namespace ztr::freeframe_registrar
