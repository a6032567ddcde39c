#include "catalog_session.h"

#include <cstdio>

#include "zontara/app/editor/patch_view.h"

namespace ztr::tools {

bool CCatalogSession::Start(const char* pszTool) {
    if (!m_manager.Initialize(this) || m_manager.GetLibraryTree() == nullptr) {
        std::fprintf(stderr, "%s: the engine did not start:\n%s", pszTool, m_log.c_str());
        return false;
    }
    CPatchView::SetApplicationManager(&m_manager);
    m_bStarted = true;
    return true;
}

CCatalogSession::~CCatalogSession() {
    if (m_bStarted) {
        CPatchView::SetApplicationManager(nullptr);
        m_manager.Uninitialize();
    }
}

}  // namespace ztr::tools
