// The double-precision trainer's kernel on eight lanes, built with -mavx512f
// (learning/CMakeLists.txt) and run only where the processor and the system have AVX-512.
#include "learning/NucleoDuplo.h"

#if defined(__GNUC__) && defined(__x86_64__) && defined(__AVX512F__)
const NucleoFaixas* NucleoAvx512() { return &Faixas<FaixaAvx512>::Nucleo; }
#else
const NucleoFaixas* NucleoAvx512() { return nullptr; }
#endif
