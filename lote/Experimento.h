#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "lote/Argumentos.h"
#include "lote/TestePadroes.h"

struct DescricaoPadroes;
struct DescricaoTreino;

// One run of an experiment: a new network from one seed, trained once and tested.
struct ResultadoExecucao {
    uint32_t Semente = 0;
    std::optional<std::string> Recusa;  // why the run could not be made
    std::optional<std::string> Aviso;   // the pattern file's warning, the same for every run
    std::string TextoErroMedio;         // the error box after the run
    long double ErroMedio = 0;          // its value
    std::string Dica;                   // the progress bar's hint after the run
    int32_t Rodadas = 0;                // rounds run
    bool TaxaAlcancada = false;         // the run stopped on the error rate
    ResultadoTeste Teste;               // the stored patterns with one cell flipped
};

// What the runs of an experiment say together.
struct ResumoExperimento {
    int64_t Execucoes = 0;              // runs made
    int64_t TodosCertos = 0;            // runs that read every stored pattern right
    long double MedianaErroMedio = 0;   // median of the final mean errors
    long double MedianaTaxaAcerto = 0;  // median share right with one cell flipped
};

// Makes one run per seed of `opcoes` with the parameters `treino` and the patterns `padroes`,
// `opcoes.Paralelo` runs at a time, each on a program state of its own whose random source is
// seeded from its seed: a seed's result does not depend on what runs beside it. The results come
// in the order of the seeds. `concluiu`, when given, is called (from any thread, one call at a
// time) with the number of runs finished.
std::vector<ResultadoExecucao> ExecutaExperimento(const OpcoesExperimento& opcoes,
                                                  const DescricaoTreino& treino,
                                                  const DescricaoPadroes& padroes, char separador,
                                                  const std::function<void(int64_t)>& concluiu);

// The summary of runs that were all made. The median of an even count is the mean of the two
// middle values.
ResumoExperimento ResumeExperimento(const std::vector<ResultadoExecucao>& execucoes);

// The experimento subcommand: reads the files, makes the runs and writes the table and the
// summary to `saida` (text or one JSON object per line). Returns the exit status: 0, or 1 when a
// file is bad or a run was refused.
int ExecutaSubcomandoExperimento(const LinhaDeComando& linha, std::FILE* saida, std::FILE* erros);
