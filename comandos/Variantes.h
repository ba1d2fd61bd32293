#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "formatos/FormatoTeste.h"
#include "plataforma/FonteAleatoria.h"
#include "tipos/TiposRede.h"

class Treinamento;

// A set of cells of the grid as a mask: bit i is cell i, in the order of TEntrada.
using MascaraCelulas = uint32_t;

// Which variants with `k` of the 20 cells flipped to take, `m` of them: every one when m is
// C(20, k) or more, drawing nothing; otherwise m different ones, every choice of m equally likely,
// drawn from `fonte` (a partial shuffle of all of them in increasing order: for i = 0 to m-1 the
// one at position i + ⌊u · (C(20, k) - i)⌋ comes to position i). Either way in increasing order.
// `k` from 0 to 20, `m` 0 or more.
std::vector<MascaraCelulas> EscolheVariantes(int32_t k, int64_t m, FonteAleatoria& fonte);

// `entrada` with the cells of `mascara` flipped (marked and blank swapped).
TEntrada AplicaMascara(TEntrada entrada, MascaraCelulas mascara);

// The variants with `k` cells flipped of each pattern of `padroes` (slot p the digit p), `m` of
// each as EscolheVariantes takes them, the patterns in slot order, all drawn from `fonte`.
std::vector<DesenhoTeste> GeraVariantes(std::span<const TEntrada> padroes, int32_t k, int64_t m,
                                        FonteAleatoria& fonte);

// GeraVariantes of the stored patterns of `treinamento`, every one associated, from a source seeded
// with `semente`: what "Gerar Variantes..." and `gerar-teste` add to a test set.
std::vector<DesenhoTeste> GeraVariantesDosPadroes(const Treinamento& treinamento, int32_t k,
                                                  int64_t m, uint32_t semente);
