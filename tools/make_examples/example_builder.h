// Puts a patch together the way the editor does: blocks made through the catalog and placed on
// the patch view, data links from output pins to input or parameter pins, and text labels. The
// first thing that fails is kept as the reason, and everything after it is skipped, so that a
// broken example is reported once and never saved.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>

#include "platform/guid.h"
#include "platform/types.h"
#include "zontara/core/param_value.h"

class CBlockView;
class CManager;
class CPatchView;

namespace ztr::examples {

// A design-time parameter: its ID and its value.
using Setting = std::pair<int, CParamValue>;

class ExampleBuilder {
public:
    ExampleBuilder(CManager& manager, CPatchView& view);

    // The catalog's block of the class, centred on the point, labelled, with the parameters set
    // in order; nullptr once anything has failed.
    CBlockView* Block(REFCLSID clsid, const std::string& label, POINT centre,
                      std::initializer_list<Setting> settings = {});
    // Output nOutput of the source into input nInput of the destination.
    void Link(CBlockView* pSource, int nOutput, CBlockView* pDestination, int nInput);
    // Output nOutput of the source into the pin of the destination's exported parameter nParam.
    void LinkToParam(CBlockView* pSource, int nOutput, CBlockView* pDestination, int nParam);
    // A text label over the rectangle.
    void Label(const RECT& rect, const std::string& text);

    bool Failed() const { return !m_strError.empty(); }
    const std::string& GetError() const { return m_strError; }

private:
    void Connect(CBlockView* pSource, int nOutput, CBlockView* pDestination, int nPin, int nKind,
                 const std::string& what);
    void Fail(const std::string& text);

    CManager& m_manager;
    CPatchView& m_view;
    std::string m_strError;
};

}  // namespace ztr::examples
