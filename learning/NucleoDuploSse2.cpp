// The double-precision trainer's kernel on two lanes, SSE2 (every x86-64 processor has it).
#include "learning/NucleoDuplo.h"

#if defined(__GNUC__) && defined(__x86_64__) && defined(__SSE2__)
const NucleoFaixas* NucleoSse2() { return &Faixas<FaixaSse2>::Nucleo; }
#else
const NucleoFaixas* NucleoSse2() { return nullptr; }
#endif
