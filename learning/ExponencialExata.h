#pragma once

#include <cfloat>
#include <cmath>

// e^x in 80-bit extended precision with the very bits of the C library's expl, at about half its
// cost, for the activation 1 / (1 + e^(-2 net)) that training computes once per node and pattern:
// with it a run stays bit-identical to the same run computed with expl.

// Whether ExponencialExata returns the bits of expl under the present x87 control word: true when
// it rounds to nearest, keeps 64-bit mantissas and traps no exception (the default), or on a
// machine where ExponencialExata is expl itself. Reads one register, so once per training run.
bool ExponencialExataDisponivel();

// e^x for every x, NaN and infinities included, bit for bit as expl, provided
// ExponencialExataDisponivel() holds. Sets no errno and may raise other x87 flags than expl.
// Inline (below), so that a loop keeps the argument in a register: a call passes it in memory.
inline long double ExponencialExata(long double x);

using FuncaoExponencial = long double (*)(long double);

// The C library's expl itself, the reference ExponencialExata is held to.
long double ExponencialDaBiblioteca(long double x);

// The exponential a training run should use: ExponencialExata where it is exact, expl otherwise.
FuncaoExponencial EscolheExponencial();

// The x87 routine needs the 80-bit format and GCC's x87 register constraints; fast-math could
// reorder the sums whose rounding must match. Elsewhere the exponential is expl.
#if defined(__x86_64__) && LDBL_MANT_DIG == 64 && defined(__GNUC__) && !defined(__FAST_MATH__)
#define LUMIVARTA_EXPONENCIAL_X87 1
#endif

#ifdef LUMIVARTA_EXPONENCIAL_X87

namespace ExponencialX87 {

// log2 e rounded to 64 bits, and split into a head of 15 significant bits, whose product with any
// integer below 2^15 is exact, plus the rest rounded to 64 bits.
constexpr long double Log2e = 0x1.71547652b82fe1777d0ffda0d23a7d12p0L;
constexpr long double Log2eAlto = 0x1.7154p0L;
constexpr long double Log2eBaixo = 0x7.652b82fe1777d0ffda0d23a7d11d6p-20L;

// The range of |x| computed: below it e^x rounds to 1 whatever the method, from its top on e^x is
// 0 or infinite in 80 bits, and within it the products by Log2eAlto are exact.
constexpr long double MenorNaFaixa = 0x1p-67L;
constexpr long double MaiorNaFaixa = 0x1p15L;

// The nearest integer, ties to even, under the default control word.
inline long double Arredonda(long double v) {
    asm("frndint" : "+t"(v));
    return v;
}

// 2^f - 1, defined for |f| <= 1 and rounded once by the unit.
inline long double DoisElevadoMenosUm(long double f) {
    asm("f2xm1" : "+t"(f));
    return f;
}

// v · 2^n for an integer n, rounded once when the result is subnormal, infinite when it is too
// large.
inline long double Escala(long double v, long double n) {
    asm("fscale" : "+t"(v) : "u"(n));
    return v;
}

// e^x = 2^n · 2^f with n the integer nearest to x log2 e and f = x log2 e - n in [-1/2, 1/2].
// f is formed from x = xi + xf (xi integer, xf exact) and log2 e split in two: xi·Log2eAlto - n
// is exact, xf·Log2eAlto and x·Log2eBaixo carry the rest. Keep n, the split and this order of
// the sum: they give expl's bits for every argument compared (bench_exponencial draws 5·10^8),
// while each other order or split tried differs from expl in up to one result in ten.
inline long double NaFaixa(long double x) {
    const long double n = Arredonda(x * Log2e);
    const long double xi = Arredonda(x);
    const long double xf = x - xi;
    const long double f = ((xi * Log2eAlto - n) + xf * Log2eAlto) + x * Log2eBaixo;
    return Escala(1 + DoisElevadoMenosUm(f), n);
}

// e^x for every argument outside the range, and for those the comparisons cannot order (NaN and
// the encodings the unit refuses), told apart by their bits.
long double ForaDaFaixa(long double x);

}  // namespace ExponencialX87

// The range is tested on the register: the argument's bits are read only outside it.
inline long double ExponencialExata(long double x) {
    const long double magnitude = std::fabs(x);
    if (magnitude >= ExponencialX87::MenorNaFaixa && magnitude < ExponencialX87::MaiorNaFaixa)
        return ExponencialX87::NaFaixa(x);
    return ExponencialX87::ForaDaFaixa(x);
}

#else

inline long double ExponencialExata(long double x) { return expl(x); }

#endif
