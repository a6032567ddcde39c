#include "crash_variables.h"

#include <dwarf.h>
#include <elfutils/libdw.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <string>

namespace {

constexpr int kMaxNesting = 4;

bool RegisterValue(Dwfl_Frame* pFrame, unsigned nRegister, Dwarf_Word* pValue) {
    return pFrame != nullptr && dwfl_frame_reg(pFrame, nRegister, pValue) == 0;
}

// The value of a one-operation address expression: breg<n>+offset or an absolute address;
// false for anything else (a value in a register among them).
bool EvaluateAddress(const Dwarf_Op* pOps, std::size_t nOps, Dwfl_Frame* pFrame,
                     Dwarf_Addr frameBase, bool bHasFrameBase, Dwarf_Addr bias,
                     Dwarf_Addr* pResult) {
    if (nOps != 1) {
        return false;
    }
    const Dwarf_Op& op = pOps[0];
    if (op.atom == DW_OP_fbreg && bHasFrameBase) {
        *pResult = frameBase + static_cast<Dwarf_Sword>(op.number);
        return true;
    }
    if (op.atom >= DW_OP_breg0 && op.atom <= DW_OP_breg31) {
        Dwarf_Word value = 0;
        if (!RegisterValue(pFrame, op.atom - DW_OP_breg0, &value)) {
            return false;
        }
        *pResult = value + static_cast<Dwarf_Sword>(op.number);
        return true;
    }
    if (op.atom == DW_OP_bregx) {
        Dwarf_Word value = 0;
        if (!RegisterValue(pFrame, static_cast<unsigned>(op.number), &value)) {
            return false;
        }
        *pResult = value + static_cast<Dwarf_Sword>(op.number2);
        return true;
    }
    if (op.atom == DW_OP_addr) {
        *pResult = op.number + bias;
        return true;
    }
    return false;
}

// The canonical frame address of the frame, from the module's call-frame information.
bool FrameAddress(Dwfl_Module* pModule, Dwfl_Frame* pFrame, Dwarf_Addr lookup, Dwarf_Addr* pCfa) {
    for (int nKind = 0; nKind < 2; ++nKind) {
        Dwarf_Addr bias = 0;
        Dwarf_CFI* pCfi =
            nKind == 0 ? dwfl_module_eh_cfi(pModule, &bias) : dwfl_module_dwarf_cfi(pModule, &bias);
        Dwarf_Frame* pCfiFrame = nullptr;
        if (pCfi == nullptr || dwarf_cfi_addrframe(pCfi, lookup - bias, &pCfiFrame) != 0) {
            continue;
        }
        Dwarf_Op* pOps = nullptr;
        std::size_t nOps = 0;
        const bool bFound = dwarf_frame_cfa(pCfiFrame, &pOps, &nOps) == 0 &&
                            EvaluateAddress(pOps, nOps, pFrame, 0, false, 0, pCfa);
        free(pCfiFrame);
        if (bFound) {
            return true;
        }
    }
    return false;
}

std::string TypeName(Dwarf_Die* pType) {
    const char* pszName = dwarf_diename(pType);
    return pszName != nullptr ? pszName : "";
}

bool TypeOf(Dwarf_Die* pDie, Dwarf_Die* pType) {
    Dwarf_Attribute attribute;
    return dwarf_attr_integrate(pDie, DW_AT_type, &attribute) != nullptr &&
           dwarf_formref_die(&attribute, pType) != nullptr;
}

bool HasMembers(Dwarf_Die* pType) {
    const int nTag = dwarf_tag(pType);
    return nTag == DW_TAG_structure_type || nTag == DW_TAG_class_type || nTag == DW_TAG_union_type;
}

}  // namespace

struct CVariableWriter::CPlace {
    Dwfl_Frame* pFrame = nullptr;
    Dwarf_Addr pc = 0;
    Dwarf_Addr frameBase = 0;
    bool bHasFrameBase = false;
};

CVariableWriter::CVariableWriter(CReportFile& file, pid_t pid)
    : m_file(file),
      m_memory(::open(("/proc/" + std::to_string(pid) + "/mem").c_str(), O_RDONLY | O_CLOEXEC)) {}

CVariableWriter::~CVariableWriter() {
    if (m_memory >= 0) {
        ::close(m_memory);
    }
}

