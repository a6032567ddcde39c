// The periodic clock: its init data, conversions, the copy that keeps the period, the refusals
// and its dispatch twin.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "clock_fft_test_support.h"
#include "platform/automation.h"
#include "zontara/datatypes/clock.h"
#include "zontara/datatypes/sound_analysis.h"
#include "zontara/param.h"

namespace {

using namespace clockffttest;

constexpr ULONGLONG kBeyond32Bits = (ULONGLONG{1} << 32) + 5;

Ptr<IDTPeriodicClock> MakeClock(ULONGLONG period) {
    Ptr<IDTPeriodicClock> clock =
        Create<IDTPeriodicClock>(CLSID_DTPeriodicClock, IID_IDTPeriodicClock);
    ZTR_PERIODICCLOCK_INIT_DATA initData{period};
    EXPECT_EQ(clock->Init(&initData), S_OK);
    return clock;
}

TEST(PeriodicClock, InitDataIsThePeriodAsEightLittleEndianBytes) {
    Ptr<IDTPeriodicClock> clock =
        Create<IDTPeriodicClock>(CLSID_DTPeriodicClock, IID_IDTPeriodicClock);
    EXPECT_EQ(InfoOf(clock.get()), "Uninitialized");
    const Bytes golden = {0x05, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00};
    ASSERT_EQ(InitSized(clock.get(), golden), S_OK);
    EXPECT_EQ(clock->GetPeriod(), kBeyond32Bits);
    EXPECT_EQ(InitDataOf(clock.get()), golden);
    EXPECT_EQ(InfoOf(clock.get()), "Period: 4294967301 microsecs");
    // No value of its own: the serialised form is empty.
    EXPECT_EQ(SerializedForm(clock.get()), Bytes{});
}

TEST(PeriodicClock, ConvertsToTheLow32BitsAndToADouble) {
    struct Case {
        ULONGLONG period;
        const char* info;
        int integer;
        double real;
    };
    const Case cases[] = {
        {40000, "Period: 40000 microsecs", 40000, 40000.0},
        {kBeyond32Bits, "Period: 4294967301 microsecs", 5, 4294967301.0},
        {0xFFFFFFFF, "Period: 4294967295 microsecs", -1, 4294967295.0},
        {std::numeric_limits<ULONGLONG>::max(), "Period: 18446744073709551615 microsecs", -1,
         18446744073709551615.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.info);
        Ptr<IDTPeriodicClock> clock = MakeClock(c.period);
        EXPECT_EQ(InfoOf(clock.get()), c.info);
        ZTR_PARAM_VALUE value{};
        value.castType = ZTRP_NO_CAST;
        ASSERT_EQ(clock->ConvertTo(ZTRP_INTEGER_CAST, &value), S_OK);
        EXPECT_EQ(value.castType, ZTRP_INTEGER_CAST);
        EXPECT_EQ(value.value.i, c.integer);
        value.castType = ZTRP_NO_CAST;
        ASSERT_EQ(clock->ConvertTo(ZTRP_DOUBLE_CAST, &value), S_OK);
        EXPECT_EQ(value.castType, ZTRP_DOUBLE_CAST);
        EXPECT_EQ(value.value.d, c.real);
    }
}

TEST(PeriodicClock, AnswersOnlyTheIntegerAndDoubleCasts) {
    Ptr<IDTPeriodicClock> clock = MakeClock(40000);
    EXPECT_EQ(clock->ConvertTo(ZTRP_INTEGER_CAST, nullptr), S_OK);
    EXPECT_EQ(clock->ConvertTo(ZTRP_DOUBLE_CAST, nullptr), S_OK);
    for (int cast : {int{ZTRP_STRING_CAST}, int{ZTRP_NO_CAST}, 7, -1}) {
        SCOPED_TRACE(cast);
        ZTR_PARAM_VALUE value{};
        value.castType = ZTRP_NO_CAST;
        value.value.i = 99;
        EXPECT_EQ(clock->ConvertTo(static_cast<ZTR_PARAM_CAST>(cast), &value), E_FAIL);
        EXPECT_EQ(clock->ConvertTo(static_cast<ZTR_PARAM_CAST>(cast), nullptr), E_FAIL);
        EXPECT_EQ(value.castType, ZTRP_NO_CAST);
        EXPECT_EQ(value.value.i, 99);
    }
    ZTR_PARAM_VALUE value{};
    value.castType = ZTRP_INTEGER_CAST;
    value.value.i = 10;
    EXPECT_EQ(clock->ConvertFrom(&value), E_FAIL);
    EXPECT_EQ(clock->GetPeriod(), 40000u);
}

TEST(PeriodicClock, PeriodTravelsOnlyWithTheInitData) {
    Ptr<IDTPeriodicClock> target = MakeClock(40000);
    Ptr<IDTPeriodicClock> source = MakeClock(kBeyond32Bits);
    EXPECT_EQ(target->CopyFrom(source.get()), S_OK);
    EXPECT_EQ(target->GetPeriod(), 40000u);
    EXPECT_EQ(target->Unserialize(0, nullptr), S_OK);
    EXPECT_EQ(target->GetPeriod(), 40000u);

    // Done changes the info text only.
    EXPECT_EQ(target->Done(), S_OK);
    EXPECT_EQ(InfoOf(target.get()), "Uninitialized");
    EXPECT_EQ(target->GetPeriod(), 40000u);
}

TEST(PeriodicClock, RefusesBadInputAndStaysAsItWas) {
    Ptr<IDTPeriodicClock> clock = MakeClock(40000);
    const auto unchanged = [&] {
        EXPECT_EQ(clock->GetPeriod(), 40000u);
        EXPECT_EQ(InfoOf(clock.get()), "Period: 40000 microsecs");
    };
    EXPECT_EQ(clock->Init(nullptr), E_FAIL);
    unchanged();
    for (std::size_t size : {1u, 7u, 9u, 16u}) {
        SCOPED_TRACE(size);
        EXPECT_EQ(InitSized(clock.get(), Bytes(size, 0x11)), E_FAIL);
        unchanged();
    }
    BYTE stray[4] = {1, 2, 3, 4};
    EXPECT_EQ(clock->Unserialize(4, stray), E_FAIL);
    unchanged();

    // Only a clock is copied from; a value of another datatype is refused.
    Ptr<IZontaraDatatype> other =
        Create<IZontaraDatatype>(CLSID_DT1DFftBuffer, IID_IZontaraDatatype);
    EXPECT_EQ(clock->CopyFrom(other.get()), E_FAIL);
    EXPECT_EQ(clock->CopyFrom(nullptr), E_POINTER);
    unchanged();
}

TEST(PeriodicClock, DispatchTwinAnswersThroughInvoke) {
    Ptr<IDTPeriodicClock> clock = MakeClock(kBeyond32Bits);
    Ptr<IDispatch> dispatch;
    Ptr<IDTPeriodicClockDisp> twin;
    ASSERT_EQ(clock->QueryInterface(IID_IDispatch, dispatch.out()), S_OK);
    ASSERT_EQ(clock->QueryInterface(IID_IDTPeriodicClockDisp, twin.out()), S_OK);
    EXPECT_EQ(static_cast<IDispatch*>(twin.get()), dispatch.get());

    VARIANT result;
    ASSERT_EQ(InvokeByName(clock.get(), "Period", DISPATCH_PROPERTYGET, &result), S_OK);
    ASSERT_EQ(result.vt, VT_CY);
    // The 64 bits unchanged: read as currency, the microseconds divided by 10000.
    EXPECT_EQ(result.cyVal.int64, static_cast<LONGLONG>(kBeyond32Bits));
    EXPECT_EQ(twin->get_Period(nullptr), E_POINTER);

    ASSERT_EQ(InvokeByName(clock.get(), "InfoStr", DISPATCH_PROPERTYGET, &result), S_OK);
    ASSERT_EQ(result.vt, VT_BSTR);
    EXPECT_EQ(ztr::Utf8FromBstr(result.bstrVal), "Period: 4294967301 microsecs");
    VariantClear(&result);

    // CopyTo makes a new clock through COM with the same init data, hence the same period.
    ASSERT_EQ(InvokeByName(clock.get(), "CopyTo", DISPATCH_METHOD, &result), S_OK);
    ASSERT_EQ(result.vt, VT_DISPATCH);
    Ptr<IDTPeriodicClock> copy;
    ASSERT_EQ(result.pdispVal->QueryInterface(IID_IDTPeriodicClock, copy.out()), S_OK);
    VariantClear(&result);
    EXPECT_NE(copy.get(), clock.get());
    EXPECT_EQ(copy->GetPeriod(), kBeyond32Bits);
    EXPECT_EQ(InfoOf(copy.get()), "Period: 4294967301 microsecs");
}

}  // namespace
