#pragma once

#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include "learning/CurvaErro.h"
#include "learning/ObservadorTreinamento.h"

class QLineEdit;
class QProgressBar;

// Carries a training run that goes on in a thread of its own over to the window's thread. The run
// hands every report over here; the window's thread collects them with Entrega, every
// IntervaloPintura and once after the run, passes them on in order to `seguinte` and shows the
// last finished round in the error box and the progress bar. The test error measured during the
// run comes over the same way, after the rounds it follows. The run's cost per round stays a lock
// and a copy, whatever the window does.
class ObservadorJanela : public ObservadorTreinamento {
  public:
    static constexpr std::chrono::milliseconds IntervaloPintura{50};

    // Shows the mean error with the decimal separator `separador`; every report also goes to
    // `seguinte`, on the window's thread.
    // `seguinte`, on the window's thread, and every test error to `recebeTeste` when given.
    ObservadorJanela(QLineEdit* erroMedio, QProgressBar* progresso, char separador,
                     ObservadorTreinamento& seguinte,
                     std::function<void(const PontoTeste&)> recebeTeste = {});

    // Called on the run's thread.
    void IniciaTreinamento(int32_t numRodadas) override;
    void TerminaRodada(const ProgressoTreinamento& progresso) override;
    // Called on the run's thread with a test error measured after a round.
    void AcrescentaTeste(const PontoTeste& ponto);

    // On the window's thread: passes on what the run reported since the last call, the start
    // first, and shows the last round reported, if any.
    void Entrega();
    // The last round delivered, if any.
    const std::optional<ProgressoTreinamento>& ObtemUltimo() const { return Ultimo; }

  private:
    QLineEdit* TxtErroMed;            // shows the mean error of the last round delivered
    QProgressBar* ProgressBar;        // maximum, position and hint of the last round delivered
    char Separador;                   // decimal separator of the error box
    ObservadorTreinamento& Seguinte;  // hears every report, on the window's thread
    std::function<void(const PontoTeste&)> RecebeTeste;  // hears every test error; may be empty

    std::mutex Trava;                              // guards the two below
    std::optional<int32_t> Inicio;                 // a start not delivered yet: the rounds asked
    std::vector<ProgressoTreinamento> Pendentes;   // rounds not delivered yet, in order
    std::vector<ProgressoTreinamento> Entregando;  // the window thread's copy, reused
    std::vector<PontoTeste> TestesPendentes;       // test errors not delivered yet, in order
    std::optional<ProgressoTreinamento> Ultimo;    // the last round delivered
};