bool CVariableWriter::Read(Dwarf_Addr address, void* pBuffer, std::size_t nBytes) const {
    return m_memory >= 0 && ::pread(m_memory, pBuffer, nBytes, static_cast<off_t>(address)) ==
                                static_cast<ssize_t>(nBytes);
}

void CVariableWriter::WriteFrame(Dwfl* pDwfl, Dwfl_Frame* pFrame, Dwarf_Addr lookup) {
    Dwfl_Module* pModule = dwfl_addrmodule(pDwfl, lookup);
    Dwarf_Addr bias = 0;
    Dwarf_Die* pCu = pModule ? dwfl_module_addrdie(pModule, lookup, &bias) : nullptr;
    if (pCu == nullptr) {
        return;
    }
    Dwarf_Die* pScopes = nullptr;
    const int nScopes = dwarf_getscopes(pCu, lookup - bias, &pScopes);
    CPlace place;
    place.pFrame = pFrame;
    place.pc = lookup;
    Dwarf_Addr cfa = 0;
    const bool bHasCfa = FrameAddress(pModule, pFrame, lookup, &cfa);
    for (int i = 0; i < nScopes; ++i) {
        const int nTag = dwarf_tag(&pScopes[i]);
        if (nTag != DW_TAG_subprogram && nTag != DW_TAG_lexical_block &&
            nTag != DW_TAG_inlined_subroutine) {
            continue;
        }
        if (nTag == DW_TAG_subprogram && !place.bHasFrameBase) {
            Dwarf_Attribute base;
            Dwarf_Op* pOps = nullptr;
            std::size_t nOps = 0;
            if (dwarf_attr_integrate(&pScopes[i], DW_AT_frame_base, &base) != nullptr &&
                dwarf_getlocation_addr(&base, lookup - bias, &pOps, &nOps, 1) == 1) {
                if (nOps == 1 && pOps[0].atom == DW_OP_call_frame_cfa) {
                    place.bHasFrameBase = bHasCfa;
                    place.frameBase = cfa;
                } else {
                    place.bHasFrameBase =
                        EvaluateAddress(pOps, nOps, pFrame, 0, false, bias, &place.frameBase);
                }
            }
        }
    }
    // Innermost scope first, up to the function: its parameters and locals.
    for (int i = 0; i < nScopes; ++i) {
        const int nTag = dwarf_tag(&pScopes[i]);
        if (nTag != DW_TAG_subprogram && nTag != DW_TAG_lexical_block) {
            continue;
        }
        Dwarf_Die child;
        if (dwarf_child(&pScopes[i], &child) == 0) {
            do {
                const int nChildTag = dwarf_tag(&child);
                if (nChildTag == DW_TAG_formal_parameter || nChildTag == DW_TAG_variable) {
                    WriteVariable(child, place, bias);
                }
            } while (dwarf_siblingof(&child, &child) == 0);
        }
        if (nTag == DW_TAG_subprogram) {
            break;
        }
    }
    free(pScopes);
}

void CVariableWriter::WriteGlobals(Dwfl_Module* pModule) {
    Dwarf_Addr bias = 0;
    Dwarf_Die* pCu = nullptr;
    CPlace place;
    while ((pCu = dwfl_module_nextcu(pModule, pCu, &bias)) != nullptr) {
        Dwarf_Die child;
        if (dwarf_child(pCu, &child) != 0) {
            continue;
        }
        do {
            if (dwarf_tag(&child) == DW_TAG_variable) {
                WriteVariable(child, place, bias);
            }
        } while (dwarf_siblingof(&child, &child) == 0);
    }
}

