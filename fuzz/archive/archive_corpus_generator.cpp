// Writes the seed corpus of archive_load_fuzzer into the folder given as argument:
//   archive_corpus_generator fuzz/archive/corpus/archive_load_fuzzer
#include <fstream>
#include <iostream>
#include <string>

#include "fuzz_classes.h"

using namespace archive_fuzz;

namespace {

void Save(const std::string& folder, const std::string& name, const std::vector<BYTE>& bytes) {
    std::ofstream out(folder + "/" + name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

std::vector<BYTE> Store(const CObject* root) {
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    ar << DWORD{1} << root;
    ar.Close();
    return file.GetData();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: archive_corpus_generator FOLDER\n";
        return 2;
    }
    const std::string folder = argv[1];

    Save(folder, "null_root", Store(nullptr));

    CFuzzNode single;
    single.m_name = "single";
    single.m_numbers = {1, -2, 3};
    single.m_points = {{10, 20}};
    Save(folder, "single_node", Store(&single));

    // Nested objects of every class, back-references, a cycle and a version-1 node.
    CFuzzNode root;
    root.m_name = "root";
    auto* derived = new CFuzzDerived;
    derived->m_name = std::string(300, 'd');
    derived->m_peer = &root;
    derived->m_double = 2.5;
    derived->m_guid = {0x12345678, 0x9ABC, 0xDEF0, {1, 2, 3, 4, 5, 6, 7, 8}};
    derived->m_rects = {{0, 0, 100, 50}, {-5, -5, 5, 5}};
    auto* box = new CFuzzBox;
    box->m_label = "box";
    box->m_payload = {0, 1, 2, 0xFF};
    box->m_holder = derived;
    auto* old = new CFuzzNode;
    old->m_version = 1;
    old->m_peer = derived;
    derived->m_children = {box, old};
    auto* second = new CFuzzBox;
    second->m_holder = &root;
    root.m_children = {derived, second, nullptr};
    root.m_peer = old;
    Save(folder, "nested_graph", Store(&root));

    // A label stored as UTF-16 (as a Unicode build of the class library writes it).
    std::vector<BYTE> wide = {0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0x05, 0x00, 0x08, 0x00};
    for (char c : std::string("CFuzzBox")) {
        wide.push_back(static_cast<BYTE>(c));
    }
    for (BYTE b : {0x07, 0x34, 0x12, 0xFF, 0xFE, 0xFF, 0x02, 0x41, 0x00, 0xE9, 0x00, 0x00, 0x00,
                   0x00, 0x00, 0x00, 0x00}) {
        wide.push_back(b);
    }
    Save(folder, "wide_label", wide);
    return 0;
}
