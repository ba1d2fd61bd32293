#include "learning/HistoricoCurvas.h"

HistoricoCurvas::HistoricoCurvas(int32_t colunas) : Colunas(colunas) {}

void HistoricoCurvas::PreparaExecucao(std::string rotulo, double taxaErro) {
    ProximoRotulo = std::move(rotulo);
    ProximaTaxa = taxaErro;
}

void HistoricoCurvas::IniciaTreinamento(int32_t numRodadas) {
    auto execucao =
        std::make_unique<ExecucaoCurva>(ProximoRotulo, ProximaTaxa, numRodadas, Colunas);
    execucao->Curva.IniciaTreinamento(numRodadas);
    execucao->Resumo.IniciaTreinamento(numRodadas);
    Execucoes.push_back(std::move(execucao));
}

void HistoricoCurvas::TerminaRodada(const ProgressoTreinamento& progresso) {
    if (Execucoes.empty()) return;  // a round without its run's start belongs to no curve
    ExecucaoCurva& atual = *Execucoes.back();
    atual.Curva.TerminaRodada(progresso);
    atual.Resumo.TerminaRodada(progresso);
}

void HistoricoCurvas::AcrescentaTeste(const PontoTeste& ponto) {
    if (!Execucoes.empty()) Execucoes.back()->Curva.AcrescentaTeste(ponto);
}

void HistoricoCurvas::Limpa() {
    Execucoes.clear();
    ++Versao;
}

void HistoricoCurvas::EscreveCsv(ArquivoSaida& saida, char separadorDecimal) const {
    std::vector<ColunaCsv> colunas;
    for (const auto& execucao : Execucoes)
        colunas.push_back(
            {execucao->Rotulo, &execucao->Curva.ObtemValores(),
             execucao->Curva.ObtemTeste().empty() ? nullptr : &execucao->Curva.ObtemTeste()});
    EscreveCsvCurvas(saida, colunas, separadorDecimal);
}
