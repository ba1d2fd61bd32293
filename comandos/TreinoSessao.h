#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "comandos/ErroTeste.h"
#include "comandos/Sessao.h"
#include "learning/CurvaErro.h"
#include "learning/ObservadorTreinamento.h"
#include "learning/RuidoTreino.h"

// One training run of a session's current network, with what the session adds to the plain
// algorithm when asked for: the noise, the test error, the stop on the test error. Both programs
// run it the same way, so that the same session gives the same weights and the same test error:
//   TreinoDaSessao treino(sessao, recebeTeste);   // the session's thread
//   treino.Executa(observador, &pedido);          // any thread: only the run's own copies change
//   treino.Conclui(sessao);                       // the session's thread again
// Without a test set and without noise it is exactly Treinamento::Treina on the network's
// weights. A run that throws leaves the network as it was: Conclui is not reached.
class TreinoDaSessao {
  public:
    // Copies the current network's weights and takes the session's test set, noise and patience.
    // `recebeTeste` is told every test error measured, on the run's thread. Throws ErroPrecondicao
    // when RecusaTreinar refuses, or RecusaPararPeloTeste with a patience, and for a session of
    // double precision (Sessao::Treina runs those).
    explicit TreinoDaSessao(const Sessao& sessao,
                            std::function<void(const PontoTeste&)> recebeTeste = {});

    // Runs the training, reporting every round to `observador` (and to the test error). When
    // `interrupcao` is asked, the run ends after the round under way.
    void Executa(ObservadorTreinamento& observador, const PedidoInterrupcao* interrupcao = nullptr);
    // The run's weights into the session's network (with a patience, those of the round of the
    // lowest test error), and the session counts the run and its rounds.
    void Conclui(Sessao& sessao) const;

    // The progress bar's hint after the run, from the report of its last round `ultimo`:
    // DicaProgresso, or with a patience "Erro de teste sem melhora por 50 rodadas em 700 de 2000;
    // pesos da rodada 650" when it ended the run, and "...; pesos da rodada 650, a de menor erro de
    // teste" after any other end when the weights kept are not the last round's.
    std::string Dica(const ProgressoTreinamento& ultimo) const;

    // What tells the run from the others (Sessao::DescreveExecucao), as it was when made.
    const DescricaoExecucao& ObtemDescricao() const { return Descricao; }
    // The noise of the run (off: 0 cells).
    const RuidoTreino& ObtemRuido() const { return Ruido; }
    // The test error of the run; nullptr without a test set with drawings.
    const ObservadorTeste* ObtemTeste() const { return Teste.get(); }
    // The test error of the weights the network keeps: the best round's with a patience, else the
    // last round measured; none without a test set or before the run.
    std::optional<PontoTeste> TesteDosPesos() const;

  private:
    const Treinamento& TreinamentoDaRede;    // the network's training set, which the run reads
    PesosMontados Pesos;                     // the run's copy of the weights
    DescricaoExecucao Descricao;             // the run as its label names it
    RuidoTreino Ruido;                       // cells flipped per presentation and their seed
    std::unique_ptr<ObservadorTeste> Teste;  // the test error, with a test set
    int32_t Rodadas = 0;                     // rounds the run made
};
