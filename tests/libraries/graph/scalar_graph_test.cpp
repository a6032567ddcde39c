// The scalar X-Y graph: a Lissajous figure in its window.
#include <gtest/gtest.h>

#include <cmath>

#include "graph_clsids.h"
#include "graph_host.h"
#include "zontara/datatypes/math.h"

namespace {

using graphtest::GraphHost;

enum { kFadeAmount = 7 };

IDTScalar* AsScalar(IZontaraDatatype* object) {
    void* typed = nullptr;
    object->QueryInterface(IID_IDTScalar, &typed);
    auto* scalar = static_cast<IDTScalar*>(typed);
    scalar->Release();
    return scalar;
}

TEST(ScalarGraph, ALissajousFigureIsTracedWithItsHead) {
    GraphHost host(CLSID_XvsYGraph);
    host.Connect();
    ASSERT_EQ(host.SetDouble(kFadeAmount, 0.0), S_OK);
    auto* x = AsScalar(host.scheduler.SetInput(0, CLSID_DTScalar, gentest::ScalarInitData(true)));
    auto* y = AsScalar(host.scheduler.SetInput(1, CLSID_DTScalar, gentest::ScalarInitData(false)));
    ASSERT_EQ(host.Init(), S_OK);
    ASSERT_EQ(host.Start(), S_OK);
    QWidget* window = graphtest::GraphWindow();
    ASSERT_NE(window, nullptr);
    for (int i = 0; i < 100; ++i) {
        x->SetDoubleValue(80 * std::sin(3 * 2 * 3.14159265358979 * i / 100.0));
        y->SetIntValue(static_cast<int>(80 * std::cos(2 * 2 * 3.14159265358979 * i / 100.0)));
        x->SetValidFlag(TRUE);
        y->SetValidFlag(TRUE);
        ASSERT_EQ(host.Execute(), S_OK);
        ASSERT_TRUE(host.scheduler.Fire());
    }
    const QImage image = graphtest::Grab(window);
    graphtest::SaveShot(image, "graph_scalar_window");
    int yellow = 0;
    for (int r = 0; r < image.height(); ++r)
        for (int c = 0; c < image.width(); ++c)
            yellow += image.pixel(c, r) == qRgb(255, 255, 0) ? 1 : 0;
    EXPECT_GT(yellow, 1000);
    host.Stop();
    host.Done();
}

}  // namespace
