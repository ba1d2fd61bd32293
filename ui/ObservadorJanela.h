#pragma once

#include <chrono>

#include "learning/ObservadorTreinamento.h"

class QLineEdit;
class QProgressBar;

// Binds a training run to the mean-error box and the progress bar. The run keeps the window's
// thread and processes no events, so the latest round is kept here and painted at once at most
// every IntervaloPintura and after the run: the cost per round stays a copy and a clock read.
class ObservadorJanela : public ObservadorTreinamento {
  public:
    static constexpr std::chrono::milliseconds IntervaloPintura{50};

    // Shows the mean error with the decimal separator `separador`.
    ObservadorJanela(QLineEdit* erroMedio, QProgressBar* progresso, char separador);

    void IniciaTreinamento(int32_t numRodadas) override;
    void TerminaRodada(const ProgressoTreinamento& progresso) override;
    // Paints the last finished round if it is not on screen yet; run after the run ends, also
    // when it ended by an error.
    void MostraUltimaRodada();

  private:
    void Mostra();

    QLineEdit* TxtErroMed;        // shows the mean error of the last round painted
    QProgressBar* ProgressBar;    // position and hint of the last round painted
    char Separador;               // decimal separator of the error box
    ProgressoTreinamento Ultima;  // the last finished round
    bool Pendente = false;        // Ultima is not on screen yet
    std::chrono::steady_clock::time_point UltimaPintura;  // when the screen was last painted
};
