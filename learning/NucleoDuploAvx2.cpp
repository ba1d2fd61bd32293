// The double-precision trainer's kernel on four lanes, built with -mavx2 (learning/CMakeLists.txt)
// and run only where the processor has AVX2.
#include "learning/NucleoDuplo.h"

#if defined(__GNUC__) && defined(__x86_64__) && defined(__AVX2__)
const NucleoFaixas* NucleoAvx2() { return &Faixas<FaixaAvx2>::Nucleo; }
#else
const NucleoFaixas* NucleoAvx2() { return nullptr; }
#endif
