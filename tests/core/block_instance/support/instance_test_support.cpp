#include "instance_test_support.h"

#include <QtCore/QCoreApplication>

#include <ostream>

#include "datatype_test_support.h"
#include "platform/com.h"
#include "platform/module.h"
#include "zontara/sdk/class_factory.h"
#include "zontara/sdk/sdk_startup.h"

namespace insttest {

namespace {

std::mutex g_recipeLock;
BlockRecipe g_recipe;

HRESULT CreateRecipeBlock(IUnknown** ppNewComponent, const CLSID* /*pCLSID*/) {
    std::lock_guard lock(g_recipeLock);
    auto* block = new CRecipeBlock(g_recipe);
    *ppNewComponent = static_cast<IZontaraBlockEx*>(block);
    return S_OK;
}

// The libraries registered, COM started, the SDK started for the test program (which holds the
// recipe block's class) and the recipe class served in-process. Also the Qt application that
// delivers posted notices.
class InstanceEnvironment : public dttest::RegisteredLibraries {
public:
    InstanceEnvironment()
        : RegisteredLibraries(
              {ZTR_MATH_DATATYPE_PATH, ZTR_GENERIC_DATATYPE_PATH, ZTR_SAMPLE_LIBRARY_PATH}) {}

    void SetUp() override {
        app_ = std::make_unique<QCoreApplication>(argc_, argv_);
        RegisteredLibraries::SetUp();
        ZtrInitSDK(ZTR_THIS_MODULE());
        IClassFactory* factory = nullptr;
        ASSERT_EQ(CZtrClassFactory::HandOut(CreateRecipeBlock, &CLSID_RecipeBlock,
                                            reinterpret_cast<void**>(&factory)),
                  S_OK);
        ASSERT_EQ(CoRegisterClassObject(CLSID_RecipeBlock, factory, CLSCTX_INPROC_SERVER,
                                        REGCLS_MULTIPLEUSE, &cookie_),
                  S_OK);
        factory->Release();
    }
    void TearDown() override {
        CoRevokeClassObject(cookie_);
        ZtrDoneSDK();
        RegisteredLibraries::TearDown();
        app_.reset();
    }

private:
    DWORD cookie_ = 0;
    int argc_ = 1;
    char name_[8] = "test";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QCoreApplication> app_;
};

[[maybe_unused]] auto* const g_environment =
    ::testing::AddGlobalTestEnvironment(new InstanceEnvironment);

HeldValue HeldFrom(const ZTR_PARAM_VALUE& value) {
    HeldValue held;
    held.cast = value.castType;
    switch (value.castType) {
        case ZTRP_INTEGER_CAST:
            held.i = value.value.i;
            break;
        case ZTRP_DOUBLE_CAST:
            held.d = value.value.d;
            break;
        case ZTRP_STRING_CAST:
            held.s = value.value.pch != nullptr ? value.value.pch : "";
            break;
        default:
            break;
    }
    return held;
}

}  // namespace

void UseRecipe(const BlockRecipe& recipe) {
    std::lock_guard lock(g_recipeLock);
    g_recipe = recipe;
}

CRecipeBlock* BlockOf(const CBlockInstance& instance) {
    return static_cast<CRecipeBlock*>(static_cast<IZontaraBlockEx*>(instance.GetBlock()));
}

CRecipeBlock::CRecipeBlock(const BlockRecipe& recipe)
    : CZtrBlock(&CLSID_RecipeBlock),
      m_bHasBlockEx(recipe.hasBlockEx),
      m_bRefuseManager(recipe.refuseManager) {
    Describe(recipe);
    values = recipe.values;
    wrongCast = recipe.wrongCast;
}

void CRecipeBlock::Describe(const BlockRecipe& recipe) {
    if (recipe.active)
        SetActivePolling();
    else
        SetPassive();
    SetGuiFlags(recipe.guiFlags);
    SetMaxNumInstances(recipe.maxInstances);
    SetBlockDescription("A block from a recipe");
    SetNumParams(static_cast<int>(recipe.params.size()));
    for (int ID = 0; ID < static_cast<int>(recipe.params.size()); ++ID) {
        const ParamSpec& spec = recipe.params[ID];
        SetParamInfo(ID, spec.name.c_str(), spec.unit, spec.type, spec.flags);
        SetDoubleMin(ID, spec.dMin);
        SetDoubleMax(ID, spec.dMax);
        for (int i = 0; i < static_cast<int>(spec.options.size()); ++i)
            SetComboItemLabel(ID, i, spec.options[i].c_str());
    }
    SetNumInputs(static_cast<int>(recipe.inputs.size()));
    for (int i = 0; i < static_cast<int>(recipe.inputs.size()); ++i)
        SetInputInfo(i, "In", recipe.inputs[i].clsid, IID_IZontaraDatatype, recipe.inputs[i].flags);
    SetNumOutputs(static_cast<int>(recipe.outputs.size()));
    for (int i = 0; i < static_cast<int>(recipe.outputs.size()); ++i)
        SetOutputInfo(i, "Out", recipe.outputs[i].clsid, IID_IZontaraDatatype,
                      recipe.outputs[i].inPlace, recipe.outputs[i].any);
}

STDMETHODIMP CRecipeBlock::QueryInterface(REFIID riid, void** ppv) {
    if (!m_bHasBlockEx && IsEqualIID(riid, IID_IZontaraBlockEx)) {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    return CZtrBlock::QueryInterface(riid, ppv);
}

STDMETHODIMP CRecipeBlock::ConnectToManager(IUnknown* pUnknown, DWORD_PTR dwCookie) {
    return m_bRefuseManager ? E_FAIL : CZtrBlock::ConnectToManager(pUnknown, dwCookie);
}

STDMETHODIMP CRecipeBlock::SetParam(int ID, ZTR_PARAM_VALUE* pValue) {
    const HeldValue held = HeldFrom(*pValue);
    received.emplace_back(ID, held);
    if (refuseSet.count(ID) != 0)
        return E_FAIL;
    values[ID] = held;
    return S_OK;
}

STDMETHODIMP CRecipeBlock::GetParam(int ID, ZTR_PARAM_VALUE* pValue) {
    const auto it = values.find(ID);
    if (it == values.end())
        return E_FAIL;
    const HeldValue& held = it->second;
    switch (held.cast) {
        case ZTRP_INTEGER_CAST:
            pValue->value.i = held.i;
            break;
        case ZTRP_DOUBLE_CAST:
            pValue->value.d = held.d;
            break;
        case ZTRP_STRING_CAST:
            pValue->value.pch = const_cast<char*>(held.s.c_str());
            break;
        default:
            break;
    }
    pValue->castType = wrongCast ? ZTRP_STRING_CAST : held.cast;
    return S_OK;
}

STDMETHODIMP CRecipeBlock::Init() {
    calls.emplace_back("Init");
    return initResult;
}

STDMETHODIMP CRecipeBlock::Start() {
    calls.emplace_back("Start");
    return startResult;
}

STDMETHODIMP CRecipeBlock::Stop() {
    calls.emplace_back("Stop");
    return S_OK;
}

STDMETHODIMP CRecipeBlock::Done() {
    calls.emplace_back("Done");
    return S_OK;
}

STDMETHODIMP CRecipeBlock::OnActivationChange(BOOL bActive) {
    activationChanges.push_back(bActive);
    return S_OK;
}

STDMETHODIMP CRecipeBlock::OnLabelChange() {
    ++labelChanges;
    return S_OK;
}

void PrintTo(const Report& report, std::ostream* os) {
    *os << "{cookie " << report.cookie << ", level " << report.level << ", \"" << report.text
        << "\"}";
}

HRESULT HostLog::Message(DWORD_PTR dwCookie, const char* pszText, int nLevel) {
    std::lock_guard lock(lock_);
    reports_.push_back({dwCookie, pszText, nLevel});
    return S_OK;
}

std::vector<Report> HostLog::Take() {
    std::lock_guard lock(lock_);
    return std::exchange(reports_, {});
}

std::vector<Inbox::Message> Inbox::Take() {
    QCoreApplication::sendPostedEvents();
    return std::exchange(messages_, {});
}

LRESULT Inbox::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    messages_.emplace_back(message, wParam, lParam);
    return 0;
}

InstanceTest::InstanceTest() {
    tree.Enumerate();
    host.Take();
}

InstanceTest::~InstanceTest() = default;

CBlockInstance* InstanceTest::Make(const BlockRecipe& recipe, CEngineBlockView* pView,
                                   CPatchData* pPatchKey) {
    UseRecipe(recipe);
    CBlockInstance* pInstance = recipeType.CreateInstance(pPatchKey, pView, FALSE);
    EXPECT_NE(pInstance, nullptr);
    return pInstance;
}

}  // namespace insttest
