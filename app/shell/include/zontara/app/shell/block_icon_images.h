// Block icons with pixels. Each plug-in library carries its icons as Qt resources named
// ":/<library>/icons/<resource number>" (the library's file name without its extension). The
// catalog's icon loader installed by the program hands out those images as icon handles; the
// block view paints a handle of either this loader or the catalog's default one.
#pragma once

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <string>

#include "zontara/core/block_icon.h"

class CBlockType;

namespace ztr {

// The image of a module's icon resource; a null image when the module carries none.
QImage LoadBlockIconImage(HMODULE hModule, UINT nResourceId);
// The resource name the image is looked up under.
std::string BlockIconResourceName(HMODULE hModule, UINT nResourceId);

// The catalog's loader that hands out images: a handle is a QImage.
class CBlockIconImageLoader final : public IBlockIconLoader {
public:
    HICON LoadIcon(HMODULE hModule, UINT nResourceId) override;
    void DestroyIcon(HICON hIcon) override;
    static CBlockIconImageLoader& Instance();
};

// Paints a block type's icon handle with its top-left corner at pt; false when the handle shows
// nothing (no pixels for it).
bool DrawBlockIcon(QPainter& dc, const CBlockType* pBlockType, HICON hIcon, QPoint pt);

}  // namespace ztr
