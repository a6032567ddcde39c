#include "platform/dispatch_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "counted_object.h"

namespace {

using automation_test::CountedObject;

// A dual-style interface that the object hands out as a property value.
struct IChild : IDispatch {};

using Child = automation_test::Counted<IChild>;

class Remote : public ztr::DispatchImpl<Remote, IDispatch> {
public:
    LONG timeout = 30000;
    VARIANT value{};
    Child child;
    int resets = 0;

    ~Remote() { VariantClear(&value); }

    STDMETHODIMP QueryInterface(REFIID, void**) override { return E_NOTIMPL; }
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }

    HRESULT Describe(BSTR name, LONG count, DOUBLE factor, BSTR* result) {
        const std::string text =
            ztr::Utf8FromBstr(name) + ":" + std::to_string(count) + ":" + std::to_string(factor);
        *result = ztr::BstrFromUtf8(text);
        return S_OK;
    }
    HRESULT Reset() {
        ++resets;
        return S_OK;
    }
    HRESULT Fail() { return E_ACCESSDENIED; }
    HRESULT get_Timeout(LONG* p) {
        *p = timeout;
        return S_OK;
    }
    HRESULT put_Timeout(LONG t) {
        timeout = t;
        return S_OK;
    }
    HRESULT get_Value(VARIANT* p) { return VariantCopy(p, &value); }
    HRESULT put_Value(VARIANT v) { return VariantCopy(&value, &v); }
    HRESULT get_Item(LONG index, VARIANT_BOOL* p) {
        if (index < 0 || index > 1)
            return E_FAIL;
        *p = index ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    }
    HRESULT get_Child(IChild** p) {
        *p = &child;
        (*p)->AddRef();
        return S_OK;
    }

    static std::span<const ztr::DispMember<Remote>> DispMembers() {
        using D = ztr::DispTable<Remote>;
        static const D::Member kMembers[] = {
            D::Method<&Remote::Describe>("Describe", 1), D::Method<&Remote::Reset>("Reset", 2),
            D::Method<&Remote::Fail>("Fail", 3),         D::Get<&Remote::get_Timeout>("Timeout", 4),
            D::Put<&Remote::put_Timeout>("Timeout", 4),  D::Get<&Remote::get_Value>("Value", 5),
            D::Put<&Remote::put_Value>("Value", 5),      D::Get<&Remote::get_Item>("Item", 6),
            D::Get<&Remote::get_Child>("Child", 7),
        };
        return kMembers;
    }
};

// The arguments of one call, given first to last and stored last to first as Invoke expects.
class Args {
public:
    explicit Args(std::vector<VARIANT> firstToLast, bool put = false)
        : args_(firstToLast.rbegin(), firstToLast.rend()) {
        params_.rgvarg = args_.data();
        params_.cArgs = static_cast<UINT>(args_.size());
        if (put) {
            params_.rgdispidNamedArgs = &putId_;
            params_.cNamedArgs = 1;
        }
    }
    ~Args() {
        for (VARIANT& v : args_)
            VariantClear(&v);
    }
    DISPPARAMS* get() { return &params_; }

private:
    std::vector<VARIANT> args_;
    DISPID putId_ = DISPID_PROPERTYPUT;
    DISPPARAMS params_{};
};

VARIANT I4(LONG x) {
    VARIANT v{};
    v.vt = VT_I4;
    v.lVal = x;
    return v;
}
VARIANT R8(double x) {
    VARIANT v{};
    v.vt = VT_R8;
    v.dblVal = x;
    return v;
}
VARIANT Str(const char* s) {
    VARIANT v{};
    v.vt = VT_BSTR;
    v.bstrVal = ztr::BstrFromUtf8(s);
    return v;
}

class DispatchTable : public ::testing::Test {
protected:
    Remote remote;
    IDispatch* disp = &remote;
    VARIANT result{};
    EXCEPINFO excep{};
    UINT argErr = 99;

    ~DispatchTable() override { VariantClear(&result); }

    HRESULT Call(DISPID id, WORD flags, Args& args) {
        VariantClear(&result);
        return disp->Invoke(id, IID_NULL, 0, flags, args.get(), &result, &excep, &argErr);
    }
    std::string ResultText() { return ztr::Utf8FromBstr(result.bstrVal); }
};

