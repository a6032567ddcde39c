// The arithmetic of the scalar blocks, apart from their pins: the operation table in its integer
// and its real form, and the conversions from real to integer.
//
// Integer results wrap as 32-bit two's-complement values through unsigned arithmetic (never a
// signed overflow), so INT_MIN / -1 gives INT_MIN; results computed through doubles are truncated
// toward zero and held to the 32-bit range, and not-a-number gives 0.
#pragma once

namespace ztr::mathlib {

// The operations in the order of the blocks' "Operation" combos.
enum ScalarOperation {
    kOpAdd,
    kOpSub,
    kOpMolt,
    kOpDiv,
    kOpInvSub,
    kOpInvDiv,
    kOpPow,
    kOpInvPow,
    kOpMax,
    kOpMin,
    kOpMod,
    kOpInvMod,
    kOpAbs,  // one operand only
};

struct IntegerResult {
    int value = 0;
    bool valid = true;
};
struct RealResult {
    double value = 0.0;
    bool valid = true;
};

// Truncated toward zero, held to [INT_MIN, INT_MAX]; not-a-number gives 0.
int TruncateToInt(double value);

// a op b in the integer form. The rows that go through doubles (Pow, Inv Pow, Mod, Inv Mod) take
// `realB`, the others `b`; a block with two integer operands passes the same number twice.
IntegerResult ComputeInteger(int op, int a, int b, double realB);
RealResult ComputeReal(int op, double a, double b);

// Two's-complement arithmetic without undefined behaviour.
int WrapAdd(int a, int b);
int WrapSub(int a, int b);
int WrapMul(int a, int b);

}  // namespace ztr::mathlib
