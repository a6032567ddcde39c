// The common-task record of a datatype library: one static CCommonTaskData per task that the
// library offers for one of its datatypes (a block to insert, or a macro to run). A task whose
// datatype id is the null id (or a NULL pointer) is offered for every datatype.
#pragma once

#include "platform/guid.h"
#include "platform/types.h"

class CCommonTaskData {
public:
    // A task that runs a macro (a patch file). Texts are copied; NULL leaves a field NULL.
    CCommonTaskData(const CLSID* pDatatype, LPCSTR ShortName, LPCSTR LongName, LPCSTR Macro);
    // A task that inserts a block of class *pBlock.
    CCommonTaskData(const CLSID* pDatatype, LPCSTR ShortName, LPCSTR LongName, const CLSID* pBlock);
    ~CCommonTaskData();
    CCommonTaskData(const CCommonTaskData&) = delete;
    CCommonTaskData& operator=(const CCommonTaskData&) = delete;

    // The common-task list, in construction order. GetAt gives NULL outside 0 <= i < GetCount().
    static int GetCount();
    static CCommonTaskData* GetAt(int i);

    // Whether the task belongs to the datatype pDatatype; a NULL pointer and the null id both
    // stand for "every datatype" and match each other.
    bool IsForDatatype(const CLSID* pDatatype) const;

    const CLSID* m_pDatatype;
    char* m_szShortName;
    char* m_szLongName;
    char* m_szMacro;
    const CLSID* m_pBlockCLSID;
    int m_Index;
};
