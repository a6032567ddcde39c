// The user's view of one catalog item (a block type, a macro or a library): a name of the user's
// own, whether the item is a user's copy (or a user's library), and whether the tree hides it. The
// registration never changes these; only the user's arrangement does.
#pragma once

#include <string>

#include "platform/types.h"

class CPersonalInfo {
public:
    // Shows the name instead of the item's own from now on.
    void SetPersonalizedName(const std::string& strName) {
        m_strPersonalizedName = strName;
        m_bHasPersonalizedName = 1;
    }
    // The item's own name is shown again; the text is kept for a later SetPersonalizedName.
    void ResetPersonalizedName() { m_bHasPersonalizedName = 0; }
    BOOL HasPersonalizedName() const { return m_bHasPersonalizedName != 0; }
    const std::string& GetPersonalizedName() const { return m_strPersonalizedName; }

    BOOL IsVirtual() const { return m_bIsVirtual != 0; }
    void SetVirtual(BOOL bVirtual) { m_bIsVirtual = bVirtual ? 1 : 0; }
    BOOL IsHidden() const { return m_bIsHidden != 0; }
    void SetHidden(BOOL bHidden) { m_bIsHidden = bHidden ? 1 : 0; }

    // The name and the three flags.
    void CopyFrom(const CPersonalInfo& other) {
        m_strPersonalizedName = other.m_strPersonalizedName;
        m_bHasPersonalizedName = other.m_bHasPersonalizedName;
        m_bIsVirtual = other.m_bIsVirtual;
        m_bIsHidden = other.m_bIsHidden;
    }

protected:
    CPersonalInfo() = default;
    CPersonalInfo(const CPersonalInfo&) = default;
    CPersonalInfo& operator=(const CPersonalInfo&) = default;
    ~CPersonalInfo() = default;

private:
    std::string m_strPersonalizedName;
    BYTE m_bHasPersonalizedName = 0;
    BYTE m_bIsVirtual = 0;
    BYTE m_bIsHidden = 0;
};
