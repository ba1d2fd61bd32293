#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "learning/CurvaErro.h"
#include "learning/ObservadorTreinamento.h"
#include "learning/ResumoCurva.h"

class ArquivoSaida;

// One run of a network as its error curve keeps it.
struct ExecucaoCurva {
    ExecucaoCurva(std::string rotulo, double taxaErro, int32_t numRodadas, int32_t colunas)
        : Rotulo(std::move(rotulo)), TaxaErro(taxaErro), NumRodadas(numRodadas), Resumo(colunas) {}

    std::string Rotulo;  // what tells it from the other runs (RotuloExecucao)
    double TaxaErro;     // its stop error rate in percent; 0 when off
    int32_t NumRodadas;  // the rounds asked for
    CurvaErro Curva;     // every round's mean error, for the CSV file
    ResumoCurva Resumo;  // what the plot shows, bounded whatever the run's length
};

// The curves of the runs of one network, oldest first; the run under way, if any, is the last.
class HistoricoCurvas : public ObservadorTreinamento {
  public:
    // Plots `colunas` columns wide.
    explicit HistoricoCurvas(int32_t colunas);

    // The next run reported here gets the label `rotulo` and the stop rate `taxaErro`.
    void PreparaExecucao(std::string rotulo, double taxaErro);
    // Adds the run prepared, as the last one.
    void IniciaTreinamento(int32_t numRodadas) override;
    void TerminaRodada(const ProgressoTreinamento& progresso) override;
    // Adds a test error of the run under way (the last one).
    void AcrescentaTeste(const PontoTeste& ponto);
    // Forgets every run.
    void Limpa();

    const std::vector<std::unique_ptr<ExecucaoCurva>>& ObtemExecucoes() const { return Execucoes; }
    // Changes whenever the runs are forgotten, so that a plot knows to draw them all anew.
    int64_t ObtemVersao() const { return Versao; }
    // The CSV table of every run (EscreveCsvCurvas), one column per run, oldest first, and the
    // test-error columns of the runs that have them.
    void EscreveCsv(ArquivoSaida& saida, char separadorDecimal) const;

  private:
    int32_t Colunas;                                        // width of every run's plot
    std::string ProximoRotulo;                              // label of the next run
    double ProximaTaxa = 0;                                 // stop rate of the next run
    std::vector<std::unique_ptr<ExecucaoCurva>> Execucoes;  // oldest first
    int64_t Versao = 0;                                     // counts the runs added and clearings
};