void CVariableWriter::WriteVariable(Dwarf_Die& variable, const CPlace& place, Dwarf_Addr bias) {
    const char* pszName = dwarf_diename(&variable);
    Dwarf_Attribute location;
    Dwarf_Op* pOps = nullptr;
    std::size_t nOps = 0;
    if (pszName == nullptr ||
        dwarf_attr_integrate(&variable, DW_AT_location, &location) == nullptr ||
        dwarf_getlocation_addr(&location, place.pc - bias, &pOps, &nOps, 1) != 1) {
        return;
    }
    Dwarf_Addr address = 0;
    // A variable that lives in a register is left out.
    if (!EvaluateAddress(pOps, nOps, place.pFrame, place.frameBase, place.bHasFrameBase, bias,
                         &address)) {
        return;
    }
    // A variable whose memory cannot be read is named and passed over.
    unsigned char probe = 0;
    if (!Read(address, &probe, 1)) {
        m_file.Write("punting on symbol %s\r\n", pszName);
        return;
    }
    const int nTag = dwarf_tag(&variable);
    const bool bInFrame = place.pFrame != nullptr;
    m_file.Write("\t%s'%s'",
                 !bInFrame                         ? ""
                 : nTag == DW_TAG_formal_parameter ? "Parameter "
                                                   : "Local ",
                 pszName);
    Dwarf_Die type;
    if (TypeOf(&variable, &type)) {
        WriteValue(&type, address, 0);
    }
    m_file.Write("\r\n");
}

void CVariableWriter::WriteValue(Dwarf_Die* pType, Dwarf_Addr address, int nNesting) {
    Dwarf_Die peeled;
    if (dwarf_peel_type(pType, &peeled) != 0) {
        return;
    }
    if (HasMembers(&peeled)) {
        const std::string strName = TypeName(&peeled);
        if (!strName.empty()) {
            m_file.Write(" %s", strName.c_str());
        }
        Dwarf_Die member;
        if (nNesting >= kMaxNesting || dwarf_child(&peeled, &member) != 0) {
            return;
        }
        do {
            if (dwarf_tag(&member) != DW_TAG_member) {
                continue;
            }
            Dwarf_Attribute offsetAttribute;
            Dwarf_Word offset = 0;
            if (dwarf_attr(&member, DW_AT_data_member_location, &offsetAttribute) != nullptr) {
                dwarf_formudata(&offsetAttribute, &offset);
            }
            m_file.Write("\r\n");
            for (int i = 0; i < nNesting + 2; ++i) {
                m_file.Write("\t");
            }
            const char* pszMember = dwarf_diename(&member);
            m_file.Write("'%s'", pszMember ? pszMember : "");
            Dwarf_Die memberType;
            if (TypeOf(&member, &memberType)) {
                WriteValue(&memberType, address + offset, nNesting + 1);
            }
        } while (dwarf_siblingof(&member, &member) == 0);
        return;
    }
    const int nSize = dwarf_bytesize(&peeled);
    unsigned char bytes[8] = {};
    if (nSize <= 0 || nSize > 8) {
        return;
    }
    if (!Read(address, bytes, static_cast<std::size_t>(nSize))) {
        return;
    }
    Dwarf_Attribute encodingAttribute;
    Dwarf_Word encoding = 0;
    if (dwarf_attr(&peeled, DW_AT_encoding, &encodingAttribute) != nullptr) {
        dwarf_formudata(&encodingAttribute, &encoding);
    }
    const bool bFloat = dwarf_tag(&peeled) == DW_TAG_base_type && encoding == DW_ATE_float;
    unsigned long long value = 0;
    std::memcpy(&value, bytes, static_cast<std::size_t>(nSize));
    switch (nSize) {
        case 1:
        case 2:
            m_file.Write(" = %llX", value);
            return;
        case 4:
            if (bFloat) {
                float f = 0;
                std::memcpy(&f, bytes, sizeof f);
                m_file.Write(" = %f", static_cast<double>(f));
            } else {
                m_file.Write(" = %llX", value);
            }
            return;
        default:
            break;
    }
    if (bFloat && nSize == 8) {
        double d = 0;
        std::memcpy(&d, bytes, sizeof d);
        m_file.Write(" = %lf", d);
        return;
    }
    // A pointer to characters shows its text when 32 bytes can be read there.
    Dwarf_Die pointee;
    Dwarf_Die pointeePeeled;
    if (dwarf_tag(&peeled) == DW_TAG_pointer_type && TypeOf(&peeled, &pointee) &&
        dwarf_peel_type(&pointee, &pointeePeeled) == 0 && dwarf_bytesize(&pointeePeeled) == 1 &&
        dwarf_tag(&pointeePeeled) == DW_TAG_base_type) {
        char text[32];
        if (Read(value, text, sizeof text)) {
            m_file.Write(" = \"%.31s\"", text);
            return;
        }
    }
    m_file.Write(" = %llX", value);
}
