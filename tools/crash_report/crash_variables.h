// The parameters and locals of a stack frame, and the globals of a module, read from the stopped
// process through their debugging information and written as the crash report lists them.
#pragma once

#include <elfutils/libdwfl.h>
#include <sys/types.h>

#include "crash_report_file.h"

class CVariableWriter {
public:
    // The process's memory is read through /proc/<pid>/mem.
    CVariableWriter(CReportFile& file, pid_t pid);
    ~CVariableWriter();
    CVariableWriter(const CVariableWriter&) = delete;
    CVariableWriter& operator=(const CVariableWriter&) = delete;

    // Every parameter and local in scope at the frame's address (lookup: the address inside the
    // frame's call).
    void WriteFrame(Dwfl* pDwfl, Dwfl_Frame* pFrame, Dwarf_Addr lookup);
    // Every global variable of the module's debugging information.
    void WriteGlobals(Dwfl_Module* pModule);

private:
    struct CPlace;
    void WriteVariable(Dwarf_Die& variable, const CPlace& place, Dwarf_Addr bias);
    void WriteValue(Dwarf_Die* pType, Dwarf_Addr address, int nNesting);
    bool Read(Dwarf_Addr address, void* pBuffer, std::size_t nBytes) const;

    CReportFile& m_file;
    int m_memory;
};
