#include "gcvspl.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace ztr::mathlib::gcvspl {

namespace {

constexpr double kRatio = 2.0;
constexpr double kTau = 1.618033983;
constexpr double kTolerance = 1e-6;
constexpr double kEps = 1e-15;
// The largest normalised smoothing parameter the band solver takes: beyond about 1 / sqrt(kEps) the
// penalty swamps the basis and the elimination cancels every digit of the fit, so larger values are
// held here, where the spline is the least-squares polynomial to about six digits.
constexpr double kPolynomialLimit = 1e8;
// Value and derivatives of every B-spline of one interval: 2M jets of up to 2M terms.
constexpr int kMaxOrder = 2 * kMaxHalfOrder;
using Jets = std::array<double, kMaxOrder * kMaxOrder>;

// A band matrix of n rows and half width w, stored row by row: entry (l, i) is the element in row
// i (1-based) and column i + l, for -w <= l <= w.
struct Band {
    double* e;
    int w;
    double& operator()(int l, int i) const { return e[(l + w) + (2 * w + 1) * (i - 1)]; }
};

// Taylor coefficients at t of the natural B-splines of order 2M that do not vanish on interval l
// (x(l) <= t < x(l + 1), 1-based, 1 <= l < n): jet q (len terms) belongs to the B-spline centred at
// knot l - M + 1 + q. The divided differences are raised one order at a time; below the first knot
// a B-spline keeps the knots it has from x(1) on (left-hand), above the last those up to x(n)
// (right-hand, sign-adjusted so that it stays positive). Ordinary B-splines of the last order are
// normalised to sum to one.
void BasisJets(int m, int n, const double* x, int l, double t, int len, Jets& v) {
    const auto X = [x](int i) { return x[i - 1]; };
    const int m2 = 2 * m;
    std::fill(v.begin(), v.begin() + m2 * len, 0.0);
    const std::array<double, kMaxOrder> zero{};
    v[static_cast<std::size_t>((m2 - 1) * len)] = 1.0 / (X(l + 1) - X(l));
    for (int k = 2; k <= m2; ++k) {
        for (int s = l - k + 1; s <= l; ++s) {
            const int q = s - (l - m2 + 1);
            double* vs = v.data() + q * len;
            const double* vs1 = q + 1 < m2 ? v.data() + (q + 1) * len : zero.data();
            // Descending, so that vs[r - 1] is still the lower order's.
            for (int r = len - 1; r >= 0; --r) {
                const double below = r > 0 ? vs[r - 1] : 0.0;
                const double below1 = r > 0 ? vs1[r - 1] : 0.0;
                if (s < 1) {
                    vs[r] = (X(s + k) - t) * vs1[r] - below1 + vs[r];
                } else if (s + k > n) {
                    vs[r] = (t - X(s)) * vs[r] + below + vs1[r];
                } else {
                    const double span = k < m2 ? X(s + k) - X(s) : 1.0;
                    vs[r] = ((t - X(s)) * vs[r] + below + (X(s + k) - t) * vs1[r] - below1) / span;
                }
            }
        }
    }
}

// Term r of the spline's jet on interval l from the jets of its B-splines.
double SplineTerm(int m, int n, int l, const double* c, int len, const Jets& v, int r) {
    double sum = 0.0;
    for (int q = 0; q < 2 * m; ++q) {
        const int j = l - m + 1 + q;
        if (j >= 1 && j <= n)
            sum += c[j - 1] * v[static_cast<std::size_t>(q * len + r)];
    }
    return sum;
}

// B(l, i): the B-spline centred at knot i + l at knot i, |l| < M; returns the mean absolute row
// sum.
double Basis(int m, int n, const double* x, Band b) {
    std::fill(b.e, b.e + n * (2 * m - 1), 0.0);
    if (m == 1) {
        for (int i = 1; i <= n; ++i)
            b(0, i) = 1.0;
        return 1.0;
    }
    Jets v;
    for (int i = 1; i <= n; ++i) {
        // The last knot is the right end of the last interval.
        const int l = std::min(i, n - 1);
        BasisJets(m, n, x, l, x[i - 1], 1, v);
        for (int q = 0; q < 2 * m; ++q) {
            const int j = l - m + 1 + q;
            if (j >= 1 && j <= n && std::abs(j - i) < m)
                b(j - i, i) = v[static_cast<std::size_t>(q)];
        }
    }
    double norm = 0.0;
    for (int k = 0; k < n * (2 * m - 1); ++k)
        norm += std::abs(b.e[k]);
    return norm / n;
}

// WE(l, i): in the equation of knot i, the weight of the coefficient of the B-spline centred at
// knot i + l in the jump of the spline's (2M - 1)-th derivative at knot i, times (-1)^M, over
// WX(i). Returns the mean absolute row sum.
double Prepare(int m, int n, const double* x, const double* wx, Band we) {
    const auto X = [x](int i) { return x[i - 1]; };
    std::fill(we.e, we.e + n * (2 * m + 1), 0.0);
    // (-1)^M (2M - 1)!
    double f1 = -1.0;
    for (int k = 2; k <= m; ++k)
        f1 *= -k;
    for (int k = m + 1; k <= 2 * m - 1; ++k)
        f1 *= k;
    for (int j = 1; j <= n; ++j) {
        const int first = std::max(1, j - m);
        const int last = std::min(n, j + m);
        double f = f1;
        if (j > n - m) {
            f1 = -f1;
            f = f1;
        } else if (j > m) {
            f = f1 * (X(j + m) - X(j - m));
        }
        for (int i = first; i <= last; ++i) {
            double product = 1.0;
            for (int k = first; k <= last; ++k) {
                if (k != i)
                    product *= X(i) - X(k);
            }
            we(j - i, i) = f / product;
        }
    }
    double norm = 0.0;
    for (int i = 1; i <= n; ++i) {
        for (int l = -m; l <= m; ++l) {
            we(l, i) /= wx[i - 1];
            norm += std::abs(we(l, i));
        }
    }
    return norm / n;
}

// LU decomposition in place, without pivoting: the unit lower factor's multipliers below the
// diagonal, the upper factor on and above it.
void BandDecompose(int n, Band e) {
    const int m = e.w;
    for (int i = 1; i <= n; ++i) {
        const int reach = std::min(m, n - i);
        for (int k = 1; k <= reach; ++k) {
            const double factor = e(-k, i + k) / e(0, i);
            e(-k, i + k) = factor;
            for (int j = 1; j <= reach; ++j)
                e(j - k, i + k) -= factor * e(j, i);
        }
    }
}

void BandSolve(int n, Band e, double* y) {
    const int m = e.w;
    for (int i = 1; i <= n; ++i) {
        const int reach = std::min(m, n - i);
        for (int k = 1; k <= reach; ++k)
            y[i + k - 1] -= e(-k, i + k) * y[i - 1];
    }
    for (int i = n; i >= 1; --i) {
        double sum = y[i - 1];
        const int reach = std::min(m, n - i);
        for (int j = 1; j <= reach; ++j)
            sum -= e(j, i) * y[i + j - 1];
        y[i - 1] = sum / e(0, i);
    }
}

// Replaces the decomposition in e by the band of the inverse within its half width (which needs no
// entry outside it), from the last pivot back, and returns trace(we * inverse).
double TraceOfInverse(int n, Band e, Band we) {
    const int m = e.w;
    std::array<double, kMaxHalfOrder + 1> upper{};
    std::array<double, kMaxHalfOrder + 1> lower{};
    for (int i = n; i >= 1; --i) {
        const int reach = std::min(m, n - i);
        const double pivot = e(0, i);
        for (int k = 1; k <= reach; ++k) {
            upper[static_cast<std::size_t>(k)] = e(k, i) / pivot;
            lower[static_cast<std::size_t>(k)] = e(-k, i + k);
        }
        double diagonal = 1.0 / pivot;
        for (int j = reach; j >= 1; --j) {
            double du = 0.0;
            double dl = 0.0;
            for (int k = 1; k <= reach; ++k) {
                // Z(i + k, i + j) and Z(i + j, i + k), both already inverted.
                du -= upper[static_cast<std::size_t>(k)] * e(j - k, i + k);
                dl -= lower[static_cast<std::size_t>(k)] * e(k - j, i + j);
            }
            e(j, i) = du;
            e(-j, i + j) = dl;
        }
        for (int k = 1; k <= reach; ++k)
            diagonal -= upper[static_cast<std::size_t>(k)] * e(-k, i + k);
        e(0, i) = diagonal;
    }
    double trace = 0.0;
    for (int i = 1; i <= n; ++i) {
        for (int l = -std::min(m, i - 1); l <= std::min(m, n - i); ++l)
            trace += we(l, i) * e(-l, i + l);
    }
    return trace;
}

struct Work {
    double* stat;
    Band bwe;
    Band b;
    Band we;
};

Work Layout(double* wk, int n, int m) {
    double* bwe = wk + 6;
    double* b = bwe + n * (2 * m + 1);
    double* we = b + n * (2 * m - 1);
    return {wk, {bwe, m}, {b, m - 1}, {we, m}};
}

// The fit for one smoothing parameter: the coefficients into c, the statistics into the record;
// returns what the mode minimises.
double Criterion(const FitInput& in, double p, double el, double* c, const Work& w) {
    const int m = in.m;
    const int n = in.n;
    double* stat = w.stat;
    double dp = p;
    stat[kStatSmoothing] = p;
    if (p * el < kEps) {
        dp = kEps / el;
        stat[kStatSmoothing] = 0.0;
    } else if (p * el > kPolynomialLimit) {
        dp = kPolynomialLimit / el;
        stat[kStatSmoothing] = dp;
    }
    for (int i = 1; i <= n; ++i) {
        for (int l = -m; l <= m; ++l) {
            if (l < -(i - 1) || l > n - i)
                w.bwe(l, i) = 0.0;
            else if (std::abs(l) == m)
                w.bwe(l, i) = dp * w.we(l, i);
            else
                w.bwe(l, i) = w.b(l, i) + dp * w.we(l, i);
        }
    }
    BandDecompose(n, w.bwe);
    // n is a count; said so, GCC 12 at -O3 no longer warns of a copy of a negative size (a false
    // -Wstringop-overflow).
    std::copy(in.y, in.y + std::max(n, 0), c);
    BandSolve(n, w.bwe, c);
    stat[kStatDegreesOfFreedom] = dp * TraceOfInverse(n, w.bwe, w.we);
    const double trn = stat[kStatDegreesOfFreedom] / n;
    double esn = 0.0;
    for (int i = 1; i <= n; ++i) {
        double fitted = 0.0;
        for (int l = -std::min(m - 1, i - 1); l <= std::min(m - 1, n - i); ++l)
            fitted += w.b(l, i) * c[i + l - 1];
        const double residual = fitted - in.y[i - 1];
        esn += residual * residual * in.wx[i - 1] * in.wy;
    }
    esn /= n;
    stat[kStatVariance] = esn / trn;
    stat[kStatGcv] = stat[kStatVariance] / trn;
    stat[kStatResidual] = esn;
    const int mode = std::abs(in.mode);
    if (mode == 3) {
        stat[kStatTrueMse] = esn - in.value * (2.0 * trn - 1.0);
        return stat[kStatTrueMse];
    }
    stat[kStatTrueMse] = stat[kStatVariance] - esn;
    if (mode == 2)
        return stat[kStatGcv];
    if (mode == 4)
        return std::abs(stat[kStatDegreesOfFreedom] - in.value);
    return 0.0;
}

// The smoothing parameter that minimises the mode's criterion: bracketed by halving and doubling,
// then narrowed by golden sections.
double SearchSmoothing(const FitInput& in, double el, double* c, const Work& w) {
    const auto g = [&](double p) { return Criterion(in, p, el, c, w); };
    double r1 = in.mode < -1 ? w.stat[kStatSmoothing] : 1.0 / el;
    double r2 = r1 * kRatio;
    double g2 = g(r2);
    for (;;) {
        const double g1 = g(r1);
        if (g1 > g2)
            break;
        if (w.stat[kStatSmoothing] <= 0.0)
            return r1;  // interpolation reached
        r2 = r1;
        g2 = g1;
        r1 /= kRatio;
    }
    double r3 = r2 * kRatio;
    double g3;
    for (;;) {
        g3 = g(r3);
        if (g3 > g2)
            break;
        if (w.stat[kStatSmoothing] >= kPolynomialLimit / el)
            return r1;  // least-squares polynomial reached
        r2 = r3;
        g2 = g3;
        r3 *= kRatio;
    }
    r2 = r3;
    g2 = g3;
    double alpha = (r2 - r1) / kTau;
    double r4 = r1 + alpha;
    r3 = r2 - alpha;
    g3 = g(r3);
    double g4 = g(r4);
    for (;;) {
        if (g3 <= g4) {
            r2 = r4;
            g2 = g4;
            const double err = (r2 - r1) / (r1 + r2);
            if (err * err + 1.0 == 1.0 || err <= kTolerance)
                break;
            r4 = r3;
            g4 = g3;
            alpha /= kTau;
            r3 = r2 - alpha;
            g3 = g(r3);
        } else {
            r1 = r3;
            const double err = (r2 - r1) / (r1 + r2);
            if (err * err + 1.0 == 1.0 || err <= kTolerance)
                break;
            r3 = r4;
            g3 = g4;
            alpha /= kTau;
            r4 = r1 + alpha;
            g4 = g(r4);
        }
    }
    return 0.5 * (r1 + r2);
}

}  // namespace

