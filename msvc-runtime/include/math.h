// Wine's math.h, with what Microsoft's has and Wine's lacks:
// - the long double functions: long double is double here, so the ones ucrtbase.dll
//   does not export are inline calls of the double ones, as in Microsoft's header;
// - a few C99 functions and types Wine does not declare;
// - in C++, the classification and comparison functions (fpclassify, isnan,
//   isless, ...) as overloaded functions over ucrtbase.dll's _dtest/_dpcomp family:
//   Wine makes them macros, which would break the STL's std:: versions.
#pragma once

#include_next <math.h>

#ifdef __cplusplus
extern "C" {
#endif

// Each type stands for itself: a float expression is evaluated as float and a double one as
// double, with no wider intermediate type.
typedef float float_t;
typedef double double_t;

_ACRTIMP double __cdecl erfc(double);
_ACRTIMP float __cdecl erfcf(float);
_ACRTIMP double __cdecl fma(double, double, double);
_ACRTIMP float __cdecl fmaf(float, float, float);
_ACRTIMP double __cdecl nan(char const*);
_ACRTIMP float __cdecl nanf(char const*);
// The second parameter gives only the direction of the step. As long double has double's format
// here, it can name no target that nextafter's double could not.
_ACRTIMP double __cdecl nexttoward(double, long double);
_ACRTIMP float __cdecl nexttowardf(float, long double);

// Exported by ucrtbase.dll.
_ACRTIMP long double __cdecl acoshl(long double);
_ACRTIMP long double __cdecl asinhl(long double);
_ACRTIMP long double __cdecl atanhl(long double);
_ACRTIMP long double __cdecl cbrtl(long double);
_ACRTIMP long double __cdecl copysignl(long double, long double);
_ACRTIMP long double __cdecl erfl(long double);
_ACRTIMP long double __cdecl erfcl(long double);
_ACRTIMP long double __cdecl exp2l(long double);
_ACRTIMP long double __cdecl expm1l(long double);
_ACRTIMP long double __cdecl fdiml(long double, long double);
_ACRTIMP long double __cdecl fmal(long double, long double, long double);
_ACRTIMP long double __cdecl fmaxl(long double, long double);
_ACRTIMP long double __cdecl fminl(long double, long double);
_ACRTIMP int __cdecl ilogbl(long double);
_ACRTIMP long double __cdecl lgammal(long double);
_ACRTIMP long long __cdecl llrintl(long double);
_ACRTIMP long long __cdecl llroundl(long double);
_ACRTIMP long double __cdecl log1pl(long double);
_ACRTIMP long double __cdecl log2l(long double);
_ACRTIMP long double __cdecl logbl(long double);
// long has 32 bits on Windows, even in 64-bit code, so a result beyond 2147483647 fits only the
// long long forms, llrintl and llroundl.
_ACRTIMP long __cdecl lrintl(long double);
_ACRTIMP long __cdecl lroundl(long double);
_ACRTIMP long double __cdecl nanl(char const*);
_ACRTIMP long double __cdecl nearbyintl(long double);
_ACRTIMP long double __cdecl nextafterl(long double, long double);
_ACRTIMP long double __cdecl nexttowardl(long double, long double);
_ACRTIMP long double __cdecl remainderl(long double, long double);
_ACRTIMP long double __cdecl remquol(long double, long double, int*);
_ACRTIMP long double __cdecl rintl(long double);
_ACRTIMP long double __cdecl roundl(long double);
_ACRTIMP long double __cdecl scalblnl(long double, long);
_ACRTIMP long double __cdecl scalbnl(long double, int);
_ACRTIMP long double __cdecl tgammal(long double);
_ACRTIMP long double __cdecl truncl(long double);

// Inline over the double functions.
#define __MSVC_RUNTIME_LONG_DOUBLE_1(name)                                                                             \
    static inline long double __cdecl name##l(long double x) {                                                         \
        return name((double)x);                                                                                        \
    }
// The casts lose nothing, since both types have the same format here, but C++ still treats long
// double as a distinct type: the casts make the call an exact match for the double function.
#define __MSVC_RUNTIME_LONG_DOUBLE_2(name)                                                                             \
    static inline long double __cdecl name##l(long double x, long double y) {                                          \
        return name((double)x, (double)y);                                                                             \
    }
