#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "tipos/TiposRede.h"

// Where a training run is after one round.
struct ProgressoTreinamento {
    long double ErroMedio = 0;   // mean error of the round just finished
    int32_t Rodada = 0;          // rounds finished, the progress bar's position
    int32_t NumRodadas = 0;      // rounds asked for, the progress bar's maximum
    bool TaxaAlcancada = false;  // the run stops here because the error fell below the rate
    bool Interrompido = false;   // the run stops here because it was asked to, before its last
                                 // round and before the rate was reached
};

// The mean error of `progresso` in fixed notation with 14 decimals: "0,25000000000000" for the
// separator ','. The error box shows it.
std::string TextoErroMedio(const ProgressoTreinamento& progresso, char separador);
// The progress bar's hint: "7 de 300", "Taxa de Erro alcançada em 7 de 300" or "Interrompido em
// 7 de 300". It holds no decimal number, so it takes no separator.
std::string DicaProgresso(const ProgressoTreinamento& progresso);

// A request to end a training run at the end of the round under way. Any thread may make it while
// the run goes on, and so may a signal handler: it is one lock-free flag.
class PedidoInterrupcao {
  public:
    void Pede() noexcept { Pedido.store(true, std::memory_order_relaxed); }
    bool FoiPedido() const noexcept { return Pedido.load(std::memory_order_relaxed); }
    // Withdraws the request, before the next run.
    void Retira() noexcept { Pedido.store(false, std::memory_order_relaxed); }

  private:
    std::atomic<bool> Pedido{false};  // set once the run should stop
    static_assert(std::atomic<bool>::is_always_lock_free);
};

// Receives the progress of a training run; the window binds it to the error box and the progress
// bar, the command line to its own display. Called on the thread that runs the training.
class ObservadorTreinamento {
  public:
    virtual ~ObservadorTreinamento() = default;
    // Before the first round: the progress bar's maximum becomes the number of rounds.
    virtual void IniciaTreinamento(int32_t numRodadas) = 0;
    // After every round, in order.
    virtual void TerminaRodada(const ProgressoTreinamento& progresso) = 0;
    // Asked after TerminaRodada of every round: whether it wants that round's weights, which it
    // then receives in RecebePesos. A view that follows the weights live or the test error of a
    // test set says yes; handing the weights out costs a copy of them, and changes nothing of the
    // run. No by default.
    virtual bool QuerPesos(int32_t rodada) {
        (void)rodada;
        return false;
    }
    // The weights after round `rodada`, (nos.size() - 1, nos[t], nos[t+1]), when QuerPesos said
    // yes for it. The array is the run's copy, valid only during the call.
    virtual void RecebePesos(int32_t rodada, const TPesosRede& pesos) {
        (void)rodada;
        (void)pesos;
    }
    // Asked right after RecebePesos: whether the run should end after this round, as an early
    // stop on the test error does; the weights are then those of the round. No by default.
    virtual bool QuerEncerrar() { return false; }
};

// Passes every report of a run to each of its observers in the order they were added, so that
// several views (the error box, a curve, a log) watch one run. Owns none of them: each must
// outlive the run. An observer that throws ends the run before those after it hear the round.
class ListaObservadores : public ObservadorTreinamento {
  public:
    // Adds `observador` after those already in the list.
    void Adiciona(ObservadorTreinamento& observador) { Observadores.push_back(&observador); }

    void IniciaTreinamento(int32_t numRodadas) override;
    void TerminaRodada(const ProgressoTreinamento& progresso) override;
    // Whether any observer wants the weights of round `rodada`; those that said yes receive them.
    bool QuerPesos(int32_t rodada) override;
    void RecebePesos(int32_t rodada, const TPesosRede& pesos) override;
    // Whether any observer that received the weights wants the run to end.
    bool QuerEncerrar() override;

  private:
    std::vector<ObservadorTreinamento*> Observadores;  // in the order added, not owned
    std::vector<bool> QueremPesos;  // (Observadores.size()): who said yes for the round asked
};
