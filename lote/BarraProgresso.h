#pragma once

#include <chrono>
#include <cstdio>

#include "learning/ObservadorTreinamento.h"

// The progress bar of a training run drawn on a terminal, one line redrawn in place: the bar, its
// hint and the mean error, as the window's training panel shows them.
class BarraProgresso : public ObservadorTreinamento {
  public:
    // Draws on `terminal`, which should be a terminal (the caller checks with isatty), the mean
    // error with the decimal separator `separador`.
    BarraProgresso(std::FILE* terminal, char separador);

    void IniciaTreinamento(int32_t numRodadas) override;
    void TerminaRodada(const ProgressoTreinamento& progresso) override;

  private:
    void Desenha(const ProgressoTreinamento& progresso);

    std::FILE* Terminal;                                  // where the line is drawn
    char Separador;                                       // decimal separator of the mean error
    std::chrono::steady_clock::time_point UltimoDesenho;  // a redraw at most every 1/20 s
    bool Desenhou = false;                                // whether the line is on screen
};
