#include "spl_block.h"

void SPLBlock::OnSPLError(int /*status*/, const char* text) {
    PrintError("%s\n", text);
}

void SPLBlock::RaiseSPLError(int status, const char* text) {
    if (m_status == kStatusOk) {
        m_status = status;
        m_text = text;
    }
}

CSPLErrorGuard::CSPLErrorGuard(SPLBlock* block) : m_block(block) {
    m_block->m_status = SPLBlock::kStatusOk;
}

CSPLErrorGuard::~CSPLErrorGuard() {
    if (m_block->m_status != SPLBlock::kStatusOk) {
        m_block->OnSPLError(m_block->m_status, m_block->m_text);
        m_block->m_status = SPLBlock::kStatusOk;
    }
}
