// The engine started for a tool that works on the catalog (the example and manual builders): the
// blocks and datatypes registered in the registry it reads (ZONTARA_REGISTRY or the build tree's),
// with patch views made against it, and the engine's messages kept to explain a failure.
#pragma once

#include <string>
#include <string_view>

#include "zontara/core/manager.h"
#include "zontara/core/message_sink.h"

namespace ztr::tools {

class CCatalogSession : private IMessageSink {
public:
    CCatalogSession() = default;
    ~CCatalogSession();
    CCatalogSession(const CCatalogSession&) = delete;
    CCatalogSession& operator=(const CCatalogSession&) = delete;

    // Starts the engine; false, with the reason on standard error after the tool's name, when it
    // or its catalog did not start.
    bool Start(const char* pszTool);
    CManager& GetManager() { return m_manager; }
    // What the engine reported so far.
    const std::string& GetLog() const { return m_log; }

private:
    void WriteLines(std::string_view lines) override { m_log.append(lines); }
    void SelectBlock(DWORD_PTR) override {}
    void Flash() override {}

    CManager m_manager;
    std::string m_log;
    bool m_bStarted = false;
};

}  // namespace ztr::tools
