#include "learning/ExponencialExata.h"

#include <cstdint>
#include <cstring>

long double ExponencialDaBiblioteca(long double x) { return expl(x); }

#ifdef LUMIVARTA_EXPONENCIAL_X87

namespace {

// The biased exponents of the range of ExponencialExata: 2^-67 and 2^15.
constexpr uint16_t ExpoenteMinusculo = 0x3fbc;
constexpr uint16_t ExpoenteExtremo = 0x400e;
constexpr uint16_t ExpoenteMaximo = 0x7fff;
constexpr uint64_t BitInteiro = 0x8000000000000000;

// Bits 0-5 mask the six exceptions, 8-9 set the precision (11: 64-bit mantissa), 10-11 the
// rounding (00: to nearest).
constexpr uint16_t MascaraControle = 0x0F3F;
constexpr uint16_t ControlePadrao = 0x033F;

}  // namespace

bool ExponencialExataDisponivel() {
    uint16_t controle;
    asm volatile("fnstcw %0" : "=m"(controle));
    return (controle & MascaraControle) == ControlePadrao;
}

long double ExponencialX87::ForaDaFaixa(long double x) {
    uint64_t mantissa;
    uint16_t sinalExpoente;
    std::memcpy(&mantissa, &x, sizeof mantissa);
    std::memcpy(&sinalExpoente, reinterpret_cast<const char*>(&x) + sizeof mantissa,
                sizeof sinalExpoente);
    const uint16_t expoente = sinalExpoente & ExpoenteMaximo;
    // An unnormal of the range, which no comparison orders: the computation turns it into the
    // invalid operation's NaN, as expl does.
    if (expoente >= ExpoenteMinusculo && expoente < ExpoenteExtremo) return NaFaixa(x);
    // 1 + x also turns an unnormal into the invalid operation's NaN, as every operation does.
    if (expoente < ExpoenteMinusculo) return 1 + x;
    // A true NaN is quieted with its sign and payload kept. Everything else here, infinities
    // and the encodings the unit refuses as operands (pseudo-infinities, pseudo-NaNs,
    // unnormals) included, gives 0 or +inf by its sign alone, as from expl.
    if (expoente == ExpoenteMaximo && mantissa > BitInteiro) return x + x;
    return (sinalExpoente & 0x8000) ? 0.0L : HUGE_VALL;
}

#else

bool ExponencialExataDisponivel() { return true; }

#endif

FuncaoExponencial EscolheExponencial() {
    return ExponencialExataDisponivel() ? ExponencialExata : ExponencialDaBiblioteca;
}
