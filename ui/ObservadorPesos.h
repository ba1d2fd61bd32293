#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>

#include "learning/ObservadorTreinamento.h"
#include "tipos/TiposRede.h"

// The weights of a training run after one of its rounds, as the run hands them over.
struct AmostraExecucao {
    int64_t Execucao = 0;    // which run: one more for each run the observer has heard start
    int32_t Rodada = 0;      // rounds finished
    int32_t NumRodadas = 0;  // rounds asked for
    PesosMontados Pesos;     // the weights after round Rodada
};

// Carries the weights of a training run that goes on in a thread of its own over to the view
// windows that follow it live. While views follow it (Segue), the window's thread asks for the
// weights at each repaint (Pede); the run copies those of the next round it finishes, and always
// those of its last round; the window's thread takes the latest copy (Toma). A round nobody asked
// for costs the run an atomic load or two; the run itself changes in nothing.
class ObservadorPesos : public ObservadorTreinamento {
  public:
    // On the window's thread: whether views follow the run, so that its last round is copied and
    // Pede is heard.
    void Segue(bool segue) { Seguindo.store(segue, std::memory_order_relaxed); }
    // On the window's thread: asks for the weights of the next round the run finishes.
    void Pede() { Pedido.store(true, std::memory_order_relaxed); }
    // On the window's thread: the latest copy made since the last Toma, if any.
    std::optional<AmostraExecucao> Toma();

    // On the run's thread.
    void IniciaTreinamento(int32_t numRodadas) override;
    void TerminaRodada(const ProgressoTreinamento& progresso) override;
    bool QuerPesos(int32_t rodada) override;
    void RecebePesos(int32_t rodada, const TPesosRede& pesos) override;

  private:
    std::atomic<bool> Seguindo{false};  // views follow the run
    std::atomic<bool> Pedido{false};    // the next round's weights are asked for
    int32_t NumRodadas = 0;             // the run's thread's: the rounds of the run under way
    bool Ultima = false;                // the run's thread's: the round just finished is its last

    std::mutex Trava;                       // guards the two below
    int64_t Execucoes = 0;                  // runs heard start
    std::optional<AmostraExecucao> Pronta;  // the latest copy, not yet taken
};
