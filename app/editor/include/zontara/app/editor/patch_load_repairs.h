// What loading a patch file had to leave out or mend: blocks whose type is missing, links that
// lost an end or no longer fit, stored values a block refused, entries of a block's link lists
// that named links not its own or left its own out. A patch loaded with repairs is not what its
// file holds, so saving it over that file loses the user's work: the document asks first,
// AutoSave and hidden runs leave the file alone, and the load's message says what was dropped and
// which libraries would bring it back.
#pragma once

#include <string>
#include <vector>

class CLibraryTree;
class CPatchView;

class CPatchLoadRepairs {
public:
    // Surveys a patch just loaded (before its window drops the broken objects); pTree is the
    // catalog the load looked block types up in (NULL: none).
    static CPatchLoadRepairs Survey(const CPatchView& view, const CLibraryTree* pTree);

    bool Any() const {
        return m_nBlocksDropped + m_nLinksDropped + m_nValuesMended + m_nLinkEntriesMended > 0;
    }
    int GetBlocksDropped() const { return m_nBlocksDropped; }
    int GetLinksDropped() const { return m_nLinksDropped; }
    int GetLinkEntriesMended() const { return m_nLinkEntriesMended; }
    // One line: how many blocks and links were dropped and why, how many values were mended, and
    // which libraries are missing. Empty when nothing was.
    std::string Describe() const;
    const std::vector<std::string>& GetMissingLibraries() const { return m_missingLibraries; }

private:
    int m_nBlocksDropped = 0;
    int m_nBlocksNotInstalled = 0;
    int m_nLinksDropped = 0;
    int m_nLinksOfDroppedBlocks = 0;
    int m_nValuesMended = 0;
    int m_nLinkEntriesMended = 0;
    std::vector<std::string> m_missingLibraries;
};
