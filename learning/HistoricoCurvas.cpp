/*
 * Collects the error curves of successive training runs of a network. A run is described first,
 * then created when training starts, and from there each round and test error goes to the last run
 * in the list. Clearing moves the runs to a second list or drops them, and a version count tells
 * readers that the list was replaced. Labels and CSV columns are built from the runs on demand.
 */
#include "learning/HistoricoCurvas.h"

#include <iterator>

#include "plataforma/TabelaCsv.h"

HistoricoCurvas::HistoricoCurvas(int32_t colunas) : Colunas(colunas) {}

void HistoricoCurvas::PreparaExecucao(const DescricaoExecucao& descricao, double taxaErro) {
    Proxima = descricao;
    ProximaTaxa = taxaErro;
}

void HistoricoCurvas::IniciaTreinamento(int32_t numRodadas) {
    IdentidadeExecucao identidade;
    identidade.Descricao = Proxima;
    auto execucao = std::make_unique<ExecucaoCurva>(identidade, ProximaTaxa, numRodadas, Colunas);
    execucao->Curva.IniciaTreinamento(numRodadas);
    execucao->Resumo.IniciaTreinamento(numRodadas);
    Execucoes.push_back(std::move(execucao));
}

void HistoricoCurvas::TerminaRodada(const ProgressoTreinamento& progresso) {
    if (Execucoes.empty()) return;  // a round without its run's start belongs to no curve
    ExecucaoCurva& atual = *Execucoes.back();
    atual.Curva.TerminaRodada(progresso);
    atual.Resumo.TerminaRodada(progresso);
    // The identity follows the run round by round, so labels made while training is under way show
    // the rounds done so far.
    atual.Identidade.Rodadas = progresso.Rodada;
    if (progresso.Interrompido) atual.Identidade.InterrompidaEm = progresso.Rodada;
}

void HistoricoCurvas::AcrescentaTeste(const PontoTeste& ponto) {
    if (!Execucoes.empty()) Execucoes.back()->Curva.AcrescentaTeste(ponto);
}

void HistoricoCurvas::Limpa() {
    Execucoes.clear();
    // The runs put aside go too, so DesfazApagar finds nothing after this.
    Apagadas.clear();
    ++Versao;
}

void HistoricoCurvas::Apaga() {
    // This replaces what an earlier Apaga put aside: after clearing three runs, a second call with
    // none present leaves nothing to bring back.
    Apagadas = std::move(Execucoes);
    // A moved-from vector has no guaranteed contents, so it is emptied explicitly.
    Execucoes.clear();
    ++Versao;
}

void HistoricoCurvas::DesfazApagar() {
    if (Apagadas.empty()) return;
    // Inserting at the front keeps a run started since the clearing at the back, where
    // TerminaRodada and AcrescentaTeste look for it.
    Execucoes.insert(Execucoes.begin(), std::make_move_iterator(Apagadas.begin()),
                     std::make_move_iterator(Apagadas.end()));
    Apagadas.clear();
    ++Versao;
}

std::vector<IdentidadeExecucao> HistoricoCurvas::Identidades() const {
    std::vector<IdentidadeExecucao> identidades;
    for (const auto& execucao : Execucoes) identidades.push_back(execucao->Identidade);
    return identidades;
}

void HistoricoCurvas::EscreveCsv(TabelaCsv& tabela) const {
    std::vector<std::string> rotulos;
    for (const auto& execucao : Execucoes)
        rotulos.push_back(RotuloCompleto(execucao->Identidade, tabela.ObtemSeparadorDecimal()));
    std::vector<ColunaCsv> colunas;
    // The columns point into the runs' own curves, so Execucoes must stay unchanged until the
    // table is written. A run without test errors passes null.
    for (std::size_t i = 0; i < Execucoes.size(); ++i)
        colunas.push_back({rotulos[i], &Execucoes[i]->Curva.ObtemValores(),
                           Execucoes[i]->Curva.ObtemTeste().empty()
                               ? nullptr
                               : &Execucoes[i]->Curva.ObtemTeste()});
    EscreveCsvCurvas(tabela, colunas);
}
