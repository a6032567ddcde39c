// What the block-instance tests share: the libraries registered and the SDK started for the test
// program, a block class described by a recipe (created through COM like any block), stand-ins for
// the editor's views and for the manager's message output, and a window that receives the notices
// the engine posts.
#pragma once

#include <gtest/gtest.h>
#include "engine_fakes.h"

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform/guid.h"
#include "platform/qt/message_event.h"
#include "platform/types.h"
#include "zontara/contract_ids.h"
#include "zontara/core/block_instance.h"
#include "zontara/core/block_type.h"
#include "zontara/core/editor_link.h"
#include "zontara/core/library_tree.h"
#include "zontara/sdk/block.h"

namespace insttest {

// {0D4C6F0E-8E1B-4A53-9F0C-71B2E3A4C5D6}: the recipe block's class, registered in-process.
inline constexpr CLSID CLSID_RecipeBlock = {
    0x0D4C6F0E, 0x8E1B, 0x4A53, {0x9F, 0x0C, 0x71, 0xB2, 0xE3, 0xA4, 0xC5, 0xD6}};

struct ParamSpec {
    ParamSpec(std::string strName, const char* pszUnit = nullptr,
              ZTR_PARAM_TYPE eType = ZTRP_INTEGER_PARAM,
              DWORD dwFlags = ZTRP_DESIGNTIME_FLAG | ZTRP_RUNTIME_FLAG, double dLow = 0.0,
              double dHigh = 0.0, std::vector<std::string> labels = {})
        : name(std::move(strName)),
          unit(pszUnit),
          type(eType),
          flags(dwFlags),
          dMin(dLow),
          dMax(dHigh),
          options(std::move(labels)) {}

    std::string name;
    const char* unit = nullptr;
    ZTR_PARAM_TYPE type = ZTRP_INTEGER_PARAM;
    DWORD flags = ZTRP_DESIGNTIME_FLAG | ZTRP_RUNTIME_FLAG;
    double dMin = 0.0;
    double dMax = 0.0;
    std::vector<std::string> options;
};

struct InputSpec {
    InputSpec(const CLSID& id = CLSID_NULL, DWORD dwFlags = 0) : clsid(id), flags(dwFlags) {}

    CLSID clsid = CLSID_NULL;
    DWORD flags = 0;
};

struct OutputSpec {
    OutputSpec(const CLSID& id = CLSID_NULL, int nInPlace = -1, int nAny = -1)
        : clsid(id), inPlace(nInPlace), any(nAny) {}

    CLSID clsid = CLSID_NULL;
    int inPlace = -1;
    int any = -1;
};

// A value as a block holds it.
struct HeldValue {
    HeldValue(ZTR_PARAM_CAST eCast = ZTRP_NO_CAST, int n = 0, double dValue = 0.0,
              std::string text = {})
        : cast(eCast), i(n), d(dValue), s(std::move(text)) {}

    ZTR_PARAM_CAST cast = ZTRP_NO_CAST;
    int i = 0;
    double d = 0.0;
    std::string s;
};

// What the block says about itself, and the values it holds when it is made.
struct BlockRecipe {
    bool active = false;
    DWORD guiFlags = 0;
    bool hasBlockEx = true;
    bool refuseManager = false;  // ConnectToManager fails
    int maxInstances = 0;
    std::vector<ParamSpec> params;
    std::vector<InputSpec> inputs;
    std::vector<OutputSpec> outputs;
    std::map<int, HeldValue> values;
    // GetParam writes a wrong castType (a string's) into every value it gives.
    bool wrongCast = false;
};

// A block built from a recipe that records what the host does to it. Created through COM with
// the recipe handed to UseRecipe beforehand.
class CRecipeBlock : public CZtrBlock {
public:
    explicit CRecipeBlock(const BlockRecipe& recipe);

    // Describes the block again (NotifyBlockInfoChange follows in a real block).
    void Describe(const BlockRecipe& recipe);

    STDMETHOD(QueryInterface)(REFIID riid, void** ppv) override;
    STDMETHOD(ConnectToManager)(IUnknown* pUnknown, DWORD_PTR dwCookie) override;
    STDMETHOD(SetParam)(int ID, ZTR_PARAM_VALUE* pValue) override;
    STDMETHOD(GetParam)(int ID, ZTR_PARAM_VALUE* pValue) override;
    STDMETHOD(Init)() override;
    STDMETHOD(Start)() override;
    STDMETHOD(Stop)() override;
    STDMETHOD(Done)() override;
    STDMETHOD(Execute)(DWORD, DWORD) override { return S_OK; }
    STDMETHOD(OnActivationChange)(BOOL bActive) override;
    STDMETHOD(OnLabelChange)() override;

    // What the block reports for each parameter, and the values the host sent it.
    std::map<int, HeldValue> values;
    std::vector<std::pair<int, HeldValue>> received;
    // SetParam of these IDs fails (the held value stays).
    std::set<int> refuseSet;
    bool wrongCast = false;

    HRESULT initResult = S_OK;
    HRESULT startResult = S_OK;
    std::vector<std::string> calls;  // "Init", "Start", "Stop", "Done"
    std::vector<BOOL> activationChanges;
    int labelChanges = 0;

private:
    bool m_bHasBlockEx;
    bool m_bRefuseManager;
};

// The recipe of the next block the class factory makes.
void UseRecipe(const BlockRecipe& recipe);
// The block behind an instance.
CRecipeBlock* BlockOf(const CBlockInstance& instance);

// One message written through the manager.
struct Report {
    DWORD_PTR cookie;
    std::string text;
    int level;
    bool operator==(const Report&) const = default;
};
void PrintTo(const Report& report, std::ostream* os);

class HostLog : public ICatalogHost {
public:
    HRESULT Message(DWORD_PTR dwCookie, const char* pszText, int nLevel) override;
    std::string GetGlobalMacroFolder() const override { return {}; }
    std::string GetUserMacroFolder() const override { return {}; }
    // The reports since the last call, leaving none.
    std::vector<Report> Take();

private:
    std::mutex lock_;
    std::vector<Report> reports_;
};

// A window on the test's thread that keeps every message posted to it.
class Inbox : public ztr::MessageTarget {
public:
    using Message = std::tuple<UINT, WPARAM, LPARAM>;
    // Delivers what is queued and returns it, leaving none.
    std::vector<Message> Take();

protected:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    std::vector<Message> messages_;
};

using FakePatchView = enginefakes::PatchView;

using FakeBlockView = enginefakes::BlockView;

// A catalog that reports to a HostLog, enumerated from the test's registry (the datatype
// libraries and the sample block library), and a block type of the recipe class in it.
class InstanceTest : public ::testing::Test {
protected:
    InstanceTest();
    ~InstanceTest() override;

    // An instance of the recipe under the key (NULL: outside a patch) with the view; fails the
    // test when it cannot be made.
    CBlockInstance* Make(const BlockRecipe& recipe, CEngineBlockView* pView = nullptr,
                         CPatchData* pPatchKey = nullptr);
    void Delete(CBlockInstance* pInstance) { recipeType.DeleteInstance(pInstance); }

    HostLog host;
    CLibraryTree tree{&host};
    CBlockType recipeType{CLSID_RecipeBlock, "Recipe", &tree};
};

// Shorthands for parameter values.
inline CParamValue Int(int n) {
    return CParamValue(n);
}
inline CParamValue Dbl(double d) {
    return CParamValue(d);
}
inline CParamValue Str(const char* psz) {
    return CParamValue(std::string(psz));
}

}  // namespace insttest
