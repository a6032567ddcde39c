// How the catalog turns a block's icon resource into an icon handle. The engine has no pixels: by
// default a handle only records which resource of which module it stands for (CBlockIconResource),
// and the user interface draws it from there. The application may install a loader of its own that
// hands out real icons instead; the catalog only caches and counts the handles.
#pragma once

#include "platform/types.h"
#include "zontara/core/editor_link.h"  // HICON

class IBlockIconLoader {
public:
    // The icon of resource number nResourceId in the module at the system's default icon size, or
    // NULL when the module has no such icon. Called on any thread, under the block type's lock.
    virtual HICON LoadIcon(HMODULE hModule, UINT nResourceId) = 0;
    // Gives back a handle LoadIcon made.
    virtual void DestroyIcon(HICON hIcon) = 0;

protected:
    ~IBlockIconLoader() = default;
};

// What a handle of the default loader points at.
struct CBlockIconResource {
    HMODULE hModule;
    UINT nResourceId;
};

// The default loader: a handle is a CBlockIconResource. Refuses a NULL module and resource 0.
class CBlockIconResourceLoader final : public IBlockIconLoader {
public:
    HICON LoadIcon(HMODULE hModule, UINT nResourceId) override;
    void DestroyIcon(HICON hIcon) override;

    // The one instance the catalog uses unless told otherwise.
    static CBlockIconResourceLoader& Instance();
};
