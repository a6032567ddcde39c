#include "spl/iir.h"

#include "filter_precision.h"

namespace {

using spl::AcceptBlock;
using spl::CoreFor;
using spl::IirSection;

template <class T>
IirSection<T> Section(const T* taps, int order) {
    const T a0 = taps[order + 1];
    IirSection<T> section;
    for (int k = 0; k <= order; ++k) {
        section.b.push_back(taps[k] / a0);
        section.a.push_back(taps[order + 1 + k] / a0);
    }
    section.z.assign(static_cast<std::size_t>(order), T(0));
    return section;
}

template <class T>
void Init(const char* func, NSPIirType type, const T* taps, int order, NSPIirState* state) {
    if (state == nullptr) {
        nspError(NSP_StsBadPtr, func, "missing state", __FILE__, __LINE__);
        return;
    }
    if (type != NSP_IirDefault && type != NSP_IirBiquad) {
        nspError(NSP_StsBadArg, func, "unknown filter type", __FILE__, __LINE__);
        return;
    }
    const int sectionOrder = type == NSP_IirBiquad ? 2 : order;
    const int sections = type == NSP_IirBiquad ? order : 1;
    if (order < 1) {
        nspError(NSP_StsBadLen, func, "order below 1", __FILE__, __LINE__);
        return;
    }
    if (!AcceptBlock(func, 1, {taps})) {
        return;
    }
    const int stride = 2 * (sectionOrder + 1);
    for (int s = 0; s < sections; ++s) {
        if (taps[s * stride + sectionOrder + 1] == T(0)) {
            nspError(NSP_StsBadArg, func, "a0 is 0", __FILE__, __LINE__);
            return;
        }
    }
    nspIirFree(state);
    auto& core = spl::CoreOf<T>(*state);
    for (int s = 0; s < sections; ++s) {
        core.sections.push_back(Section(taps + s * stride, sectionOrder));
    }
    state->precision = spl::kPrecisionTag<T>;
}

template <class T>
T Step(IirSection<T>& section, T x) {
    const T* b = section.b.data();
    const T* a = section.a.data();
    T* z = section.z.data();
    const int order = static_cast<int>(section.z.size());
    const T y = b[0] * x + z[0];
    for (int k = 1; k < order; ++k) {
        z[k - 1] = b[k] * x + z[k] - a[k] * y;
    }
    z[order - 1] = b[order] * x - a[order] * y;
    return y;
}

template <class T>
T Cascade(spl::IirCore<T>& core, T x) {
    for (auto& section : core.sections) {
        x = Step(section, x);
    }
    return x;
}

}  // namespace

void nspsIirInit(NSPIirType type, const float* taps, int order, NSPIirState* state) {
    Init(__func__, type, taps, order, state);
}
void nspdIirInit(NSPIirType type, const double* taps, int order, NSPIirState* state) {
    Init(__func__, type, taps, order, state);
}
float nspsIir(NSPIirState* state, float sample) {
    return spl::FilterSample(__func__, state, sample, Cascade<float>);
}
double nspdIir(NSPIirState* state, double sample) {
    return spl::FilterSample(__func__, state, sample, Cascade<double>);
}
void nspsbIir(NSPIirState* state, const float* in, float* out, int n) {
    spl::FilterBlock(__func__, state, in, out, n, Cascade<float>);
}
void nspdbIir(NSPIirState* state, const double* in, double* out, int n) {
    spl::FilterBlock(__func__, state, in, out, n, Cascade<double>);
}

void nspIirFree(NSPIirState* state) {
    if (state != nullptr) {
        *state = NSPIirState{};
    }
}
