#include "document_fixture.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>

#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "zontara/app/editor/patch_file.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/app/shell/zontara_doc.h"

namespace doctest {

FakeHost::FakeHost(CManager& manager) : m_manager(manager) {
    // The settings as start-up reads them by default.
    settings.m_bAutoSave = TRUE;
    settings.m_bAskQuitIfLocked = TRUE;
    settings.m_bAutoProfilingSummary = TRUE;
    settings.m_bAutoProfilingLog = TRUE;
}

FakeHost::~FakeHost() = default;

void FakeHost::ClearAllModifiedFlags() {
    ++clearAllModified;
    documents.ClearAllModifiedFlags();
}

void FakeHost::OnPatchOutcome(CZontaraDoc& document, UINT nNotice, HRESULT hr) {
    outcomes.emplace_back(nNotice, hr);
    if (onOutcome)
        onOutcome(document, nNotice);
}

EDocumentAnswer FakeHost::Ask(const std::string& strText, bool, bool) {
    questions.push_back(strText);
    if (answers.empty())
        return EDocumentAnswer::No;
    const EDocumentAnswer answer = answers.front();
    answers.pop_front();
    return answer;
}

bool FakeHost::PromptSavePath(std::string& strPath, bool) {
    ++savePrompts;
    if (savePath.empty())
        return false;
    strPath = savePath;
    return true;
}

bool FakeHost::AskPassword(bool, std::string& strPassword) {
    if (passwordCancel)
        return false;
    strPassword = password;
    return true;
}

DocumentTest::DocumentTest() {
    const auto* pInfo = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) /
                                         (std::string("doc_") + pInfo->test_suite_name() + "_" +
                                          pInfo->name() + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    m_strFolder = folder.lexically_normal().string();
}

DocumentTest::~DocumentTest() {
    for (CZontaraDoc* pDocument : std::vector<CZontaraDoc*>(host.documents.GetDocuments())) {
        if (pDocument->IsPatchLocked() || pDocument->HasRunThread())
            Unlock(*pDocument);
    }
    host.documents.CloseAllDocuments();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    std::error_code error;
    std::filesystem::remove_all(m_strFolder, error);
}

bool DocumentTest::PumpUntil(const std::function<bool()>& condition) {
    // A guard against a hang only: every wait here ends as soon as its notice is handled.
    QDeadlineTimer guard(60000);
    while (!condition()) {
        if (guard.hasExpired()) {
            ADD_FAILURE() << "the awaited notice never came";
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

bool DocumentTest::PumpUntilOutcome(UINT nNotice, size_t nFrom) {
    return PumpUntil([&] {
        for (size_t i = nFrom; i < host.outcomes.size(); ++i) {
            if (host.outcomes[i].first == nNotice)
                return true;
        }
        return false;
    });
}

std::vector<UINT> DocumentTest::Notices() const {
    std::vector<UINT> notices;
    for (const auto& [nNotice, hr] : host.outcomes)
        notices.push_back(nNotice);
    return notices;
}

std::string DocumentTest::TempPath(const std::string& strName) const {
    return (std::filesystem::path(m_strFolder) / strName).string();
}

std::string DocumentTest::SavePatch(const std::string& strName, const std::vector<CLSID>& blocks) {
    const std::string strPath = TempPath(strName);
    CPatchView view;
    LONG y = 60;
    for (const CLSID& clsid : blocks) {
        Insert(view, clsid, POINT{80, y});
        y += 80;
    }
    std::string strError;
    EXPECT_TRUE(ztr::SavePatchFile(strPath, view, &strError)) << strError;
    return strPath;
}

void DocumentTest::Unlock(CZontaraDoc& document) {
    PumpUntil([&] { return !document.IsChangeInProgress(); });
    if (document.IsPatchLocked()) {
        const size_t nFrom = host.outcomes.size();
        document.ToggleLock();
        PumpUntilOutcome(WM_PATCH_RELEASED, nFrom);
    }
}

}  // namespace doctest
