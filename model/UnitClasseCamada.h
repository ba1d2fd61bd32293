#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/UnitClasseNeuronio.h"

// One layer of a network and its nodes in order.
class Camada {
  public:
    explicit Camada(std::string identificacao);

    // Resizes the layer to `num` slots: the nodes of remaining slots stay, cut-off ones are
    // released, added slots are empty until CriaNeuronio fills them.
    void DefineNumNos(int32_t num);
    // Puts a new node named `nome` in slot `indice`, releasing the node that was there.
    void CriaNeuronio(const std::string& nome, int32_t indice);
    int32_t ObtemNumNos() const { return NumNos; }
    // New random weights, `quantidade` per node, for every node in slot order.
    void CriaPesos(int32_t quantidade, FonteAleatoria& fonte);
    // AtribuiPesos on the node in slot `indice`.
    void AtribuiPesos(int32_t indice, int32_t quantidade, const TArrayDouble& valores);
    // Copies node k's weights into row k of `matriz`, whose rows must already be sized.
    void CopiaPesos(TMatrizDouble& matriz) const;
    // Appends the layer's two lines and then every node's lines of a network file.
    void Grava(ArquivoSaida& saida, char separador) const;

    const std::string& ObtemIdentificacao() const { return Identificacao; }
    // The node in slot `indice`, or nullptr for a slot not yet filled.
    const Neuronio* ObtemNeuronio(int32_t indice) const { return Neuronios[indice].get(); }

  private:
    std::string Identificacao;                         // "C_ENT", "C_SAI" or "C1" to "C4"
    int32_t NumNos = 0;                                // node count
    std::vector<std::unique_ptr<Neuronio>> Neuronios;  // (NumNos); slot k is node "N" k+1
};
