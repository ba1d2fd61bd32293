#pragma once

#include "learning/FaixaDupla.h"

// e^x in IEEE double for the double-precision trainer's activation 1 / (1 + e^(-2 net)), our own
// so that it is the same function everywhere: written once over a lane type (FaixaDupla.h), with
// IEEE additions, multiplications and one comparison per bound, and the power of two built
// from bits, it gives in every lane of every width the bits of the plain double computation, on
// any processor that rounds doubles to nearest (the trainer sets that mode for its run).
//
// How: n is x log2 e rounded to an integer, r = x - n ln 2 with ln 2 in two parts (the first,
// of 32 significant bits, times n is exact), e^r from its Taylor polynomial of degree 13 in
// Horner form (|r| <= 0.35, where the first term left out is below 5E-18), and the result is
// e^r · 2^n1 · 2^n2 with n1 + n2 = n, each a normal power of two: the first product is exact,
// the second rounds once, also into the subnormals.
//
// Accuracy, measured against the 80-bit expl over every argument whose result is neither 0 nor
// infinite, subnormal results included: within 1 ulp of the correctly rounded result, and equal
// to it for 90% of the arguments (the tests bound the first).
// Overflow and underflow, as the correctly rounded e^x: +inf from x = 709.782712893384 (below
// ln of the largest double) on, subnormal below about -708.40, +0 from -745.1332191019412 down.
// Arguments are first clamped to [-750, 710], which changes no result, so that the powers of two
// stay in range. +inf gives +inf, -inf gives +0, -0 and +0 give 1, and a NaN gives the same NaN
// back (quiet): every operation on it propagates it, and the powers of two are never NaNs.
// In the activation: e^x of -2 net is +inf for net <= -354.89, so the output is +0, and
// 1 + e^x rounds to 1 from net = 18.37 on, so the output is 1; a NaN net gives a NaN output.

namespace {

namespace ConstantesExponencialDupla {

constexpr double Log2e = 0x1.71547652b82fep0;
constexpr double Ln2Alto = 0x1.62e42ffp-1;           // ln 2 to 32 significant bits
constexpr double Ln2Baixo = -0x1.718432a1b0e26p-35;  // ln 2 - Ln2Alto, rounded
// v + Arredondador - Arredondador is v rounded to the nearest integer for |v| < 2^51, and the low
// bits of v + Arredondador hold that integer, in two's complement.
constexpr double Arredondador = 0x1.8p52;
// Beyond these e^x is 0 or +inf in double already; inside them |n| < 1100.
constexpr double MenorArgumento = -750, MaiorArgumento = 710;
// The exponent field of 2^0 in place, to be added to an integer shifted into the field.
constexpr uint64_t ExpoenteDeUm = uint64_t{1023} << 52;
// 1/13!, 1/12!, ..., 1/1!, 1/0!: e^r = (...(Taylor[0] r + Taylor[1]) r + ...) r + Taylor[13].
constexpr double Taylor[] = {
    0x1.6124613a86d09p-33,
    0x1.1eed8eff8d898p-29,
    0x1.ae64567f544e4p-26,
    0x1.27e4fb7789f5cp-22,
    0x1.71de3a556c734p-19,
    0x1.a01a01a01a01ap-16,
    0x1.a01a01a01a01ap-13,
    0x1.6c16c16c16c17p-10,
    0x1.1111111111111p-7,
    0x1.5555555555555p-5,
    0x1.5555555555555p-3,
    0x1p-1,
    0x1p0,
    0x1p0,
};

}  // namespace ConstantesExponencialDupla

// 2^m for the integer m whose low bits `deslocado` (m + Arredondador) holds, |m| <= 1022: the
// integer shifted into the exponent field, plus the bias. The mantissa is always zero, so the
// result is never a NaN, whatever `deslocado` holds.
template <typename F>
typename F::Real PotenciaDeDois(typename F::Real deslocado) {
    return F::ComoReal((F::ComoBits(deslocado) << 52) + ConstantesExponencialDupla::ExpoenteDeUm);
}

// e^x of the K values at x, in place, each step made for all of them before the next: K
// independent chains of operations, which the processor overlaps.
template <typename F, int32_t K>
[[gnu::always_inline]] inline void ExponenciaBloco(typename F::Real* x) {
    using namespace ConstantesExponencialDupla;
    using Real = typename F::Real;
    const Real menor = F::Repete(MenorArgumento), maior = F::Repete(MaiorArgumento);
    const Real arredondador = F::Repete(Arredondador);
    Real n[K], r[K], p[K];
#pragma GCC unroll 8
    for (int32_t i = 0; i < K; ++i) {
        // A NaN fails both comparisons and stays.
        const Real limitado = x[i] < menor ? menor : x[i];
        const Real v = limitado > maior ? maior : limitado;
        n[i] = (v * Log2e + arredondador) - arredondador;
        r[i] = (v - n[i] * Ln2Alto) - n[i] * Ln2Baixo;
        p[i] = F::Repete(Taylor[0]);
    }
    for (int32_t c = 1; c < static_cast<int32_t>(sizeof Taylor / sizeof Taylor[0]); ++c)
#pragma GCC unroll 8
        for (int32_t i = 0; i < K; ++i) p[i] = p[i] * r[i] + Taylor[c];
#pragma GCC unroll 8
    for (int32_t i = 0; i < K; ++i) {
        // n = n1 + n2 with n1 = n / 2 rounded, both within [-541, 513].
        const Real deslocado1 = n[i] * 0.5 + arredondador;
        const Real deslocado2 = (n[i] - (deslocado1 - arredondador)) + arredondador;
        x[i] = p[i] * PotenciaDeDois<F>(deslocado1) * PotenciaDeDois<F>(deslocado2);
    }
}

template <typename F>
[[gnu::always_inline]] inline typename F::Real ExponencialEm(typename F::Real x) {
    ExponenciaBloco<F, 1>(&x);
    return x;
}

// The activation of every node past the input layer in double, of the K nets at `net`, in
// place: the 80-bit Ativacao (learning/Ativacao.h) with the same operations, 1 / (1 + e^(-2 net)).
template <typename F, int32_t K>
[[gnu::always_inline]] inline void AtivaBloco(typename F::Real* net) {
    typename F::Real e[K];
#pragma GCC unroll 8
    for (int32_t i = 0; i < K; ++i) e[i] = -2.0 * net[i];
    ExponenciaBloco<F, K>(e);
#pragma GCC unroll 8
    for (int32_t i = 0; i < K; ++i) net[i] = 1.0 / (1.0 + e[i]);
}

}  // namespace
