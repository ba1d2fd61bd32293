#include "learning/ExponencialExata.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

// The x87 routine needs the 80-bit format and GCC's x87 register constraints; fast-math could
// reorder the sums whose rounding must match. Elsewhere the exponential is expl.
#if defined(__x86_64__) && LDBL_MANT_DIG == 64 && defined(__GNUC__) && !defined(__FAST_MATH__)
#define LUMIVARTA_EXPONENCIAL_X87 1
#endif

long double ExponencialDaBiblioteca(long double x) { return expl(x); }

#ifdef LUMIVARTA_EXPONENCIAL_X87

namespace {

// log2 e rounded to 64 bits, and split into a head of 15 significant bits, whose product with any
// integer below 2^15 is exact, plus the rest rounded to 64 bits.
constexpr long double Log2e = 0x1.71547652b82fe1777d0ffda0d23a7d12p0L;
constexpr long double Log2eAlto = 0x1.7154p0L;
constexpr long double Log2eBaixo = 0x7.652b82fe1777d0ffda0d23a7d11d6p-20L;

// Below this biased exponent |x| < 2^-67 and e^x rounds to 1 whatever the method; from the
// second on |x| >= 2^15 and e^x is 0 or infinite in 80 bits. Between them the products by
// Log2eAlto are exact.
constexpr uint16_t ExpoenteMinusculo = 0x3fbc;
constexpr uint16_t ExpoenteExtremo = 0x400e;
constexpr uint16_t ExpoenteMaximo = 0x7fff;
constexpr uint64_t BitInteiro = 0x8000000000000000;

// Bits 0-5 mask the six exceptions, 8-9 set the precision (11: 64-bit mantissa), 10-11 the
// rounding (00: to nearest).
constexpr uint16_t MascaraControle = 0x0F3F;
constexpr uint16_t ControlePadrao = 0x033F;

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

}  // namespace

bool ExponencialExataDisponivel() {
    uint16_t controle;
    asm volatile("fnstcw %0" : "=m"(controle));
    return (controle & MascaraControle) == ControlePadrao;
}

// e^x = 2^n · 2^f with n the integer nearest to x log2 e and f = x log2 e - n in [-1/2, 1/2].
// f is formed from x = xi + xf (xi integer, xf exact) and log2 e split in two: xi·Log2eAlto - n
// is exact, xf·Log2eAlto and x·Log2eBaixo carry the rest. Keep n, the split and this order of
// the sum: they give expl's bits for every argument compared (bench_exponencial draws 5·10^8),
// while each other order or split tried differs from expl in up to one result in ten.
long double ExponencialExata(long double x) {
    uint64_t mantissa;
    uint16_t sinalExpoente;
    std::memcpy(&mantissa, &x, sizeof mantissa);
    std::memcpy(&sinalExpoente, reinterpret_cast<const char*>(&x) + sizeof mantissa,
                sizeof sinalExpoente);
    const uint16_t expoente = sinalExpoente & ExpoenteMaximo;
    if (static_cast<uint16_t>(expoente - ExpoenteMinusculo) >=
        ExpoenteExtremo - ExpoenteMinusculo) {
        // 1 + x also turns an unnormal into the invalid operation's NaN, as every operation does.
        if (expoente < ExpoenteMinusculo) return 1 + x;
        // A true NaN is quieted with its sign and payload kept. Everything else here, infinities
        // and the encodings the unit refuses as operands (pseudo-infinities, pseudo-NaNs,
        // unnormals) included, gives 0 or +inf by its sign alone, as from expl.
        if (expoente == ExpoenteMaximo && mantissa > BitInteiro) return x + x;
        return (sinalExpoente & 0x8000) ? 0.0L : HUGE_VALL;
    }
    const long double n = Arredonda(x * Log2e);
    const long double xi = Arredonda(x);
    const long double xf = x - xi;
    const long double f = ((xi * Log2eAlto - n) + xf * Log2eAlto) + x * Log2eBaixo;
    return Escala(1 + DoisElevadoMenosUm(f), n);
}

#else

bool ExponencialExataDisponivel() { return true; }

long double ExponencialExata(long double x) { return expl(x); }

#endif

FuncaoExponencial EscolheExponencial() {
    return ExponencialExataDisponivel() ? ExponencialExata : ExponencialDaBiblioteca;
}
