// The double-precision trainer's kernel on plain doubles, one lane: the reference every vector
// kernel must equal bit for bit, and the path of every processor.
#include "learning/NucleoDuplo.h"

const NucleoFaixas* NucleoEscalar() { return &Faixas<FaixaEscalar>::Nucleo; }