TEST_F(DispatchTable, FindsNamesWithoutRegardToCase) {
    const char16_t* names[] = {u"describe", u"TIMEOUT", u"Child"};
    const DISPID expected[] = {1, 4, 7};
    for (int i = 0; i < 3; ++i) {
        LPOLESTR name = const_cast<LPOLESTR>(names[i]);
        DISPID id = 0;
        ASSERT_EQ(disp->GetIDsOfNames(IID_NULL, &name, 1, 0, &id), S_OK);
        EXPECT_EQ(id, expected[i]);
    }

    LPOLESTR unknown = const_cast<LPOLESTR>(u"Describ");
    DISPID id = 0;
    EXPECT_EQ(disp->GetIDsOfNames(IID_NULL, &unknown, 1, 0, &id), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(id, DISPID_UNKNOWN);

    // Parameter names are not known; the member's own id is still given.
    LPOLESTR withParam[] = {const_cast<LPOLESTR>(u"Describe"), const_cast<LPOLESTR>(u"name")};
    DISPID ids[2] = {0, 0};
    EXPECT_EQ(disp->GetIDsOfNames(IID_NULL, withParam, 2, 0, ids), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(ids[0], 1);
    EXPECT_EQ(ids[1], DISPID_UNKNOWN);

    EXPECT_EQ(disp->GetIDsOfNames(IID_IDispatch, withParam, 1, 0, ids), DISP_E_UNKNOWNINTERFACE);
}

TEST_F(DispatchTable, PassesArgumentsInDeclarationOrder) {
    Args args({Str("abc"), I4(3), R8(1.5)});
    ASSERT_EQ(Call(1, DISPATCH_METHOD, args), S_OK);
    ASSERT_EQ(result.vt, VT_BSTR);
    EXPECT_EQ(ResultText(), "abc:3:1.500000");
}

TEST_F(DispatchTable, ConvertsArgumentsAndFollowsReferences) {
    LONG count = 7;
    VARIANT ref{};
    ref.vt = VT_BYREF | VT_I4;
    ref.plVal = &count;
    Args args({I4(12), ref, Str("2.5")});
    ASSERT_EQ(Call(1, DISPATCH_METHOD, args), S_OK);
    EXPECT_EQ(ResultText(), "12:7:2.500000");
}

TEST_F(DispatchTable, GetsAndPutsProperties) {
    Args put({Str("1500")}, true);
    ASSERT_EQ(Call(4, DISPATCH_PROPERTYPUT, put), S_OK);
    EXPECT_EQ(remote.timeout, 1500);
    EXPECT_EQ(result.vt, VT_EMPTY);

    Args none({});
    // Clients that cannot tell a property from a method ask for both.
    ASSERT_EQ(Call(4, DISPATCH_METHOD | DISPATCH_PROPERTYGET, none), S_OK);
    ASSERT_EQ(result.vt, VT_I4);
    EXPECT_EQ(result.lVal, 1500);

    // A VARIANT property keeps whatever kind it is given.
    Args putValue({Str("text")}, true);
    ASSERT_EQ(Call(5, DISPATCH_PROPERTYPUT, putValue), S_OK);
    ASSERT_EQ(Call(5, DISPATCH_PROPERTYGET, none), S_OK);
    ASSERT_EQ(result.vt, VT_BSTR);
    EXPECT_EQ(ResultText(), "text");

    Args index({I4(1)});
    ASSERT_EQ(Call(6, DISPATCH_PROPERTYGET, index), S_OK);
    ASSERT_EQ(result.vt, VT_BOOL);
    EXPECT_EQ(result.boolVal, VARIANT_TRUE);
}

TEST_F(DispatchTable, HandsOutObjectsAsDispatchWithAReference) {
    Args none({});
    ASSERT_EQ(Call(7, DISPATCH_PROPERTYGET, none), S_OK);
    ASSERT_EQ(result.vt, VT_DISPATCH);
    EXPECT_EQ(result.pdispVal, static_cast<IDispatch*>(static_cast<IChild*>(&remote.child)));
    EXPECT_EQ(remote.child.refs, 2u);
    VariantClear(&result);
    EXPECT_EQ(remote.child.refs, 1u);

    // Without a result slot, the result is released (and a string freed) at once.
    ASSERT_EQ(
        disp->Invoke(7, IID_NULL, 0, DISPATCH_PROPERTYGET, none.get(), nullptr, nullptr, nullptr),
        S_OK);
    EXPECT_EQ(remote.child.refs, 1u);
    Args args({Str("x"), I4(1), R8(2)});
    EXPECT_EQ(disp->Invoke(1, IID_NULL, 0, DISPATCH_METHOD, args.get(), nullptr, nullptr, nullptr),
              S_OK);
}

TEST_F(DispatchTable, AnswersEachErrorOfTheCall) {
    Args none({});
    Args one({I4(1)});
    Args putOne({I4(1)}, true);
    Args describe({Str("a"), Str("many"), R8(1)});
    Args overflow({Str("a"), R8(1e12), R8(1)});
    Args named({I4(1)}, true);
    Args badIndex({I4(5)});
    const struct {
        const char* what;
        DISPID id;
        WORD flags;
        Args& args;
        HRESULT hr;
    } cases[] = {
        {"unknown id", 99, DISPATCH_METHOD, none, DISP_E_MEMBERNOTFOUND},
        {"put of a method", 2, DISPATCH_PROPERTYPUT, putOne, DISP_E_MEMBERNOTFOUND},
        {"method call of a property", 4, DISPATCH_METHOD, none, DISP_E_MEMBERNOTFOUND},
        {"get of a method", 2, DISPATCH_PROPERTYGET, none, DISP_E_MEMBERNOTFOUND},
        {"too many arguments", 2, DISPATCH_METHOD, one, DISP_E_BADPARAMCOUNT},
        {"too few arguments", 1, DISPATCH_METHOD, one, DISP_E_BADPARAMCOUNT},
        {"index missing", 6, DISPATCH_PROPERTYGET, none, DISP_E_BADPARAMCOUNT},
        {"put without its named value", 4, DISPATCH_PROPERTYPUT, one, DISP_E_PARAMNOTFOUND},
        {"named arguments to a method", 2, DISPATCH_METHOD, named, DISP_E_NONAMEDARGS},
        {"text that is no number", 1, DISPATCH_METHOD, describe, DISP_E_TYPEMISMATCH},
        {"number out of range", 1, DISPATCH_METHOD, overflow, DISP_E_OVERFLOW},
        {"member failure", 3, DISPATCH_METHOD, none, DISP_E_EXCEPTION},
        {"getter failure", 6, DISPATCH_PROPERTYGET, badIndex, DISP_E_EXCEPTION},
    };
    for (const auto& c : cases) {
        excep = EXCEPINFO{};
        EXPECT_EQ(Call(c.id, c.flags, c.args), c.hr) << c.what;
        EXPECT_EQ(result.vt, VT_EMPTY) << c.what;
    }
    EXPECT_EQ(remote.resets, 0);
}

TEST_F(DispatchTable, ReportsWhichArgumentFailedAndWhatTheMemberAnswered) {
    Args args({Str("a"), Str("many"), R8(1)});
    ASSERT_EQ(Call(1, DISPATCH_METHOD, args), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(argErr, 1u);  // the second argument, stored second from the end

    Args none({});
    ASSERT_EQ(Call(3, DISPATCH_METHOD, none), DISP_E_EXCEPTION);
    EXPECT_EQ(excep.scode, E_ACCESSDENIED);
    EXPECT_EQ(excep.bstrDescription, nullptr);
    // Without an EXCEPINFO the member's own result comes back.
    EXPECT_EQ(disp->Invoke(3, IID_NULL, 0, DISPATCH_METHOD, none.get(), &result, nullptr, nullptr),
              E_ACCESSDENIED);

    EXPECT_EQ(
        disp->Invoke(2, IID_IDispatch, 0, DISPATCH_METHOD, none.get(), &result, &excep, &argErr),
        DISP_E_UNKNOWNINTERFACE);
    EXPECT_EQ(disp->Invoke(2, IID_NULL, 0, DISPATCH_METHOD, nullptr, &result, &excep, &argErr),
              E_INVALIDARG);
    ASSERT_EQ(Call(2, DISPATCH_METHOD, none), S_OK);
    EXPECT_EQ(remote.resets, 1);
}

TEST_F(DispatchTable, HasNoTypeInformation) {
    UINT count = 5;
    ASSERT_EQ(disp->GetTypeInfoCount(&count), S_OK);
    EXPECT_EQ(count, 0u);
    ITypeInfo* info = reinterpret_cast<ITypeInfo*>(&count);
    EXPECT_EQ(disp->GetTypeInfo(0, 0, &info), E_NOTIMPL);
    EXPECT_EQ(info, nullptr);
}

}  // namespace
