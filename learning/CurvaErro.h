#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "learning/ObservadorTreinamento.h"
#include "learning/Precisao.h"
#include "tipos/TiposRede.h"

class TabelaCsv;

// The error on a test set after one round of a training run, measured with that round's weights.
struct PontoTeste {
    int32_t Rodada = 0;  // the round, from 1
    double Erro = 0;     // the mean error over the test set's drawings, rounded to a double
    double Acerto = 0;   // the share of them read right, 0 to 1

    bool operator==(const PontoTeste&) const = default;
};

// The mean error of every round of one training run, in order, as a compact array of doubles:
// what the error curve plots and what its CSV file holds, in the window and on the command line;
// with a test set, also the test error of the rounds it was measured at.
class CurvaErro : public ObservadorTreinamento {
  public:
    // Forgets the rounds of an earlier run.
    void IniciaTreinamento(int32_t numRodadas) override;
    // Appends the round's mean error, rounded to the nearest double.
    void TerminaRodada(const ProgressoTreinamento& progresso) override;
    // Appends the test error measured after a round, rounds in increasing order.
    void AcrescentaTeste(const PontoTeste& ponto) { Teste.push_back(ponto); }

    // (rounds finished) the mean error of round r + 1 at index r.
    const std::vector<double>& ObtemValores() const { return Valores; }
    // The test error of the rounds it was measured at, in order; empty without a test set.
    const std::vector<PontoTeste>& ObtemTeste() const { return Teste; }

  private:
    std::vector<double> Valores;    // (rounds finished) mean error of round r + 1 at index r
    std::vector<PontoTeste> Teste;  // the rounds measured on a test set, in order
};

// One column of a CSV file of curves: its heading and the curve's values.
struct ColunaCsv {
    std::string Titulo;                    // the run's label, in UTF-8
    const std::vector<double>* Valores{};  // the mean error of every round, not owned
    const std::vector<PontoTeste>* Teste{};  // its test error, when it has any; not owned
};

// Writes the curves into `tabela`: a heading "Rodada" and one title per curve, then one row per
// round from 1 to the longest curve's length, the round and each curve's mean error in the
// general format with the table's decimal separator (empty past a shorter curve's end). A curve
// with a test error has two more columns after its own, "<title> · erro de teste" and "<title> ·
// acerto de teste" (the share, 0 to 1), filled at the rounds measured and empty at the others.
void EscreveCsvCurvas(TabelaCsv& tabela, std::span<const ColunaCsv> colunas);

// What tells one run of a network's curve from the others.
struct DescricaoExecucao {
    TNosPorCamada Nos;                // node count of every layer, 20 first and 4 last
    double Momento = 0;               // the run's momentum
    double Aprendizado = 0;           // the run's learning rate
    std::optional<uint32_t> Semente;  // the seed the initial weights were drawn from, if known
    bool Continuacao = false;         // the run started from the weights of an earlier run
    Precisao PrecisaoDoTreino = Precisao::Exata;  // how the run computes
    int64_t RodadaInicial = 0;  // rounds its weights had been trained since drawn or read
    int32_t Ruido = 0;          // cells flipped in every presentation; 0 without noise
};

// "20-10-4 · momento 0,9 · aprendizado 0,1 · semente 7", with " · continuação após 2000 rodadas"
// for a run that went on from weights trained that long, " · precisão dupla" for a double one and
// " · ruído 2" for a run with noise; the numbers with `separadorDecimal`.
std::string RotuloExecucao(const DescricaoExecucao& descricao, char separadorDecimal);
// "continuação após 2000 rodadas" for a continuation ("continuação" when the rounds before it are
// not known), empty otherwise.
std::string TextoContinuacao(const DescricaoExecucao& descricao);
// "20-10-4": the node count of every layer, input first.
std::string TextoTopologia(const TNosPorCamada& nos);
