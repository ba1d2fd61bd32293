#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "learning/ObservadorTreinamento.h"
#include "learning/RuidoTreino.h"
#include "learning/TreinoDuplo.h"
#include "learning/UnitClassePadrao.h"
#include "tipos/TiposRede.h"

// The training set of a network: the training parameters and one pattern slot per digit.
class Treinamento {
  public:
    // A set named `identificacao`, every parameter 0 and no slots.
    explicit Treinamento(std::string identificacao);

    // Replaces each parameter whose argument is greater than -1 (reals) or 0 or greater (the
    // rounds); -1 leaves it as it was. Nothing else is checked.
    void DefineParametros(double aprendizado, double taxaErro, int32_t numRodadas, double momento);
    // Resizes the slots to `num`, keeping those below it with their patterns; a negative count
    // changes nothing.
    void DefineNumPadroes(int32_t num);
    // Stores `entrada` in slot `indice`, creating the slot's pattern when it is empty. Throws
    // ErroPrecondicao for a slot outside the set.
    void AssociaPadrao(int32_t indice, const TEntrada& entrada);
    // The inputs of slot `indice`, or 20 zeros for an empty slot. Throws ErroPrecondicao for a
    // slot outside the set.
    void ObtemPadrao(int32_t indice, TEntrada& entrada) const;
    // Writes the training-parameter file, replacing the file only once every line is written
    // (the two writers are in learning/GravacaoTreinamento.cpp).
    void GravaParametros(const std::string& nomeArquivo, char separador) const;
    // Writes the pattern file; every slot must hold a pattern.
    void GravaPadroes(const std::string& nomeArquivo) const;

    // One training run over the weights `pesos` of a network of `numCamadas` layers with the
    // node counts `nos`, changed in place by ExecutaTreino (learning/ExecucaoTreino.h), bit for
    // bit as TreinaLiteral (learning/TreinoLiteral.h) changes them with expl; reports every round
    // to `observador`. When `interrupcao` is given and asked, the run ends after the round under
    // way, its weights those of that round, as after a stop by the error rate. With `ruido` on,
    // every presentation flips that many cells of its pattern (learning/RuidoTreino.h). Throws
    // ErroPrecondicao, before touching anything, when the set has no slots or an empty slot, or
    // when the shapes disagree.
    void Treina(int32_t numCamadas, const TNosPorCamada& nos, TPesosRede& pesos,
                ObservadorTreinamento& observador, const PedidoInterrupcao* interrupcao = nullptr,
                const RuidoTreino& ruido = {}) const;
    // The same run in IEEE double (learning/TreinoDuplo.h) from the weights of each of
    // `execucoes`, networks of the node counts `nos` trained side by side in the lanes of
    // `caminho`: the first request of `semNovas` starts no more of them, one of `interrupcao` also
    // ends those under way after their round. Refused, before anything runs, as Treina refuses.
    void TreinaDuplo(const TNosPorCamada& nos, std::vector<ExecucaoDupla>& execucoes,
                     CaminhoSimd caminho, const PedidoInterrupcao* interrupcao = nullptr,
                     const PedidoInterrupcao* semNovas = nullptr) const;

    double ObtemAprendizado() const { return Aprendizado; }
    double ObtemTaxaErro() const { return TaxaErro; }
    int32_t ObtemNumRodadas() const { return NumRodadas; }
    double ObtemMomento() const { return Momento; }
    int32_t ObtemNumPadroes() const { return NumPadroes; }
    const std::string& ObtemIdentificacao() const { return Identificacao; }
    // The pattern in slot `indice`, or nullptr when the slot is empty or outside the set.
    const Padrao* ObtemPadraoGuardado(int32_t indice) const;

  private:
    // The inputs of every slot in order, with the four target bits of its output text; what
    // either trainer refuses before it runs: no slots, an empty slot, an output that is no
    // hexadecimal number.
    struct PadroesDeTreino {
        std::vector<TEntrada> Entradas;                        // (NumPadroes)
        std::vector<std::array<long double, NosSaida>> Alvos;  // (NumPadroes)
    };
    PadroesDeTreino PreparaPadroes() const;

    double Aprendizado = 0;     // learning rate
    double TaxaErro = 0;        // stop error rate in percent; 0 never stops early
    int32_t NumRodadas = 0;     // rounds of one run
    double Momento = 0;         // momentum
    int32_t NumPadroes = 0;     // number of slots
    std::string Identificacao;  // "<network>_Treinamento"
    std::vector<std::unique_ptr<Padrao>>
        Padroes;  // (NumPadroes); slot i is the digit i, may be empty
};

// The text of `valor` in binary from bit `bitTopo` down to bit 0: (10, 3) gives "1010"; empty for
// a negative top bit.
std::string InteiroParaBinario(int32_t valor, int32_t bitTopo);
// A text of "0" and "1" read as a binary number, most significant first; any character other than
// "1" counts as 0.
int32_t BinarioParaInteiro(const std::string& texto);
