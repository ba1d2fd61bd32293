#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "model/UnitClassePeso.h"

// One node of a layer, with the weights that leave it.
class Neuronio {
  public:
    explicit Neuronio(std::string identificacao);

    // Gives the node a new random weight vector of `quantidade` weights, releasing the old one.
    void CriaPesos(int32_t quantidade, FonteAleatoria& fonte);
    // Gives the weights the first values of `valores`; a node without weights first gets a vector
    // of `quantidade`, while one that has them keeps its count.
    void AtribuiPesos(int32_t quantidade, const TArrayDouble& valores);
    // Copies the weights into `linha`, which must be at least as long; the node must have weights.
    void CopiaPesos(TArrayDouble& linha) const;
    // Appends the node's lines of a network file.
    void Grava(ArquivoSaida& saida, char separador) const;

    const std::string& ObtemIdentificacao() const { return Identificacao; }
    // The weights, or nullptr for a node that has none (every output node).
    const Peso* ObtemPesos() const { return Pesos.get(); }

  private:
    std::string Identificacao;    // "N" and the 1-based position in the layer
    std::unique_ptr<Peso> Pesos;  // absent until created, always absent on output nodes
};
