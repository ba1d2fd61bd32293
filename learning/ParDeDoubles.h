#pragma once

#include <cfenv>
#include <cstdint>

// An 80-bit value held as two doubles, for the trainer's hot loops: two 64-bit loads or stores
// cost far less than one 80-bit load or store. Alto is the value rounded to double and Resto is
// Alto minus the value, exact, so that the value is Alto - Resto (a low part added instead would
// turn -0 into +0). The split is exact while the value and its low bits lie in double range,
// from about 1E-305 to 1E308 in magnitude.
struct ParDeDoubles {
    double Alto, Resto;
};

// The x87 flags that a split falling out of double range raises: the value or its low part too
// small (underflow), too large (overflow), or infinite (invalid, from inf - inf).
constexpr int SinalizacoesDosPares = FE_UNDERFLOW | FE_OVERFLOW | FE_INVALID;

// Whether one of SinalizacoesDosPares is raised in the x87 status word.
inline bool SaiuDaFaixa() {
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
    // One instruction where fetestexcept is a call that reads the SSE flags too; "memory" keeps
    // every store of the pairs before it. The flags have the same bits in the status word.
    static_assert(FE_INVALID == 0x01 && FE_OVERFLOW == 0x08 && FE_UNDERFLOW == 0x10);
    uint16_t estado;
    asm volatile("fnstsw %0" : "=am"(estado) : : "memory");
    return (estado & SinalizacoesDosPares) != 0;
#else
    return std::fetestexcept(SinalizacoesDosPares) != 0;
#endif
}

// The value a pair holds, exactly.
inline long double Le(const ParDeDoubles& par) {
    return static_cast<long double>(par.Alto) - par.Resto;
}
inline long double Le(long double valor) { return valor; }
inline long double Le(double valor) { return valor; }

// Stores `valor`. A pair that cannot give it back exactly raises one of SinalizacoesDosPares,
// except for a NaN, which only an operation raising the invalid flag creates.
inline void Guarda(long double valor, ParDeDoubles& par) {
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
    // Straight from the x87 register into the pair, where GCC would go through the stack and an
    // SSE register.
    asm("fstl %0" : "=m"(par.Alto) : "t"(valor));
#else
    par.Alto = static_cast<double>(valor);
#endif
    par.Resto = static_cast<double>(par.Alto - valor);
}
inline void Guarda(long double valor, long double& destino) { destino = valor; }

// Splits `valor` into `par`; returns whether the pair gives it back, by comparison, so that a NaN
// counts as not split.
inline bool Divide(long double valor, ParDeDoubles& par) {
    Guarda(valor, par);
    return Le(par) == valor;
}
