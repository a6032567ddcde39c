// Writes the seed corpus of patch_load_fuzzer into the folder given as argument:
//   ZONTARA_REGISTRY=$(mktemp -d) patch_corpus_generator fuzz/patch/corpus/patch_load_fuzzer
// The sample block library is registered into that registry so that the linked patch has blocks.
#include <QGuiApplication>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "foreign_link_lists.h"
#include "generic_clsids.h"
#include "platform/archive.h"
#include "platform/archive_file.h"
#include "sample_ids.h"
#include "zontara/app/editor/block_link_view.h"
#include "zontara/app/editor/block_view.h"
#include "zontara/app/editor/label_view.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/core/library_tree.h"
#include "zontara/core/manager.h"
#include "zontara/core/message_sink.h"

namespace {

class ConsoleSink : public IMessageSink {
public:
    void WriteLines(std::string_view lines) override { std::cerr << lines; }
    void SelectBlock(DWORD_PTR) override {}
    void Flash() override {}
};

void Write(const std::string& folder, const std::string& name, const std::vector<BYTE>& bytes) {
    std::ofstream out(folder + "/" + name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

void Save(const std::string& folder, const std::string& name, const CPatchView& view) {
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    ar << DWORD{1};
    ar.WriteObject(&view);
    ar.Close();
    Write(folder, name, file.GetData());
}

CBlockView* Insert(CManager& manager, CPatchView& view, REFCLSID clsid, POINT at) {
    CBlockType* pType = manager.GetLibraryTree()->FindBlockType(clsid);
    return pType == nullptr ? nullptr : view.InsertBlock(pType, "", at);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 || std::getenv("ZONTARA_REGISTRY") == nullptr) {
        std::cerr << "usage: ZONTARA_REGISTRY=FOLDER patch_corpus_generator CORPUS_FOLDER\n";
        return 2;
    }
    const std::string folder = argv[1];
    const std::string command =
        std::string("'") + ZTR_REGSVR_PATH + "' -s '" + ZTR_SAMPLE_LIBRARY_PATH + "'";
    if (std::system(command.c_str()) != 0) {
        std::cerr << "cannot register the sample library\n";
        return 1;
    }
    // Block link lists naming other blocks' links, doubled and swapped, one of them hanging: of
    // blocks the fuzz target has (a periodic bang and two copiers), and of sample blocks, which
    // it has not, so that the blocks themselves are dropped too.
    Write(folder, "foreign_link_lists",
          apptest::ForeignLinkListsPatch(CLSID_GenericPeriodicBang, CLSID_GenericCopier));
    Write(folder, "foreign_link_lists_missing_blocks",
          apptest::ForeignLinkListsPatch(CLSID_SampleCounter, CLSID_SampleGain));
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    ConsoleSink sink;
    int status = 0;
    {
        CManager manager;
        manager.Initialize(&sink);
        CPatchView::SetApplicationManager(&manager);
        {
            CPatchView empty;
            Save(folder, "empty_patch", empty);

            CPatchView labelled;
            auto* pLabel = new CLabelView(&labelled);
            labelled.AddObject(pLabel, TRUE);
            pLabel->SetRect(RECT{10, 10, 120, 40}, FALSE);
            Save(folder, "label_patch", labelled);

            CPatchView linked;
            CBlockView* pSource = Insert(manager, linked, CLSID_SampleGain, POINT{100, 100});
            CBlockView* pDestination = Insert(manager, linked, CLSID_SampleGain, POINT{250, 100});
            if (pSource == nullptr || pDestination == nullptr) {
                std::cerr << "the sample blocks are not in the catalog\n";
                status = 1;
            } else {
                auto* pLink = new CBlockLinkView(&linked);
                linked.AddObject(pLink, TRUE);
                pLink->StartAtOutput(pSource, 0);
                pLink->ConnectTo(pDestination, 0, CBlockLinkView::kToInput);
                Save(folder, "link_patch", linked);
            }
        }
        CPatchView::SetApplicationManager(nullptr);
        manager.Uninitialize();
    }
    return status;
}
