#pragma once

#include <cfloat>
#include <cstdint>
#include <cstring>

// The lane types of the double-precision trainer's kernels (learning/NucleoDuplo.h): a plain
// double, or a GCC vector of 2, 4 or 8 doubles that the compiler turns into SSE2, AVX2 or AVX-512
// instructions in the file built for them. Each gives its Real (the lanes), the same lanes' Bits
// as unsigned integers, and loads, stores and broadcasts; the arithmetic is the language's own
// operators, lane by lane, so that one kernel, written once, is the same sequence of IEEE
// operations in every lane of every width.
//
// Everything here and in the headers built on it sits in an unnamed namespace: each kernel file,
// built for its own instruction set, keeps its own copy of every function. A shared inline copy
// could be the one the linker keeps, and run, compiled for an instruction set the processor lacks.

// A double must be evaluated as a double: with excess precision (x87 arithmetic on 32-bit x86)
// the plain path would round differently from the vector lanes.
static_assert(FLT_EVAL_METHOD == 0, "double arithmetic must round to double (build with SSE2)");

namespace {

struct FaixaEscalar {
    using Real = double;
    using Bits = uint64_t;
    static constexpr int32_t Largura = 1;

    static Real Carrega(const double* origem) { return *origem; }
    static void Guarda(double* destino, Real valor) { *destino = valor; }
    static Real Repete(double valor) { return valor; }
    static Bits ComoBits(Real valor) {
        Bits bits;
        std::memcpy(&bits, &valor, sizeof bits);
        return bits;
    }
    static Real ComoReal(Bits bits) {
        Real valor;
        std::memcpy(&valor, &bits, sizeof valor);
        return valor;
    }
};

#if defined(__GNUC__)

// The lanes of the GCC vector R of doubles and B of as many unsigned integers; loads and stores go
// through memcpy, so any address will do.
template <typename R, typename B>
struct FaixaVetor {
    using Real = R;
    using Bits = B;
    static constexpr int32_t Largura = sizeof(R) / sizeof(double);

    static Real Carrega(const double* origem) {
        Real valor;
        std::memcpy(&valor, origem, sizeof valor);
        return valor;
    }
    static void Guarda(double* destino, Real valor) { std::memcpy(destino, &valor, sizeof valor); }
    // Every lane exactly `valor`, -0 and NaNs included (an arithmetic broadcast could change them).
    static Real Repete(double valor) {
        Real lanes{};
        for (int32_t i = 0; i < Largura; ++i) lanes[i] = valor;
        return lanes;
    }
    static Bits ComoBits(Real valor) { return (Bits)valor; }
    static Real ComoReal(Bits bits) { return (Real)bits; }
};

typedef double Real2 __attribute__((vector_size(16)));
typedef uint64_t Bits2 __attribute__((vector_size(16)));
typedef double Real4 __attribute__((vector_size(32)));
typedef uint64_t Bits4 __attribute__((vector_size(32)));
typedef double Real8 __attribute__((vector_size(64)));
typedef uint64_t Bits8 __attribute__((vector_size(64)));
using FaixaSse2 = FaixaVetor<Real2, Bits2>;
using FaixaAvx2 = FaixaVetor<Real4, Bits4>;
using FaixaAvx512 = FaixaVetor<Real8, Bits8>;

#endif

}  // namespace
