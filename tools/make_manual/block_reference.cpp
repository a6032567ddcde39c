#include "block_reference.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <vector>

#include "html_text.h"
#include "zontara/app/editor/block_view.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/app/shell/manual_pages.h"
#include "zontara/core/block_instance.h"
#include "zontara/core/block_type.h"
#include "zontara/core/datatype_type.h"
#include "zontara/core/library_tree.h"
#include "zontara/core/manager.h"
#include "zontara/core/param_texts.h"

namespace ztr::manual {

namespace {

const char* Text(const char* psz) {
    return psz != nullptr ? psz : "";
}

std::string Number(double dValue, bool bInteger) {
    if (bInteger)
        return std::to_string(static_cast<long long>(std::trunc(dValue)));
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, dValue, std::chars_format::general, 6);
    return std::string(buffer, result.ptr);
}

std::string DatatypeName(CBlockInstance& instance, REFCLSID clsid) {
    if (clsid == GUID_NULL)
        return "any";
    const CDatatypeType* pType = instance.FindDatatype(clsid);
    return pType != nullptr ? pType->GetName() : "not installed";
}

std::string Pins(CBlockInstance& instance) {
    const ZTR_BLOCK_INFO& info = instance.GetBlockInfo();
    std::string html;
    if (info.iNumInputs > 0) {
        html += "<h3>Inputs</h3>\n<table>\n<tr><th>#</th><th>name</th><th>datatype</th></tr>\n";
        for (int i = 0; i < info.iNumInputs; ++i) {
            const ZTR_INPUT_INFO& pin = info.pInput[i];
            html += "<tr><td>" + std::to_string(i) + "</td><td>" + Escape(Text(pin.pchName)) +
                    "</td><td>" + Escape(DatatypeName(instance, pin.clsidDataType)) +
                    "</td></tr>\n";
        }
        html += "</table>\n";
    }
    if (info.iNumOutputs > 0) {
        html += "<h3>Outputs</h3>\n<table>\n<tr><th>#</th><th>name</th><th>datatype</th></tr>\n";
        for (int i = 0; i < info.iNumOutputs; ++i) {
            const ZTR_OUTPUT_INFO& pin = info.pOutput[i];
            std::string type;
            if (pin.iInPlaceNdx >= 0)
                type = "that of input " + std::to_string(pin.iInPlaceNdx) + " (in place)";
            else if (pin.iAnyNdx >= 0)
                type = "that of input " + std::to_string(pin.iAnyNdx);
            else
                type = DatatypeName(instance, pin.clsidDataType);
            html += "<tr><td>" + std::to_string(i) + "</td><td>" + Escape(Text(pin.pchName)) +
                    "</td><td>" + Escape(type) + "</td></tr>\n";
        }
        html += "</table>\n";
    }
    return html;
}

std::string Params(CBlockInstance& instance) {
    const int nParams = instance.GetNumParams();
    if (nParams <= 0)
        return {};
    std::string html =
        "<h3>Parameters</h3>\n<table>\n<tr><th>name</th><th>type</th><th>unit</th>"
        "<th>range</th><th>default</th><th>when</th></tr>\n";
    for (int p = 0; p < nParams; ++p) {
        const ZTR_PARAM_INFO* pInfo = instance.GetParamInfo(p);
        if (pInfo == nullptr)
            continue;
        std::string strType;
        std::string strValue;
        FormatParamValue(&instance, p, &strType, &strValue);
        const bool bInteger = pInfo->type == ZTRP_INTEGER_PARAM;
        std::string range;
        if (bInteger || pInfo->type == ZTRP_DOUBLE_PARAM) {
            const bool bMin = (pInfo->dwFlags & ZTRP_HASMIN_FLAG) != 0;
            const bool bMax = (pInfo->dwFlags & ZTRP_HASMAX_FLAG) != 0;
            if (bMin && bMax)
                range = Number(pInfo->dMin, bInteger) + " to " + Number(pInfo->dMax, bInteger);
            else if (bMin)
                range = "at least " + Number(pInfo->dMin, bInteger);
            else if (bMax)
                range = "at most " + Number(pInfo->dMax, bInteger);
        }
        std::string value = Escape(strValue);
        if (pInfo->type == ZTRP_COMBO_PARAM) {
            value += "<br>choices:";
            for (int k = 0; k < pInfo->iNumOptions; ++k) {
                const char* pszOption = pInfo->pOptions != nullptr ? pInfo->pOptions[k] : nullptr;
                value += (k == 0 ? " " : ", ") + std::to_string(k) + " " + Escape(Text(pszOption));
            }
        } else if (pInfo->type == ZTRP_COMMAND_PARAM) {
            value.clear();
        }
        std::string when;
        if ((pInfo->dwFlags & ZTRP_DESIGNTIME_FLAG) != 0)
            when += "design time";
        if ((pInfo->dwFlags & ZTRP_RUNTIME_FLAG) != 0)
            when += std::string(when.empty() ? "" : ", ") + "run time";
        if ((pInfo->dwFlags & ZTRP_EXPORTED_FLAG) != 0)
            when += std::string(when.empty() ? "" : ", ") + "a pin on the block";
        const bool bUnit = pInfo->pchUnit != nullptr && pInfo->type != ZTRP_FILE_PARAM;
        html += "<tr><td>" + Escape(Text(pInfo->pchName)) + "</td><td>" + Escape(strType) +
                "</td><td>" + (bUnit ? Escape(pInfo->pchUnit) : std::string()) + "</td><td>" +
                Escape(range) + "</td><td>" + value + "</td><td>" + when + "</td></tr>\n";
    }
    return html + "</table>\n";
}

struct BlockSection {
    std::string name;
    std::string anchor;
    std::string html;
};

BlockSection Describe(CBlockType& type) {
    BlockSection section{type.GetName(), BlockAnchor(type), {}};
    // The name anchor too, for viewers that know no ids.
    section.html = "<section class=\"block\" id=\"" + section.anchor + "\">\n<h2><a name=\"" +
                   section.anchor + "\"></a>" + Escape(type.GetName()) +
                   "</h2>\n<p>Found in the block tree under " + Escape(type.GetPath()) +
                   "; version " + Escape(type.GetVersion()) + ".</p>\n";
    // A patch of its own for each block: a block's count limit never stands in the way.
    CPatchView view;
    CBlockView* pBlock = view.InsertBlock(&type, "", POINT{100, 100});
    CBlockInstance* pInstance = pBlock != nullptr ? pBlock->GetBlockInstance() : nullptr;
    if (pInstance == nullptr) {
        section.html += "<p>This block could not be made on this machine.</p>\n</section>\n";
        return section;
    }
    const ZTR_BLOCK_INFO& info = pInstance->GetBlockInfo();
    section.html += "<p>" + Escape(Text(info.pchInfo)) + "</p>\n";
    if ((info.dwExecutionFlags & (ZTREF_ACTIVE_EVENT | ZTREF_ACTIVE_POLLING)) != 0)
        section.html += "<p>An active block: it runs on a scheduler of its own.</p>\n";
    section.html += Pins(*pInstance) + Params(*pInstance) + "</section>\n";
    return section;
}

}  // namespace

