#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "learning/CurvaErro.h"
#include "learning/ObservadorTreinamento.h"
#include "learning/ResumoCurva.h"
#include "learning/RotulosExecucoes.h"

class TabelaCsv;

// One run of a network as its error curve keeps it.
struct ExecucaoCurva {
    ExecucaoCurva(const IdentidadeExecucao& identidade, double taxaErro, int32_t numRodadas,
                  int32_t colunas)
        : Identidade(identidade), TaxaErro(taxaErro), NumRodadas(numRodadas), Resumo(colunas) {}

    IdentidadeExecucao Identidade;  // what its labels are made of, its rounds so far
    double TaxaErro;                // its stop error rate in percent; 0 when off
    int32_t NumRodadas;             // the rounds asked for
    CurvaErro Curva;                // every round's mean error, for the CSV file and a zoom
    ResumoCurva Resumo;             // what the whole plot shows, bounded whatever the length
};

// The curves of the runs of one network, oldest first; the run under way, if any, is the last.
class HistoricoCurvas : public ObservadorTreinamento {
  public:
    // Plots `colunas` columns wide.
    explicit HistoricoCurvas(int32_t colunas);

    // The next run reported here is the one `descricao` describes, with the stop rate `taxaErro`.
    void PreparaExecucao(const DescricaoExecucao& descricao, double taxaErro);
    // Adds the run prepared, as the last one.
    void IniciaTreinamento(int32_t numRodadas) override;
    void TerminaRodada(const ProgressoTreinamento& progresso) override;
    // Adds a test error of the run under way (the last one).
    void AcrescentaTeste(const PontoTeste& ponto);
    // Forgets every run, for good: a new network.
    void Limpa();
    // Puts every run aside, where DesfazApagar finds them again until the next Apaga or Limpa.
    void Apaga();
    // Whether runs put aside by Apaga can come back.
    bool PodeDesfazer() const { return !Apagadas.empty(); }
    // Brings the runs put aside back, before the runs added since.
    void DesfazApagar();

    const std::vector<std::unique_ptr<ExecucaoCurva>>& ObtemExecucoes() const { return Execucoes; }
    // The identities of the runs, oldest first, for their labels.
    std::vector<IdentidadeExecucao> Identidades() const;
    // Changes whenever runs are forgotten or come back, so that a plot knows to draw them anew.
    int64_t ObtemVersao() const { return Versao; }
    // The CSV table of every run (EscreveCsvCurvas), one column per run under its whole label,
    // oldest first, and the test-error columns of the runs that have them.
    void EscreveCsv(TabelaCsv& tabela) const;

  private:
    int32_t Colunas;                                        // width of every run's plot
    DescricaoExecucao Proxima;                              // the next run
    double ProximaTaxa = 0;                                 // stop rate of the next run
    std::vector<std::unique_ptr<ExecucaoCurva>> Execucoes;  // oldest first
    std::vector<std::unique_ptr<ExecucaoCurva>> Apagadas;   // put aside by the last Apaga
    int64_t Versao = 0;                                     // counts clearings and returns
};