// Each line pastes an l onto the name, so acos yields acosl calling acos. A name belongs either
// here or among the imported declarations above, not in both: a static definition after an extern
// declaration of the same function does not compile.
__MSVC_RUNTIME_LONG_DOUBLE_1(acos)
__MSVC_RUNTIME_LONG_DOUBLE_1(asin)
__MSVC_RUNTIME_LONG_DOUBLE_1(atan)
__MSVC_RUNTIME_LONG_DOUBLE_1(ceil)
__MSVC_RUNTIME_LONG_DOUBLE_1(cos)
__MSVC_RUNTIME_LONG_DOUBLE_1(cosh)
__MSVC_RUNTIME_LONG_DOUBLE_1(exp)
__MSVC_RUNTIME_LONG_DOUBLE_1(fabs)
__MSVC_RUNTIME_LONG_DOUBLE_1(floor)
__MSVC_RUNTIME_LONG_DOUBLE_1(log)
__MSVC_RUNTIME_LONG_DOUBLE_1(log10)
__MSVC_RUNTIME_LONG_DOUBLE_1(sin)
__MSVC_RUNTIME_LONG_DOUBLE_1(sinh)
__MSVC_RUNTIME_LONG_DOUBLE_1(sqrt)
__MSVC_RUNTIME_LONG_DOUBLE_1(tan)
__MSVC_RUNTIME_LONG_DOUBLE_1(tanh)
__MSVC_RUNTIME_LONG_DOUBLE_2(atan2)
__MSVC_RUNTIME_LONG_DOUBLE_2(fmod)
__MSVC_RUNTIME_LONG_DOUBLE_2(hypot)
__MSVC_RUNTIME_LONG_DOUBLE_2(pow)
#undef __MSVC_RUNTIME_LONG_DOUBLE_1
#undef __MSVC_RUNTIME_LONG_DOUBLE_2

static inline long double __cdecl frexpl(long double x, int* e) {
    // The fraction is returned and the power of two goes to *e: 8.0 gives 0.5 with *e = 4, as 0.5
    // * 2^4 is 8.
    return frexp((double)x, e);
}
static inline long double __cdecl ldexpl(long double x, int e) {
    // The inverse of frexpl: 0.5 with e = 4 gives 8.0 again.
    return ldexp((double)x, e);
}
static inline long double __cdecl modfl(long double x, long double* i) {
    // modf stores the whole part through a double*, and a long double* does not convert to that,
    // so a local double receives it first. For -3.25, *i becomes -3 and -0.25 is returned; both
    // parts keep the sign.
    double whole;
    long double fraction = modf((double)x, &whole);
    *i = whole;
    return fraction;
}

// These three take the value's address, while the sign and comparison functions below take the
// values themselves.
_ACRTIMP short __cdecl _dtest(double*);
_ACRTIMP short __cdecl _fdtest(float*);
_ACRTIMP short __cdecl _ldtest(long double*);
_ACRTIMP int __cdecl _ldsign(long double);
_ACRTIMP int __cdecl _dpcomp(double, double);
_ACRTIMP int __cdecl _fdpcomp(float, float);
_ACRTIMP int __cdecl _ldpcomp(long double, long double);

#ifdef __cplusplus
}

#  undef fpclassify
#  undef signbit
#  undef isinf
#  undef isnan
#  undef isnormal
#  undef isfinite
#  undef isgreater
#  undef isgreaterequal
#  undef isless
#  undef islessequal
#  undef islessgreater
#  undef isunordered

// One bit for each relation, so that a test can accept several at once with a mask. A comparison
// reports one of them, or 0 when an operand is NaN.
#  define _FP_LT 1
#  define _FP_EQ 2
#  define _FP_GT 4