std::map<std::string, std::string> BlockReferencePages(CManager& manager, std::string* pContents) {
    std::map<std::string, std::vector<BlockSection>> libraries;
    CLibraryTree* pCatalog = manager.GetLibraryTree();
    if (pCatalog == nullptr)
        return {};
    for (POSITION pos = pCatalog->GetFirstBlockTypePosition(); pos != nullptr;) {
        CBlockType* pType = pCatalog->GetNextBlockType(pos);
        if (pType != nullptr)
            libraries[BlockLibraryPage(*pType)].push_back(Describe(*pType));
    }
    std::map<std::string, std::string> pages;
    std::string contents = "<ul>\n";
    for (auto& [page, sections] : libraries) {
        std::sort(sections.begin(), sections.end(),
                  [](const BlockSection& a, const BlockSection& b) { return a.name < b.name; });
        const std::string library = std::filesystem::path(page).stem().string();
        std::string body = "<p><a href=\"index.html\">Zontara manual</a></p>\n<p>" +
                           std::to_string(sections.size()) + " blocks:</p>\n<ul>\n";
        std::string blocks;
        for (const BlockSection& section : sections) {
            body +=
                "<li><a href=\"#" + section.anchor + "\">" + Escape(section.name) + "</a></li>\n";
            blocks += section.html;
        }
        body += "</ul>\n" + blocks;
        pages[page] = Page("The " + library + " blocks", body);
        contents += "<li><a href=\"" + page + "\">" + Escape(library) + "</a> (" +
                    std::to_string(sections.size()) + " blocks)</li>\n";
    }
    contents += "</ul>\n";
    if (pContents != nullptr)
        *pContents = contents;
    return pages;
}

}  // namespace ztr::manual
