#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "learning/ObservadorTreinamento.h"

// What a plot of one run's error curve can show when its rounds are spread over a fixed number of
// pixel columns: for each column, the lowest and the highest mean error of the rounds it covers.
// A run of any length keeps at most two points per column.
class ResumoCurva : public ObservadorTreinamento {
  public:
    // A round and its mean error.
    struct Ponto {
        int32_t Rodada = 0;
        double Erro = 0;
    };

    // A plot `colunas` columns wide (at least 1).
    explicit ResumoCurva(int32_t colunas);

    // Spreads the run's `numRodadas` rounds evenly over the columns, forgetting an earlier run.
    void IniciaTreinamento(int32_t numRodadas) override;
    void TerminaRodada(const ProgressoTreinamento& progresso) override;

    // The points a plot `colunas` columns wide shows of the rounds `primeira` to `ultima` of a
    // run whose mean error of round r + 1 is `valores`[r], as Pontos gives them; the columns
    // spread evenly over the rounds or, with `logaritmica`, over their logarithms. A zoomed view
    // draws from here, at most two points a column whatever the range.
    static std::vector<Ponto> ResumeFaixa(std::span<const double> valores, int32_t primeira,
                                          int32_t ultima, int32_t colunas, bool logaritmica);

    // The points to draw, by round: each column's lowest and highest mean error at the rounds
    // where they fell, one point when that is the same round.
    std::vector<Ponto> Pontos() const;
    // Points kept, two per column reached; never more than twice the columns.
    std::size_t NumPontosGuardados() const { return 2 * Colunas.size(); }
    // The lowest and the highest mean error of the run so far; 0 before its first round.
    double ObtemMenorErro() const { return Colunas.empty() ? 0 : Menor; }
    double ObtemMaiorErro() const { return Colunas.empty() ? 0 : Maior; }
    // The lowest mean error above 0 so far; 0 when there is none.
    double ObtemMenorPositivo() const { return MenorPositivo; }

  private:
    // Counts `ponto` in the column `coluna`, which is the last one or after it.
    void Acrescenta(const Ponto& ponto, int64_t coluna);

    struct Coluna {
        Ponto Menor, Maior;  // the lowest and the highest mean error of the column's rounds
    };

    int32_t NumColunas;           // columns of the plot
    int32_t NumRodadas = 0;       // rounds of the run, spread over the columns
    int64_t ColunaAtual = -1;     // the column of the last round reported
    std::vector<Coluna> Colunas;  // (columns reached) in order
    double Menor = 0, Maior = 0;  // the lowest and the highest mean error of the run
    double MenorPositivo = 0;     // the lowest mean error above 0, 0 when none
};