extern "C++" {
// Overloads of one name need C++ linkage, and so do the templates below; C linkage allows just one
// function per name. x is a by-value copy, so its address can be passed on even when the caller
// gave a constant or a temporary.
inline int fpclassify(float x) noexcept {
    return _fdtest(&x);
}
inline int fpclassify(double x) noexcept {
    return _dtest(&x);
}
inline int fpclassify(long double x) noexcept {
    return _ldtest(&x);
}
// Reads the sign itself instead of comparing with zero, so -0.0 counts as negative although -0.0 <
// 0 is false. The comparison with 0 turns whatever nonzero value comes back into true.
inline bool signbit(float x) noexcept {
    return _fdsign(x) != 0;
}
inline bool signbit(double x) noexcept {
    return _dsign(x) != 0;
}
inline bool signbit(long double x) noexcept {
    return _ldsign(x) != 0;
}
// These three overloads do the real comparisons; the template further down only converts its
// arguments and ends in one of them.
inline int _fpcomp(float x, float y) noexcept {
    return _fdpcomp(x, y);
}
inline int _fpcomp(double x, double y) noexcept {
    return _dpcomp(x, y);
}
inline int _fpcomp(long double x, long double y) noexcept {
    return _ldpcomp(x, y);
}

// Mixed arguments compare in the wider type; integers count as double.
template <class T>
struct _Msvc_runtime_fp_rank {
    using type = double;
};
// Without this specialization a float would rank as double, and a float compared with an integer
// type could not be told from this case by rank alone.
template <>
struct _Msvc_runtime_fp_rank<float> {
    using type = float;
};
// Keeps long double a type of its own, so that a mixed comparison involving one goes to _ldpcomp.
template <>
struct _Msvc_runtime_fp_rank<long double> {
    using type = long double;
};
// Chosen when no overload above matches both arguments exactly. The type of the sum of the two
// ranks is the common type: int with float gives double + float, hence double, so _fpcomp(1, 2.5f)
// compares 1.0 with 2.5 and reports _FP_LT. Integers beyond 2^53 may be rounded on the way:
// 9007199254740993 compares equal to 9007199254740992.
template <class X, class Y>
inline int _fpcomp(X x, Y y) noexcept {
    using T = decltype(typename _Msvc_runtime_fp_rank<X>::type() + typename _Msvc_runtime_fp_rank<Y>::type());
    // No endless recursion: both arguments now have the type T, which is float, double or long
    // double, and a non-template overload wins over the template when both match exactly.
    return _fpcomp(static_cast<T>(x), static_cast<T>(y));
}

// Classification by fpclassify's answer; comparison by the relations _fpcomp
// reports (none: unordered).
#  define __MSVC_RUNTIME_FP_CLASS(name, test)                                                                          \
      template <class T>                                                                                               \
      inline bool name(T x) noexcept {                                                                                 \
          return fpclassify(x) test;                                                                                   \
      }
// With >= as the example, the mask is 2 | 4 = 6: equal operands report 2, and 2 & 6 is nonzero, so
// true. A NaN operand reports 0, which no mask matches, so every test built here is false for it;
// !isless(x, y) is therefore not the same as isgreaterequal(x, y).
#  define __MSVC_RUNTIME_FP_COMPARE(name, relations)                                                                   \
      template <class X, class Y>                                                                                      \
      inline bool name(X x, Y y) noexcept {                                                                            \
          return (_fpcomp(x, y) & (relations)) != 0;                                                                   \
      }
// Relies on the numbering of the FP_ classes: infinity and NaN are positive, while zero, normal
// and subnormal values are zero or negative. Renumbering them would break this test, whereas the
// three below compare with a named class.
__MSVC_RUNTIME_FP_CLASS(isfinite, <= 0)
__MSVC_RUNTIME_FP_CLASS(isinf, == FP_INFINITE)
__MSVC_RUNTIME_FP_CLASS(isnan, == FP_NAN)
__MSVC_RUNTIME_FP_CLASS(isnormal, == FP_NORMAL)
__MSVC_RUNTIME_FP_COMPARE(isgreater, _FP_GT)
__MSVC_RUNTIME_FP_COMPARE(isgreaterequal, _FP_EQ | _FP_GT)
__MSVC_RUNTIME_FP_COMPARE(isless, _FP_LT)
__MSVC_RUNTIME_FP_COMPARE(islessequal, _FP_LT | _FP_EQ)
__MSVC_RUNTIME_FP_COMPARE(islessgreater, _FP_LT | _FP_GT)
#  undef __MSVC_RUNTIME_FP_CLASS
#  undef __MSVC_RUNTIME_FP_COMPARE
template <class X, class Y>
inline bool isunordered(X x, Y y) noexcept {
    // Needs its own body because unordered is the absence of all three bits, which a mask test
    // cannot detect.
    return _fpcomp(x, y) == 0;
}
}
#endif
