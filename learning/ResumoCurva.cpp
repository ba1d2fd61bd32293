#include "learning/ResumoCurva.h"

#include <algorithm>

ResumoCurva::ResumoCurva(int32_t colunas) : NumColunas(std::max(colunas, 1)) {}

void ResumoCurva::IniciaTreinamento(int32_t numRodadas) {
    NumRodadas = std::max(numRodadas, 1);
    ColunaAtual = -1;
    Colunas.clear();
    MenorPositivo = 0;
}

void ResumoCurva::TerminaRodada(const ProgressoTreinamento& progresso) {
    const Ponto ponto{progresso.Rodada, static_cast<double>(progresso.ErroMedio)};
    Menor = Colunas.empty() ? ponto.Erro : std::min(Menor, ponto.Erro);
    Maior = Colunas.empty() ? ponto.Erro : std::max(Maior, ponto.Erro);
    if (ponto.Erro > 0 && (MenorPositivo == 0 || ponto.Erro < MenorPositivo))
        MenorPositivo = ponto.Erro;
    const int64_t coluna = std::min<int64_t>(
        (static_cast<int64_t>(ponto.Rodada) - 1) * NumColunas / NumRodadas, NumColunas - 1);
    if (coluna != ColunaAtual || Colunas.empty()) {
        ColunaAtual = coluna;
        Colunas.push_back({ponto, ponto});
        return;
    }
    Coluna& atual = Colunas.back();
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
