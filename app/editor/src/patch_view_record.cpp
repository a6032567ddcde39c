// The patch view's record of the patch file, both directions, with the version-1 branch and the
// checks that refuse a damaged record instead of building half a patch.
#include <cstdio>

#include "platform/archive.h"
#include "zontara/app/editor/link_lists.h"
#include "zontara/app/editor/param_changer_view.h"
#include "zontara/app/editor/password_digest.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/app/shell/source_version.h"

ZTR_SOURCE_VERSION()

namespace {

constexpr DWORD kFirstVersionWithProtection = 2;

}  // namespace

void CPatchView::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << kRecordVersion;
        m_font.Serialize(ar);
        ar << static_cast<DWORD>(m_textColor);
        SerializeObjects(ar);
        ar << m_ptScroll;
        SerializeProtection(ar);
        return;
    }
    DWORD dwVersion = 0;
    ar >> dwVersion;
    if (dwVersion == 0 || dwVersion > kRecordVersion) {
        char szText[96];
        std::snprintf(szText, sizeof szText, "A patch view record of version %u cannot be read.",
                      static_cast<unsigned>(dwVersion));
        throw CArchiveException(CArchiveException::badSchema, szText);
    }
    m_font.Serialize(ar);
    DWORD dwTextColor = 0;
    ar >> dwTextColor;
    m_textColor = dwTextColor;
    SerializeObjects(ar);
    ztr::MendLoadedLinkLists(m_objects);
    // Changers and their links name each other; a file where they disagree would leave a link
    // behind when its changer goes.
    ztr::CheckLoadedChangerLinks(m_objects);
    UpdateExtent(TRUE);
    ar >> m_ptScroll;
    if (dwVersion >= kFirstVersionWithProtection)
        SerializeProtection(ar);
}

void CPatchView::SerializeObjects(CArchive& ar) {
    if (ar.IsStoring()) {
        ar.WriteCount(m_objects.size());
        for (const CObjectView* pObject : m_objects)
            ar.WriteObject(pObject);
        return;
    }
    const DWORD_PTR nCount = ar.ReadCount();
    // Every reference takes at least a WORD.
    ar.CheckCount(nCount, sizeof(WORD));
    m_objects.reserve(m_objects.size() + nCount);
    for (DWORD_PTR i = 0; i < nCount; ++i) {
        CObject* const pObject = ar.ReadObject(RUNTIME_CLASS(CObjectView));
        if (pObject == nullptr) {
            throw CArchiveException(CArchiveException::badClass,
                                    "The patch's object list holds an empty entry.");
        }
        // Claim, then keep: a second reference to the same object fails here.
        ar.ClaimObject(pObject);
        m_objects.push_back(static_cast<CObjectView*>(pObject));
    }
}

void CPatchView::SerializeProtection(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << DWORD{m_bProtected ? 1u : 0u};
        ar << m_strPasswordDigest;
        return;
    }
    DWORD dwProtected = 0;
    std::string strStored;
    ar >> dwProtected >> strStored;
    m_bProtected = dwProtected != 0 ? TRUE : FALSE;
    // A stored text that is not one of our digests (written by another program, whose transform is
    // its own) is taken as the password itself, so that the patch stays protected.
    m_strPasswordDigest = strStored.empty() || ztr::IsPasswordDigest(strStored)
                              ? std::move(strStored)
                              : ztr::DigestPassword(strStored);
}