int Fit(const FitInput& in, double* c, double* wk, FitMemory& memory) {
    const int m = in.m;
    const int n = in.n;
    const int mode = std::abs(in.mode);
    if (mode > 4 || in.mode == 0 || ((mode == 1 || mode == 3) && in.value < 0.0) ||
        (mode == 4 && (in.value < 0.0 || in.value > n - m)))
        return kBadMode;
    if (in.mode > 0) {
        memory.twoM = 2 * m;
        memory.nMinus1 = n - 1;
    } else if (memory.twoM != 2 * m || memory.nMinus1 != n - 1) {
        return kBadMode;
    }
    // The work arrays hold half orders up to kMaxHalfOrder only.
    if (m <= 0 || m > kMaxHalfOrder || n < 2 * m)
        return kTooFewPoints;
    // Written as "not greater" so that a NaN abscissa or weight is refused as well.
    if (!(in.wx[0] > 0.0))
        return kBadWeightsOrKnots;
    for (int i = 1; i < n; ++i) {
        if (!(in.wx[i] > 0.0) || !(in.x[i - 1] < in.x[i]))
            return kBadWeightsOrKnots;
    }
    if (!(in.wy > 0.0))
        return kBadWeightsOrKnots;

    const Work w = Layout(wk, n, m);
    if (in.mode > 0) {
        const double r1 = Basis(m, n, in.x, w.b);
        memory.el = Prepare(m, n, in.x, in.wx, w.we) / r1;
    }
    const double p = mode == 1 ? in.value : SearchSmoothing(in, memory.el, c, w);
    Criterion(in, p, memory.el, c, w);
    return kFitOk;
}

