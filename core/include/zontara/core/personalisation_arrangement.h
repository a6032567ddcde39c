// The operations with which the user rearranges the catalog (the block tree bar calls them):
// copies of libraries, block types and macros placed in other libraries, moves, deletion of the
// user's own items and the return to the installed layout.
//
// A copy ("virtual" item) is owned by the library that lists it. A copy always carries a
// personalized name: the copied item's, or its name when it has none. A copy of a copy points to
// the same real block type and starts with the name and flags of the copy it was made from. Moving
// a real item leaves a copy at the target and hides the real one; moving a copy moves it.
//
// All on the GUI thread. Callers keep the tree a tree: a library is never moved or copied into
// itself or below itself.
#pragma once

#include <string>

class CBlockType;
class CLibrary;
class CPatchMacro;

class CLibraryArrangement {
public:
    // A user's library copying pLibrary (name, personalized name, hidden flag, copies of its block
    // types and macros, its sub-libraries copied the same way), appended to pTarget.
    static CLibrary* CreateVirtualCopy(CLibrary* pLibrary, CLibrary* pTarget);
    // A copy of the block type (or macro) appended to pTarget.
    static CBlockType* AddVirtualBlockType(CBlockType* pBlockType, CLibrary* pTarget);
    static CPatchMacro* AddVirtualMacro(CPatchMacro* pMacro, CLibrary* pTarget);
    // A copy of the macro that no library lists yet.
    static CPatchMacro* MakeVirtualMacro(CPatchMacro* pMacro);

    // A real library: a copy under pTarget, the library hidden; the copy is returned. A user's
    // library moves below pTarget and is returned.
    static CLibrary* MoveTo(CLibrary* pLibrary, CLibrary* pTarget);
    // The item as listed by pLibrary. Real: a copy in pTarget, the item hidden, the copy returned.
    // A copy: moves from pLibrary to pTarget and is returned.
    static CBlockType* MoveBlockType(CLibrary* pLibrary, CBlockType* pBlockType, CLibrary* pTarget);
    static CPatchMacro* MoveMacro(CLibrary* pLibrary, CPatchMacro* pMacro, CLibrary* pTarget);

    // Deletes a user's library with everything below it; a real library is left alone.
    static void DeleteVirtual(CLibrary* pLibrary);
    // Deletes a copy listed by pLibrary; a real item is left alone.
    static void DeleteVirtualBlockType(CLibrary* pLibrary, CBlockType* pBlockType);
    static void DeleteVirtualMacro(CLibrary* pLibrary, CPatchMacro* pMacro);

    // Back to the installed layout from pLibrary down: the user's libraries and copies are
    // deleted, the real items shown under their own names (the personalized texts are kept but
    // no longer shown).
    static void ResetLayout(CLibrary* pLibrary);

    // Walks the dotted path from pLibrary, taking the sub-library of each part (ignoring case,
    // real or the user's) or making a user's library; the library of the last part. An empty path
    // is pLibrary itself.
    static CLibrary* FindOrCreateVirtualLibrary(CLibrary* pLibrary, const std::string& strPath);
    // Places a copy by its tree path below pRoot: in the library of the part before the last dot
    // (made when missing), or in pRoot when the path has no dot. A macro takes the last part as
    // its name.
    static void PlaceVirtualBlockType(CLibrary* pRoot, CBlockType* pCopy,
                                      const std::string& strPath);
    static void PlaceVirtualMacro(CLibrary* pRoot, CPatchMacro* pCopy, const std::string& strPath);

    // Whether the block type is a user's copy.
    static bool IsVirtualBlockType(const CBlockType* pBlockType);
};
