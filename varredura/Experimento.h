#pragma once

#include <cstdio>
#include <optional>
#include <string>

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
    bool Abandonada = false;            // asked to end during its training: it has no results
};

// Makes the run at `posicao` of `grade`: a new network of its setting on a program state of its
// own whose random source is seeded from its seed, the parameters `treino` with the setting's in
// place of the file's, the patterns `padroes`, one training (with the setting's noise) and a test
// with one cell flipped, and the reading of the test set `teste` when given. Its results depend
// on nothing else. When `abandono` is asked during the training, the training ends after its
// round and the run is abandoned.
ResultadoExecucao ExecutaExecucao(const Grade& grade, const OpcoesExperimento& opcoes,
                                  int64_t posicao, const DescricaoTreino& treino,
                                  const DescricaoPadroes& padroes, char separador,
                                  const PedidoInterrupcao* abandono = nullptr,
                                  const ConjuntoTeste* teste = nullptr);

// The experimento subcommand: reads the files, skips the runs of --retomar, makes the others
// (those of --parte only), `opcoes.Paralelo` at a time, writing each run's line as it finishes,
// and then the table to `saida` (text or JSON lines). The first SIGINT or SIGTERM hands out no
// more runs and lets those under way finish; the second abandons them. Returns the exit status:
// 0, 1 when a file is bad or a run was refused, StatusInterrompido after a signal.
int ExecutaSubcomandoExperimento(const LinhaDeComando& linha, std::FILE* saida, std::FILE* erros);
