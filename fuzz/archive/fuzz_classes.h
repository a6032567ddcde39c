// Serial classes the archive fuzzer loads: a node that owns children of any class and names a
// peer node, a derived node with more primitives, and a box of raw bytes that names its holder.
#pragma once

#include <string>
#include <vector>

#include "platform/archive.h"
#include "platform/object.h"

namespace archive_fuzz {

class CFuzzNode : public CObject {
    DECLARE_SERIAL(CFuzzNode)
public:
    ~CFuzzNode() override;
    void Serialize(CArchive& ar) override;

    DWORD m_version = 2;
    std::string m_name;
    std::vector<LONG> m_numbers;       // from version 2
    std::vector<CObject*> m_children;  // owned
    CFuzzNode* m_peer = nullptr;       // not owned
    std::vector<POINT> m_points;
};

class CFuzzDerived : public CFuzzNode {
    DECLARE_SERIAL(CFuzzDerived)
public:
    void Serialize(CArchive& ar) override;

    double m_double = 0;
    float m_float = 0;
    short m_short = 0;
    char m_char = 0;
    GUID m_guid = GUID_NULL;
    std::vector<RECT> m_rects;
};

class CFuzzBox : public CObject {
    DECLARE_SERIAL(CFuzzBox)
public:
    void Serialize(CArchive& ar) override;

    BYTE m_byte = 0;
    WORD m_word = 0;
    std::string m_label;
    std::vector<BYTE> m_payload;    // DWORD size, then the bytes
    CFuzzNode* m_holder = nullptr;  // not owned
};

}  // namespace archive_fuzz
