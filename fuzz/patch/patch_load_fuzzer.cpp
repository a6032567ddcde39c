// Loads arbitrary bytes as a patch document record (DWORD, then the patch view by reference), the
// way the patch file is read, with every plug-in of the build registered: blocks are made and given
// the fuzzed parameters and private data, and blocks of unknown types are repaired or refused as
// the loader does. A loaded patch then goes through what the program does next: the load's repairs
// are surveyed, the broken objects (blocks not installed, hanging links) are removed as the
// window's attach removes them, the run marks walk from each active block over its links, every
// block's link lists must hold exactly its own links, and the patch is stored into memory and
// destroyed. Any input must give an archive error or a patch, never a crash, a leak or a hang.
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string_view>
#include <vector>

#include <filesystem>

#include "platform/archive.h"
#include "platform/archive_file.h"
#include "platform/com.h"
#include "platform/module.h"
#include "zontara/app/editor/block_link_view.h"
#include "zontara/app/editor/block_view.h"
#include "zontara/app/editor/label_view.h"
#include "zontara/app/editor/patch_load_repairs.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/core/manager.h"
#include "zontara/core/message_sink.h"

namespace {

// The loader's messages (unknown blocks, repairs) go nowhere.
class SilentSink final : public IMessageSink {
public:
    void WriteLines(std::string_view) override {}
    void SelectBlock(DWORD_PTR) override {}
    void Flash() override {}
};

int g_argc = 1;
char g_name[] = "patch_load_fuzzer";
char* g_argv[] = {g_name, nullptr};

// Live for the whole run and released at exit, before the final leak check, so that it reports only
// what inputs left behind.
QGuiApplication* g_app = nullptr;
SilentSink* g_sink = nullptr;
CManager* g_manager = nullptr;

void ReleaseAll() {
    CPatchView::SetApplicationManager(nullptr);
    g_manager->Uninitialize();
    delete g_manager;
    delete g_sink;
    delete g_app;
}

std::unique_ptr<CPatchView> Load(const uint8_t* data, size_t size) {
    CMemFile file(std::vector<BYTE>(data, data + size));
    CArchive ar(&file, CArchive::load);
    DWORD dwWord = 0;
    ar >> dwWord;
    CObject* const pObject = ar.ReadObject(RUNTIME_CLASS(CPatchView));
    if (pObject == nullptr)
        return nullptr;
    ar.ClaimObject(pObject);
    return std::unique_ptr<CPatchView>(static_cast<CPatchView*>(pObject));
}

void Store(const CPatchView& view) {
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    ar << DWORD{1};
    ar.WriteObject(&view);
    ar.Close();
}

// A block's lists name exactly the links of the patch that start (outputs) or end (inputs) at it,
// each once: anything else is a link the block would touch after it is gone.
bool HoldsItsOwnLinks(const CBlockView& block, const std::vector<CObjectView*>& objects) {
    std::vector<const CObjectView*> outputs;
    std::vector<const CObjectView*> inputs;
    for (const CObjectView* pObject : objects) {
        const auto* pLink = dynamic_cast<const CLinkView*>(pObject);
        if (pLink == nullptr)
            continue;
        const auto* pDataLink = dynamic_cast<const CBlockLinkView*>(pLink);
        if (pDataLink != nullptr && pDataLink->GetSource() == &block)
            outputs.push_back(pLink);
        if (pLink->GetDestination() == &block)
            inputs.push_back(pLink);
    }
    const auto same = [](std::vector<const CObjectView*> wanted,
                         const std::vector<CObjectView*>& held) {
        std::vector<const CObjectView*> listed(held.begin(), held.end());
        std::sort(wanted.begin(), wanted.end());
        std::sort(listed.begin(), listed.end());
        return wanted == listed;
    };
    return same(outputs, block.GetOutputLinks()) && same(inputs, block.GetInputLinks());
}

void CheckLinkLists(const CPatchView& view) {
    for (const CObjectView* pObject : view.GetObjects()) {
        const auto* pBlock = dynamic_cast<const CBlockView*>(pObject);
        if (pBlock != nullptr && !HoldsItsOwnLinks(*pBlock, view.GetObjects()))
            std::abort();
    }
}

// What the program does with a patch it loaded, before the user touches it.
void AfterLoad(CPatchView& view) {
    CheckLinkLists(view);
    (void)CPatchLoadRepairs::Survey(view, g_manager->GetLibraryTree()).Describe();
    view.RemoveBrokenObjects();
    CheckLinkLists(view);
    view.UpdateRunStates();
    Store(view);
}

// Every plug-in of the build, registered into this run's registry (ZONTARA_REGISTRY) as the build
// registers them into its own.
void RegisterPlugins() {
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)))
        std::abort();
    for (const auto& entry : std::filesystem::directory_iterator(ZTR_PLUGIN_DIR)) {
        if (entry.path().extension() != ".so")
            continue;
        HMODULE module = LoadLibrary(entry.path().c_str());
        if (module == nullptr)
            std::abort();
        const auto registerServer =
            reinterpret_cast<HRESULT (*)()>(GetProcAddress(module, "DllRegisterServer"));
        if (registerServer == nullptr || FAILED(registerServer()))
            std::abort();
        FreeLibrary(module);
    }
    CoUninitialize();
}

// The font library builds its caches on first use and keeps them where the leak check cannot see
// them; building them here keeps them out of the first inputs' accounts.
void WarmUpFonts() {
    CPatchView view;
    auto* pLabel = new CLabelView(&view);
    view.AddObject(pLabel, TRUE);
    pLabel->SetRect(RECT{0, 0, 100, 30}, FALSE);
    Store(view);
    (void)QFontMetrics(QFont("No Such Family")).height();
}

}  // namespace

// Qt's fontconfig engine drops the pattern it makes when it looks for a fallback font for a
// character the patch font lacks (a block or label name with such characters), and fontconfig
// keeps caches it never frees; those losses are the font libraries', not the loader's. The second
// line is the one that matches under the fast unwinder, which stops inside fontconfig.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:QFontEngineMultiFontConfig::getMatchPatternForFallback\n"
           "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // No display: the patch's fonts and controls are made offscreen.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    g_app = new QGuiApplication(g_argc, g_argv);
    RegisterPlugins();
    g_sink = new SilentSink;
    g_manager = new CManager;
    g_manager->Initialize(g_sink);
    CPatchView::SetApplicationManager(g_manager);
    WarmUpFonts();
    // Registered after the fonts are warmed up, so that it runs before Qt's per-thread font caches
    // (made by the first font use) are destroyed; the other order leaks the main thread's cache.
    std::atexit(ReleaseAll);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::unique_ptr<CPatchView> view;
    try {
        view = Load(data, size);
    } catch (const CException&) {
        return 0;  // refused, as the patch file reports it
    } catch (const std::exception&) {
        return 0;  // out of memory and the like, reported the same way
    }
    if (view != nullptr)
        AfterLoad(*view);
    return 0;
}