int Search(int n, const double* x, double t, int guess) {
    const auto X = [x](int i) { return x[i - 1]; };
    if (t < X(1))
        return 0;
    if (t >= X(n))
        return n;
    const int l = std::clamp(guess, 1, n - 1);
    int low;
    int high;
    if (t < X(l)) {
        if (l > 1 && t >= X(l - 1))
            return l - 1;
        low = 1;
        high = l - 1;
    } else if (t >= X(l + 1)) {
        if (l + 1 <= n - 1 && t < X(l + 2))
            return l + 1;
        low = l + 1;
        high = n - 1;
    } else {
        return l;
    }
    while (low < high) {
        const int middle = (low + high + 1) / 2;
        if (t >= X(middle))
            low = middle;
        else
            high = middle - 1;
    }
    return low;
}

double Derivative(int d, int m, int n, double t, const double* x, const double* c, int& l) {
    if (d < 0 || d >= 2 * m || m <= 0 || m > kMaxHalfOrder || n < 2 * m)
        return 0.0;
    l = Search(n, x, t, l);
    Jets v;
    if (l > 0 && l < n) {
        BasisJets(m, n, x, l, t, d + 1, v);
        double factorial = 1.0;
        for (int k = 2; k <= d; ++k)
            factorial *= k;
        return factorial * SplineTerm(m, n, l, c, d + 1, v, d);
    }
    // Outside the knots the natural spline is the polynomial of degree M - 1 of its end.
    if (d >= m)
        return 0.0;
    const int interval = l == 0 ? 1 : n - 1;
    const double edge = l == 0 ? x[0] : x[n - 1];
    BasisJets(m, n, x, interval, edge, m, v);
    const double h = t - edge;
    double sum = 0.0;
    for (int r = m - 1; r >= d; --r) {
        // r! / (r - d)! * h^(r - d), by Horner over r.
        double weight = 1.0;
        for (int k = r - d + 1; k <= r; ++k)
            weight *= k;
        sum = sum * h + weight * SplineTerm(m, n, interval, c, m, v, r);
    }
    return sum;
}

}  // namespace ztr::mathlib::gcvspl
