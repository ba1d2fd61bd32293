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

// What labels a network tested beside others: the run that made its weights, or, for weights no
// run made (drawn, or read from a file), the run that would come next.
struct IdentidadeRede {
    IdentidadeExecucao Execucao;  // the run, or the next one with Rodadas 0
    bool SemExecucao = false;     // no run made the weights
};

// The labels of networks tested one after another, as RotulosCurtos labels their runs, but for a
// network no run made, "antes de treinar" (or, for weights read from a file, "pesos como lidos do
// arquivo") in place of a run's rounds; one network alone gets its whole label, that text after
// it for such a network.
std::vector<std::string> RotulosDeRedes(std::span<const IdentidadeRede> redes,
                                        char separadorDecimal);
// The whole label of `rede`, as RotulosDeRedes gives one network alone.
std::string RotuloCompletoDaRede(const IdentidadeRede& rede, char separadorDecimal);
