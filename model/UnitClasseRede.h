#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "learning/ObservadorTreinamento.h"
#include "learning/UnitClasseClassificacao.h"
#include "learning/UnitClasseTreinamento.h"
#include "model/UnitClasseCamada.h"
#include "plataforma/FonteAleatoria.h"
#include "tipos/TiposRede.h"

struct DescricaoRede;

// One multilayer perceptron: 20 inputs, one to four hidden layers, 4 outputs, no bias; with its
// training set and the result of its last classification.
class Rede {
  public:
    // Shows a modal message with an OK button; the window turns it into a message box.
    using MostraMensagem = std::function<void(const std::string& texto)>;

    // A network in the created state: input layer "C_ENT" with nodes N1 to N20, output layer
    // "C_SAI" with N1 to N4, no hidden layers, no weights. `fonte` is the program state's random
    // source (a new clock-seeded one when absent); `mensagem` receives the model's messages.
    explicit Rede(std::string identificacao, std::shared_ptr<FonteAleatoria> fonte = nullptr,
                  MostraMensagem mensagem = nullptr);

    // Sets the hidden-layer count, keeping the layers that remain and releasing those cut off.
    // With an identification other than this network's own, shows "Erro - Rede Inválida!",
    // changes nothing and returns false.
    bool DefineNumCamadasOcultas(const std::string& identificacao, int32_t num);
    // Puts a new empty layer named `nome` in hidden slot `indice`, releasing the one there.
    void CriaCamadaOculta(const std::string& nome, int32_t indice);
    // Gives hidden layer `indice` `num` new nodes "N1" onwards, without weights.
    void DefineNosCamadaOculta(int32_t num, int32_t indice);
    // New random weights on every node of the input and hidden layers. Throws ErroPrecondicao
    // when a hidden layer is missing or has no nodes.
    void Conecta();
    // Whether every layer exists and every input and hidden node holds exactly as many weights
    // as the next layer has nodes: the state in which the network may be saved, trained or used.
    bool EstaConectada() const;

    // The node count of every layer, 20 first and 4 last; 0 for a hidden layer not yet made.
    TNosPorCamada ObtemNosPorCamada() const;
    // Copies every weight out with the shapes; the network must be connected.
    PesosMontados MontaPesos() const;
    // Writes weights laid out as MontaPesos gives them back into the nodes.
    void DevolvePesos(const TPesosRede& pesos);

    // Writes the network file, replacing the file only once every line is written.
    void Grava(const std::string& nomeArquivo, char separador) const;
    // Gives every input and hidden node the weights of a validated network file whose topology
    // this network already has.
    void CarregaPesos(const DescricaoRede& descricao);

    // Creates the training set on first use, then sets the parameters that are not -1.
    void DefineTreinamento(int32_t numPadroes, int32_t numRodadas, double momento,
                           double aprendizado, double taxaErro);
    void GravaTreinamento(const std::string& nomeArquivo, char separador) const;
    void AssociaPadrao(int32_t indice, const TEntrada& entrada);
    void ObtemPadrao(int32_t indice, TEntrada& entrada) const;
    void GravaPadroes(const std::string& nomeArquivo) const;

    // One training run: weights out, the trainer over them, weights back. Nothing is written
    // back when the run throws; a run ended by `interrupcao` writes back the weights of its last
    // round. Throws ErroPrecondicao when the network is not connected or has no training set.
    void Treina(ObservadorTreinamento& observador, const PedidoInterrupcao* interrupcao = nullptr);
    // Classifies `entrada` with the current weights, replacing the last result. Throws
    // ErroPrecondicao when the network is not connected.
    void Classifica(const TEntrada& entrada);
    // The last classification's result. Throws ErroPrecondicao when there is none.
    void ObtemResultado(std::string& binario, std::string& hexa, int32_t& decimal,
                        TArrayDouble& saidas) const;

    const std::string& ObtemIdentificacao() const { return Identificacao; }
    int32_t ObtemNumCamadasOcultas() const { return NumCamadasOcultas; }
    const Camada& ObtemCamadaEntrada() const { return CamadaEntrada; }
    const Camada& ObtemCamadaSaida() const { return CamadaSaida; }
    // Hidden layer `indice` (0-based), or nullptr for a slot not yet filled.
    const Camada* ObtemCamadaOculta(int32_t indice) const { return CamadasOcultas[indice].get(); }
    // The training set, or nullptr before the first DefineTreinamento.
    const Treinamento* ObtemTreinamento() const { return TreinamentoAtual.get(); }
    // The last classification, or nullptr before the first.
    const Classificacao* ObtemClassificacao() const { return ClassificacaoAtual.get(); }
    // The training set; throws ErroPrecondicao when there is none yet.
    const Treinamento& TreinamentoExistente() const;

  private:
    // The node count of layer t (0 input, 1 to H hidden, H+1 output); 0 for a missing layer.
    int32_t NosDaCamada(int32_t t) const;
    Treinamento& TreinamentoParaMudar() const;

    int32_t NumCamadasOcultas = 0;                        // H, 0 until set, then 1 to 4
    std::string Identificacao;                            // the identification the user gave
    Camada CamadaEntrada;                                 // "C_ENT", NosEntrada nodes
    Camada CamadaSaida;                                   // "C_SAI", NosSaida nodes
    std::vector<std::unique_ptr<Camada>> CamadasOcultas;  // (H); hidden layer h at index h-1
    std::unique_ptr<Treinamento> TreinamentoAtual;        // absent until DefineTreinamento
    std::unique_ptr<Classificacao> ClassificacaoAtual;    // absent until Classifica
    std::shared_ptr<FonteAleatoria> Fonte;                // the random source of new weights
    MostraMensagem Mensagem;                              // where messages are shown
};
