/*
 * Condenses an error curve into the lowest and highest point of each pixel column. Rounds reported
 * live through TerminaRodada and a stored range given to ResumeFaixa both pass through Acrescenta,
 * which compares only with the last column, so rounds must come in increasing order.
 * IniciaTreinamento has to run before TerminaRodada, which divides by the round count it sets.
 */
#include "learning/ResumoCurva.h"

#include <algorithm>
#include <cmath>

ResumoCurva::ResumoCurva(int32_t colunas) : NumColunas(std::max(colunas, 1)) {}

void ResumoCurva::IniciaTreinamento(int32_t numRodadas) {
    NumRodadas = std::max(numRodadas, 1);
    ColunaAtual = -1;
    Colunas.clear();
    MenorPositivo = 0;
}

void ResumoCurva::TerminaRodada(const ProgressoTreinamento& progresso) {
    const Ponto ponto{progresso.Rodada, static_cast<double>(progresso.ErroMedio)};
    // With 1000 rounds and 300 columns, round 4 gives 3 * 300 / 1000 = 0 and round 5 gives 1200 /
    // 1000 = 1. The minimum holds a round past the announced count in the last column.
    Acrescenta(ponto,
               std::min<int64_t>((static_cast<int64_t>(ponto.Rodada) - 1) * NumColunas / NumRodadas,
                                 NumColunas - 1));
}

void ResumoCurva::Acrescenta(const Ponto& ponto, int64_t coluna) {
    Menor = Colunas.empty() ? ponto.Erro : std::min(Menor, ponto.Erro);
    Maior = Colunas.empty() ? ponto.Erro : std::max(Maior, ponto.Erro);
    if (ponto.Erro > 0 && (MenorPositivo == 0 || ponto.Erro < MenorPositivo))
        MenorPositivo = ponto.Erro;
    if (coluna != ColunaAtual || Colunas.empty()) {
        ColunaAtual = coluna;
        Colunas.push_back({ponto, ponto});
        return;
    }
    Coluna& atual = Colunas.back();
    // Strict comparisons keep the earliest round when errors tie.
    if (ponto.Erro < atual.Menor.Erro) atual.Menor = ponto;
    if (ponto.Erro > atual.Maior.Erro) atual.Maior = ponto;
}

std::vector<ResumoCurva::Ponto> ResumoCurva::Pontos() const {
    std::vector<Ponto> pontos;
    pontos.reserve(NumPontosGuardados());
    for (const Coluna& coluna : Colunas) {
        const bool menorAntes = coluna.Menor.Rodada <= coluna.Maior.Rodada;
        pontos.push_back(menorAntes ? coluna.Menor : coluna.Maior);
        if (coluna.Menor.Rodada != coluna.Maior.Rodada)
            pontos.push_back(menorAntes ? coluna.Maior : coluna.Menor);
    }
    return pontos;
}

std::vector<ResumoCurva::Ponto> ResumoCurva::ResumeFaixa(std::span<const double> valores,
                                                         int32_t primeira, int32_t ultima,
                                                         int32_t colunas, bool logaritmica) {
    ResumoCurva resumo(colunas);
    primeira = std::max(primeira, 1);
    ultima = std::min<int64_t>(ultima, static_cast<int64_t>(valores.size()));
    if (ultima < primeira) return {};
    const int64_t n = static_cast<int64_t>(ultima) - primeira + 1;
    const double inicio = std::log(static_cast<double>(primeira));
    // The + 1 gives the last round a width of its own and keeps this above 0 for a range of one
    // round. For rounds 1 to 9 over 2 columns, round 3 falls at 0.95, column 0, and round 4 at
    // 1.20, column 1.
    const double largura = std::log(static_cast<double>(ultima) + 1) - inicio;
    for (int32_t r = primeira; r <= ultima; ++r) {
        const int64_t coluna =
            logaritmica ? static_cast<int64_t>((std::log(static_cast<double>(r)) - inicio) /
                                               largura * resumo.NumColunas)
                        : (static_cast<int64_t>(r) - primeira) * resumo.NumColunas / n;
        resumo.Acrescenta({r, valores[static_cast<std::size_t>(r) - 1]},
                          std::min<int64_t>(coluna, resumo.NumColunas - 1));
    }
    return resumo.Pontos();
}
