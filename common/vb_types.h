// Integer, Long and Single semantics: checked stores, half-to-even rounding, bit-pattern stores,
// and the conversion functions CInt, CLng, Int and Fix.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "common/vb_error.h"

namespace vb {

using Single = float;

// Round half to even, as every float-to-integer store does: nearbyint in the default rounding
// mode, without a call into the maths library. Below 2^52, adding 2^52 to the magnitude rounds
// it to a whole number and taking 2^52 away again is exact; from 2^52 on every double is whole.
// The sign is the value's, a zero's included.
inline double roundHalfEven(double v) {
    constexpr double kWhole = 0x1p52;
    const double a = std::fabs(v);
    if (!(a < kWhole)) return v;  // whole already, or not a number
    return std::copysign((a + kWhole) - kWhole, v);
}

// v / 10 rounded as roundHalfEven(v / 10.0) rounds it, in whole numbers: the quotient is a half
// exactly when the remainder is 5, and otherwise at least a tenth from one.
constexpr int roundedTenth(int v) {
    int q = v / 10, r = v % 10;
    if (r < 0) {
        r += 10;
        --q;
    }
    return q + (r > 5 || (r == 5 && (q & 1)));
}

// The overflow error of a checked store. Kept out of line and cold, so that a store in range is
// a handful of instructions the compiler places inline at every call.
[[noreturn, gnu::cold, gnu::noinline]] inline void throwOverflow() {
    throwError(kErrOverflow);
}

// A value not a number fails both bounds, and an infinity rounds to itself and fails one, so the
// one range test also refuses every value that is not finite. Always inline: the plot and the
// exports store several numbers for every line they write.
template <class Target>
[[gnu::always_inline]] inline Target checkedStore(double v) {
    const double r = roundHalfEven(v);
    if (!(r >= static_cast<double>(std::numeric_limits<Target>::min()) &&
          r <= static_cast<double>(std::numeric_limits<Target>::max())))
        throwOverflow();
    return static_cast<Target>(r);
}

template <class Target>
Target checkedStore(long long v) {
    if (v < std::numeric_limits<Target>::min() || v > std::numeric_limits<Target>::max())
        throwOverflow();
    return static_cast<Target>(v);
}

// A 16-bit Integer table cell or variable. Arithmetic happens in int; every store is checked.
template <class Rep>
class CheckedInt {
  public:
    constexpr CheckedInt() = default;
    template <class T, std::enable_if_t<std::is_integral_v<T>, int> = 0>
    CheckedInt(T v) : v_(checkedIntegral(v)) {}
    template <class T, std::enable_if_t<std::is_enum_v<T>, int> = 0>
    CheckedInt(T v) : CheckedInt(static_cast<std::underlying_type_t<T>>(v)) {}
    template <class T, std::enable_if_t<std::is_floating_point_v<T>, int> = 0>
    CheckedInt(T v) : v_(checkedStore<Rep>(static_cast<double>(v))) {}
    template <class R2, class = std::enable_if_t<!std::is_same_v<R2, Rep>>>
    CheckedInt(CheckedInt<R2> o) : CheckedInt(static_cast<long long>(o.value())) {}

    // Stores a bit pattern unchanged (Shift_JIS codes, packed flags).
    static CheckedInt fromBits(std::make_unsigned_t<Rep> bits) {
        CheckedInt c;
        c.v_ = std::bit_cast<Rep>(bits);
        return c;
    }
    std::make_unsigned_t<Rep> bits() const { return std::bit_cast<std::make_unsigned_t<Rep>>(v_); }

    operator int() const { return v_; }
    Rep value() const { return v_; }

    CheckedInt& operator+=(int d) { return *this = CheckedInt(static_cast<long long>(v_) + d); }
    CheckedInt& operator-=(int d) { return *this = CheckedInt(static_cast<long long>(v_) - d); }
    CheckedInt& operator++() { return *this += 1; }
    CheckedInt& operator--() { return *this -= 1; }

  private:
    template <class T>
    static Rep checkedIntegral(T v) {
        if constexpr (std::is_unsigned_v<T>) {
            if (v > static_cast<unsigned long long>(std::numeric_limits<Rep>::max()))
                throwOverflow();
            return static_cast<Rep>(v);
        } else {
            return checkedStore<Rep>(static_cast<long long>(v));
        }
    }
    Rep v_ = 0;
};

using Integer = CheckedInt<int16_t>;
using Long = CheckedInt<int32_t>;

// CInt / CLng: round half to even, overflow is error 6.
inline int16_t CInt(double v) {
    return checkedStore<int16_t>(v);
}
inline int32_t CLng(double v) {
    return checkedStore<int32_t>(v);
}
// Int: the largest whole number not above v. Fix: v truncated toward zero.
inline double Int(double v) {
    return std::floor(v);
}
inline double Fix(double v) {
    return std::trunc(v);
}

// The classic "/" of two numbers: a division by zero is error 11, zero by zero error 6.
inline double Divide(double a, double b) {
    if (b == 0) throwError(a == 0 ? kErrOverflow : kErrDivisionByZero);
    return a / b;
}

// Integer division and Mod as the classic operators: both operands rounded to whole numbers
// first, quotient truncated toward zero, remainder with the sign of the dividend.
inline long long IDiv(double a, double b) {
    long long x = checkedStore<int32_t>(a), y = checkedStore<int32_t>(b);
    if (y == 0) throwError(kErrDivisionByZero);
    return x / y;
}
inline long long Mod(double a, double b) {
    long long x = checkedStore<int32_t>(a), y = checkedStore<int32_t>(b);
    if (y == 0) throwError(kErrDivisionByZero);
    return x % y;
}

}  // namespace vb
