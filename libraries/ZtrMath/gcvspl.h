// Generalised cross-validatory spline smoothing and differentiation: the natural spline of order 2M
// (degree 2M - 1) through N strictly increasing abscissae that balances closeness to the ordinates
// against the roughness of its M-th derivative,
//     sum WX(i) * WY * (Y(i) - S(X(i)))^2  +  p * integral of S^(M)(t)^2 dt,
// with p prescribed (mode 1) or chosen by generalised cross-validation (mode 2), by the estimated
// true mean squared error (mode 3) or for a prescribed number of degrees of freedom (mode 4). A
// negative mode reuses the decomposition of the previous fit on the same state.
//
// The spline is S(t) = sum C(j) N_j(t) over natural B-splines N_j of order 2M centred at knot j:
// divided differences of truncated powers over the knots j - M .. j + M, cut at the first and last
// knot (where the spline continues as a polynomial of degree M - 1). Plain double arithmetic, no
// allocation: every array is the caller's.
#pragma once

namespace ztr::mathlib::gcvspl {

inline constexpr int kMaxHalfOrder = 10;

// Error codes of a fit.
inline constexpr int kFitOk = 0;
inline constexpr int kTooFewPoints = 1;       // M <= 0 or N < 2M
inline constexpr int kBadWeightsOrKnots = 2;  // a weight not positive, abscissae not increasing
inline constexpr int kBadMode = 3;            // mode or its value invalid, or M, N changed on reuse

// Positions of the statistics record at the start of the work array.
inline constexpr int kStatGcv = 0;
inline constexpr int kStatResidual = 1;
inline constexpr int kStatDegreesOfFreedom = 2;
inline constexpr int kStatSmoothing = 3;  // the normalised p used; 0 for pseudo-interpolation
inline constexpr int kStatTrueMse = 4;
inline constexpr int kStatVariance = 5;

// The work array a fit of n points with half order m needs.
constexpr int WorkSize(int n, int m) {
    return 6 * (n * m + 1) + n;
}

// What a fit remembers for the next one on the same object (reuse with a mode <= 0).
struct FitMemory {
    int twoM = 0;
    int nMinus1 = 0;
    double el = 0.0;  // the penalty norm over the basis norm
};

struct FitInput {
    const double* x;   // n abscissae, strictly increasing
    const double* y;   // n ordinates
    const double* wx;  // n positive weights
    double wy;         // the positive weight of the data set
    int m;             // half order, 1 .. kMaxHalfOrder
    int n;
    int mode;
    double value;
};

// Fits: the n coefficients into c and the statistics into wk[0 .. 5]; wk holds at least
// WorkSize(n, m) doubles. Returns the error code; on an error c and wk are not touched.
int Fit(const FitInput& in, double* c, double* wk, FitMemory& memory);

// The interval of t: 0 below x[0], n at or above x[n - 1], otherwise l with x[l - 1] <= t < x[l]
// (1-based knots), searched from the guess.
int Search(int n, const double* x, double t, int guess);

// The derivative of order d of the fitted spline at t (0 for d >= 2M); l is the interval guess in
// and the interval found out.
double Derivative(int d, int m, int n, double t, const double* x, const double* c, int& l);

}  // namespace ztr::mathlib::gcvspl
