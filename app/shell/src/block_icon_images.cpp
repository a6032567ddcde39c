#include "zontara/app/shell/block_icon_images.h"

#include <QtCore/QString>

#include <filesystem>
#include <map>
#include <mutex>
#include <new>
#include <utility>

#include "platform/module.h"
#include "zontara/app/shell/source_version.h"
#include "zontara/core/block_type.h"
#include "zontara/core/library_tree.h"

ZTR_SOURCE_VERSION()

namespace {

// Images of the default loader's handles, made on first paint and kept: a handle of that loader
// only names its resource.
QImage CachedImage(HMODULE hModule, UINT nResourceId) {
    static std::mutex lock;
    static std::map<std::pair<HMODULE, UINT>, QImage> cache;
    std::lock_guard guard(lock);
    auto it = cache.find({hModule, nResourceId});
    if (it == cache.end()) {
        it = cache
                 .emplace(std::pair{hModule, nResourceId},
                          ztr::LoadBlockIconImage(hModule, nResourceId))
                 .first;
    }
    return it->second;
}

}  // namespace

namespace ztr {

std::string BlockIconResourceName(HMODULE hModule, UINT nResourceId) {
    char path[4096] = {};
    if (hModule == nullptr || GetModuleFileName(hModule, path, sizeof path) == 0) {
        return {};
    }
    const std::string strLibrary = std::filesystem::path(path).stem().string();
    return ":/" + strLibrary + "/icons/" + std::to_string(nResourceId);
}

QImage LoadBlockIconImage(HMODULE hModule, UINT nResourceId) {
    const std::string strName = BlockIconResourceName(hModule, nResourceId);
    if (strName.empty()) {
        return {};
    }
    // QImage, not QPixmap: the catalog loads icons on whichever thread asks.
    return QImage(QString::fromStdString(strName));
}

HICON CBlockIconImageLoader::LoadIcon(HMODULE hModule, UINT nResourceId) {
    QImage image = LoadBlockIconImage(hModule, nResourceId);
    if (image.isNull()) {
        return nullptr;
    }
    return new (std::nothrow) QImage(std::move(image));
}

void CBlockIconImageLoader::DestroyIcon(HICON hIcon) {
    delete static_cast<QImage*>(hIcon);
}

CBlockIconImageLoader& CBlockIconImageLoader::Instance() {
    static CBlockIconImageLoader loader;
    return loader;
}

bool DrawBlockIcon(QPainter& dc, const CBlockType* pBlockType, HICON hIcon, QPoint pt) {
    if (hIcon == nullptr || pBlockType == nullptr) {
        return false;
    }
    const CLibraryTree* pTree = pBlockType->GetLibraryTree();
    const IBlockIconLoader* pLoader = pTree != nullptr ? pTree->GetIconLoader() : nullptr;
    QImage image;
    if (pLoader == &CBlockIconImageLoader::Instance()) {
        image = *static_cast<const QImage*>(hIcon);
    } else if (pLoader == nullptr || pLoader == &CBlockIconResourceLoader::Instance()) {
        const auto* pResource = static_cast<const CBlockIconResource*>(hIcon);
        image = CachedImage(pResource->hModule, pResource->nResourceId);
    }
    if (image.isNull()) {
        return false;
    }
    dc.drawImage(pt, image);
    return true;
}

}  // namespace ztr
