#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "learning/CurvaErro.h"

// What the labels of a run in a plot of several runs are made from.
struct IdentidadeExecucao {
    DescricaoExecucao Descricao;            // layers, momentum, rate, seed, continuation
    int64_t Rodadas = 0;                    // rounds it has finished
    std::optional<int32_t> InterrompidaEm;  // the round it stopped at when asked to stop
};

// The run's whole label: RotuloExecucao, then " · interrompida em 37" for a run stopped on request.
std::string RotuloCompleto(const IdentidadeExecucao& execucao, char separadorDecimal);

// A short label per run, in order, that tells it from the others: of "20-10-4", "momento 0,9",
// "aprendizado 0,1", "semente 2" (or "pesos do arquivo"), "continuação após 2000 rodadas" and
// "ruído 2" (or "sem ruído"),
// only what is not the
// same for every run; "rodadas 61 a 120" for a run that this leaves without a label or with the
// label of another, then "execução 2" for one still alike; " · interrompida em 37" always. One run
// alone gets its whole label.
std::vector<std::string> RotulosCurtos(std::span<const IdentidadeExecucao> execucoes,
                                       char separadorDecimal);
