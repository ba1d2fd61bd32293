#pragma once

#include <cstdint>
#include <cstring>
#include <ostream>

// The 80 bits of an extended real: sign and exponent, and the 64-bit mantissa with its explicit
// integer bit. Compared as bits, so that -0 differs from +0 and a NaN equals itself.
struct Bits {
    uint16_t SinalExpoente = 0;
    uint64_t Mantissa = 0;
    bool operator==(const Bits&) const = default;
};

// How a failed test shows them: sign and exponent, then the mantissa, in hexadecimal.
inline void PrintTo(const Bits& b, std::ostream* saida) {
    *saida << std::hex << b.SinalExpoente << ':' << b.Mantissa << std::dec;
}

inline Bits BitsDe(long double v) {
    Bits b;
    std::memcpy(&b.Mantissa, &v, sizeof b.Mantissa);
    std::memcpy(&b.SinalExpoente, reinterpret_cast<const char*>(&v) + sizeof b.Mantissa,
                sizeof b.SinalExpoente);
    return b;
}

// The extended real of those bits, whatever they encode.
inline long double Real(uint16_t sinalExpoente, uint64_t mantissa) {
    long double v = 0;
    std::memcpy(&v, &mantissa, sizeof mantissa);
    std::memcpy(reinterpret_cast<char*>(&v) + sizeof mantissa, &sinalExpoente,
                sizeof sinalExpoente);
    return v;
}

inline bool Iguais(long double a, long double b) { return BitsDe(a) == BitsDe(b); }
