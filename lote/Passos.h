#pragma once

#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "comandos/TestePadroes.h"
#include "learning/ObservadorTreinamento.h"
#include "lote/Argumentos.h"
#include "lote/EstadoPrograma.h"
#include "plataforma/Json.h"

// What one step reports, for a script and for a person.
struct RelatorioPasso {
    ObjetoJson Json;                    // "passo" and "recusado" first, then the step's keys
    std::string Texto;                  // lines for a person, each ending in "\n"
    std::optional<std::string> Recusa;  // a refusal, a bad file or a failed write; then the step
                                        // changed nothing
};

// What a step runs on: the program's state and, when given, a view of each training round.
struct ContextoPasso {
    EstadoPrograma& Estado;            // the current network and the training panel
    ObservadorTreinamento* Mostrador;  // also shown every training round; may be nullptr
    const PedidoInterrupcao* Interrupcao = nullptr;  // ends a training run early; may be nullptr
};

// One step of lumivarta-lote, everything the program knows about it: the command line finds it
// by Nome and reads its arguments with Le, the sequence runs it with Executa, and --help shows
// Nome, Uso, Ajuda and Exemplo.
struct DefinicaoPasso {
    std::string_view Nome;  // as written on the command line: "criar-rede"
    std::string_view Uso;   // its arguments as --help and the README show them: "ID CAMADAS"
    // Takes the step's arguments from `argumentos` into `passo`, checked; throws ErroUso.
    void (*Le)(ArgumentosPasso& argumentos, Passo& passo);
    // Runs the step. A refusal goes into `relatorio`; a bad file or a failed write is thrown
    // (ErroArquivo, ErroLumivarta) and reported by ExecutaPasso.
    void (*Executa)(ContextoPasso& contexto, const Passo& passo, RelatorioPasso& relatorio);
    std::string_view Ajuda;    // what it does, one "\n" between the lines of --help
    std::string_view Exemplo;  // the line after "ex.: ", one or more uses of the step
};

// Every step, in the order --help and the README list them.
std::span<const DefinicaoPasso> TabelaPassos();
// The step called `nome`, or nullptr when there is none.
const DefinicaoPasso* AchaPasso(std::string_view nome);

// Runs one step on `estado`, its training rounds also shown on `mostrador` when given; a training
// run ends after the round under way once `interrupcao` is asked. A refusal, a bad file and a
// failed write are reported in the result, never thrown.
RelatorioPasso ExecutaPasso(EstadoPrograma& estado, const Passo& passo,
                            ObservadorTreinamento* mostrador,
                            const PedidoInterrupcao* interrupcao = nullptr);

// Runs the steps of `linha` in order on a new state, writing each report to `saida` (refusals in
// text form to `erros`). Stops at the first refused step unless --continuar was given, and after
// the step under way at SIGINT or SIGTERM (lote/Interrupcao.h, once installed). Returns the exit
// status: 0 when every step ran, 1 when one was refused, StatusInterrompido when interrupted.
int ExecutaSequencia(const LinhaDeComando& linha, std::FILE* saida, std::FILE* erros);

// Adds the keys of a test's report to `json`: "padroes", one object per pattern, then the counts
// and "taxa_acerto".
void AcrescentaTeste(ObjetoJson& json, const ResultadoTeste& teste);
