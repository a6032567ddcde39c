// Image moments up to order 3 (m + n <= 3). x is the column and y the memory row in the
// whole image, so a region's moments are those of its pixels where they lie (OpenCV's moments of
// a region count from the region's corner instead).
#include <opencv2/imgproc.hpp>

#include <cmath>

#include "operand.h"

namespace ztr::ipl {
namespace {

constexpr int kOrders = 4;

double Binomial(int n, int k) {
    double result = 1;
    for (int i = 1; i <= k; ++i)
        result = result * (n - k + i) / i;
    return result;
}

bool ValidOrders(int mOrd, int nOrd, const char* func) {
    if (mOrd < 0 || nOrd < 0 || mOrd + nOrd >= kOrders) {
        ZTR_IPL_FAIL(IPL_StsBadArg, func, "moment orders up to 3 in all");
        return false;
    }
    return true;
}

// Spatial moments of one channel up to order 3 in all.
bool Compute(IplImage* image, IplMomentState state, const char* func) {
    for (int m = 0; m < kOrders; ++m)
        for (int n = 0; n < kOrders; ++n)
            state[m][n] = ownMoment{1.0, 0.0};
    const Operand operand(image, func);
    if (!operand.ok())
        return false;
    if (operand.channels() != 1) {
        ZTR_IPL_FAIL(IPL_BadCOI, func, "one channel, or a channel of interest");
        return false;
    }
    const Region& r = operand.region();
    if (r.width == 0 || r.height == 0)
        return true;
    bool done = false;
    Guarded(func, [&] {
        cv::Mat values = operand.Gather(r.width, r.height);
        if (values.depth() == CV_8S || values.depth() == CV_32S)
            values.convertTo(values, CV_64F);
        // OpenCV's moments count from the region's corner; moved to whole-image coordinates by
        // the binomial expansion of (x + x0)^m (y + y0)^n.
        const cv::Moments local = cv::moments(values);
        const double around[kOrders][kOrders] = {
            {local.m00, local.m01, local.m02, local.m03},
            {local.m10, local.m11, local.m12, 0},
            {local.m20, local.m21, 0, 0},
            {local.m30, 0, 0, 0},
        };
        for (int m = 0; m < kOrders; ++m) {
            for (int n = 0; m + n < kOrders; ++n) {
                double sum = 0;
                for (int i = 0; i <= m; ++i)
                    for (int j = 0; j <= n; ++j)
                        sum += Binomial(m, i) * Binomial(n, j) * std::pow(r.x, m - i) *
                               std::pow(r.y, n - j) * around[i][j];
                state[m][n].value = sum;
            }
        }
        done = true;
    });
    return done;
}

double Spatial(IplMomentState state, int m, int n) {
    return state[m][n].value * state[m][n].scale;
}

double Central(IplMomentState state, int m, int n) {
    const double m00 = Spatial(state, 0, 0);
    if (m00 == 0)
        return 0;
    const double xBar = Spatial(state, 1, 0) / m00;
    const double yBar = Spatial(state, 0, 1) / m00;
    double sum = 0;
    for (int i = 0; i <= m; ++i)
        for (int j = 0; j <= n; ++j)
            sum += Binomial(m, i) * Binomial(n, j) * std::pow(-xBar, m - i) *
                   std::pow(-yBar, n - j) * Spatial(state, i, j);
    return sum;
}

// Scale invariance: the moment over the zeroth to the power (m + n) / 2 + 1.
double Normalized(double moment, double zeroth, int m, int n) {
    return zeroth == 0 ? 0 : moment / std::pow(zeroth, (m + n) / 2.0 + 1.0);
}

template <class Of>
double FromImage(IplImage* image, int mOrd, int nOrd, const char* func, Of of) {
    IplMomentState state;
    if (!ValidOrders(mOrd, nOrd, func) || !Compute(image, state, func))
        return 0;
    return of(state);
}

}  // namespace
}  // namespace ztr::ipl

using namespace ztr::ipl;

void iplMoments(IplImage* image, IplMomentState mState) {
    if (!mState) {
        ZTR_IPL_FAIL(IPL_StsBadArg, "iplMoments", "no moment state");
        return;
    }
    Compute(image, mState, "iplMoments");
}

double iplGetSpatialMoment(IplMomentState mState, int mOrd, int nOrd) {
    return mState && ValidOrders(mOrd, nOrd, "iplGetSpatialMoment") ? Spatial(mState, mOrd, nOrd)
                                                                    : 0;
}

double iplGetCentralMoment(IplMomentState mState, int mOrd, int nOrd) {
    return mState && ValidOrders(mOrd, nOrd, "iplGetCentralMoment") ? Central(mState, mOrd, nOrd)
                                                                    : 0;
}

double iplGetNormalizedSpatialMoment(IplMomentState mState, int mOrd, int nOrd) {
    if (!mState || !ValidOrders(mOrd, nOrd, "iplGetNormalizedSpatialMoment"))
        return 0;
    return Normalized(Spatial(mState, mOrd, nOrd), Spatial(mState, 0, 0), mOrd, nOrd);
}

double iplGetNormalizedCentralMoment(IplMomentState mState, int mOrd, int nOrd) {
    if (!mState || !ValidOrders(mOrd, nOrd, "iplGetNormalizedCentralMoment"))
        return 0;
    return Normalized(Central(mState, mOrd, nOrd), Spatial(mState, 0, 0), mOrd, nOrd);
}

double iplSpatialMoment(IplImage* image, int mOrd, int nOrd) {
    return FromImage(image, mOrd, nOrd, "iplSpatialMoment",
                     [&](IplMomentState s) { return Spatial(s, mOrd, nOrd); });
}

double iplCentralMoment(IplImage* image, int mOrd, int nOrd) {
    return FromImage(image, mOrd, nOrd, "iplCentralMoment",
                     [&](IplMomentState s) { return Central(s, mOrd, nOrd); });
}

double iplNormalizedSpatialMoment(IplImage* image, int mOrd, int nOrd) {
    return FromImage(image, mOrd, nOrd, "iplNormalizedSpatialMoment", [&](IplMomentState s) {
        return Normalized(Spatial(s, mOrd, nOrd), Spatial(s, 0, 0), mOrd, nOrd);
    });
}

double iplNormalizedCentralMoment(IplImage* image, int mOrd, int nOrd) {
    return FromImage(image, mOrd, nOrd, "iplNormalizedCentralMoment", [&](IplMomentState s) {
        return Normalized(Central(s, mOrd, nOrd), Spatial(s, 0, 0), mOrd, nOrd);
    });
}
