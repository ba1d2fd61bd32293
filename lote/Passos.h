#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "learning/ObservadorTreinamento.h"
#include "lote/Argumentos.h"
#include "lote/EstadoPrograma.h"
#include "lote/Json.h"
#include "lote/TestePadroes.h"

// What one step reports, for a script and for a person.
struct RelatorioPasso {
    ObjetoJson Json;                    // "passo" and "recusado" first, then the step's keys
    std::string Texto;                  // lines for a person, each ending in "\n"
    std::optional<std::string> Recusa;  // a refusal, a bad file or a failed write; then the step
                                        // changed nothing
};

// Runs one step on `estado`, its training rounds also shown on `mostrador` when given. A
// refusal, a bad file and a failed write are reported in the result, never thrown.
RelatorioPasso ExecutaPasso(EstadoPrograma& estado, const Passo& passo,
                            ObservadorTreinamento* mostrador);

// Runs the steps of `linha` in order on a new state, writing each report to `saida` (refusals in
// text form to `erros`). Stops at the first refused step unless --continuar was given. Returns the
// exit status: 0 when every step ran, 1 when one was refused.
int ExecutaSequencia(const LinhaDeComando& linha, std::FILE* saida, std::FILE* erros);

// Adds the keys of a test's report to `json`: "padroes", one object per pattern, then the counts
// and "taxa_acerto". Shared with experimento.
void AcrescentaTeste(ObjetoJson& json, const ResultadoTeste& teste);
// "93,8%": a share as a percentage with one decimal.
std::string TextoPercentual(long double taxa, char separador);
