#pragma once

#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "learning/ObservadorTreinamento.h"
#include "lote/Argumentos.h"
#include "varredura/Grade.h"
#include "varredura/RegistroExecucao.h"

class ConjuntoTeste;
struct DescricaoPadroes;
struct DescricaoTreino;

// One run of a grid, made or not.
struct ResultadoExecucao {
    RegistroExecucao Registro;          // its results
    TextosExecucao Textos;              // the error box and the progress bar after it
    std::optional<std::string> Recusa;  // why the run could not be made
    std::optional<std::string> Aviso;   // the pattern file's warning, the same for every run
    // It has no results: asked to end during its training, or not started when asked to start
    // no more.
    bool Abandonada = false;
};

// Makes the runs at `posicoes` of `grade`, all of one setting: each a new network of the setting
// on a program state of its own whose random source is seeded from its seed, the parameters
// `treino` with the setting's in place of the file's, the patterns `padroes`, one training in the
// grid's precision (with the setting's noise) and a test with one cell flipped, and the reading of
// the test set `conjunto` when given. They train together
// (EstadoPrograma::TreinaJuntos), double ones side by side in the lanes of `caminho`, and each
// result depends on nothing else: not on the runs beside it, nor on the path. Once `semNovas` is
// asked, runs that have not started are not made; once `abandono` is asked, those under way end
// after their round and are abandoned.
std::vector<ResultadoExecucao> ExecutaGrupo(const Grade& grade, const OpcoesExperimento& opcoes,
                                            std::span<const int64_t> posicoes,
                                            const DescricaoTreino& treino,
                                            const DescricaoPadroes& padroes, char separador,
                                            CaminhoSimd caminho,
                                            const PedidoInterrupcao* abandono = nullptr,
                                            const PedidoInterrupcao* semNovas = nullptr,
                                            const ConjuntoTeste* conjunto = nullptr);

// The experimento subcommand: reads the files, skips the runs of --retomar, makes the others
// (those of --parte only) on `opcoes.Paralelo` threads, in the precision of --precisao (double
// runs in groups of consecutive seeds of one setting, a group to a thread), writing each run's
// line as it finishes, and then the table to `saida` (text or JSON lines). The first SIGINT or
// SIGTERM hands out no more runs and lets those under way finish; the second abandons them. Returns
// the exit status: 0, 1 when a file is bad or a run was refused, StatusInterrompido after a signal.
int ExecutaSubcomandoExperimento(const LinhaDeComando& linha, std::FILE* saida, std::FILE* erros);
