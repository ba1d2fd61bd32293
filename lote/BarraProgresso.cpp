/*
 * Shows a training run as one terminal line that each redraw overwrites. IniciaTreinamento forgets
 * any earlier drawing, and TerminaRodada then decides for each round whether Desenha runs, so the
 * first round is drawn whatever the interval.
 */
#include "lote/BarraProgresso.h"

#include <string>

BarraProgresso::BarraProgresso(std::FILE* terminal, char separador)
    : Terminal(terminal), Separador(separador) {}

void BarraProgresso::IniciaTreinamento(int32_t) { Desenhou = false; }

void BarraProgresso::TerminaRodada(const ProgressoTreinamento& progresso) {
    const bool ultima = progresso.Rodada == progresso.NumRodadas || progresso.TaxaAlcancada;
    const auto agora = std::chrono::steady_clock::now();
    // Redrawing every round would cost more than a small network's round.
    if (!ultima && Desenhou && agora - UltimoDesenho < std::chrono::milliseconds(50)) return;
    UltimoDesenho = agora;
    Desenha(progresso);
    if (ultima) std::fputs("\n", Terminal);
    std::fflush(Terminal);
}

void BarraProgresso::Desenha(const ProgressoTreinamento& progresso) {
    constexpr int Largura = 30;
    // The 64-bit product cannot overflow, and the division truncates: round 299 of 300 gives 8970
    // / 300 = 29 cells, so the bar fills only at the end. A count of 0 draws it full instead of
    // dividing by zero.
    const int cheios = progresso.NumRodadas > 0
                           ? static_cast<int>(static_cast<int64_t>(progresso.Rodada) * Largura /
                                              progresso.NumRodadas)
                           : Largura;
    const std::string linha = "\r\x1b[Ktreinar [" + std::string(cheios, '#') +
                              std::string(Largura - cheios, '.') + "] " + DicaProgresso(progresso) +
                              "  erro médio " + TextoErroMedio(progresso, Separador);
    std::fputs(linha.c_str(), Terminal);
    Desenhou = true;
}
