#pragma once

#include <cstdint>

#include "tipos/TiposRede.h"

class ArquivoSaida;
class FonteAleatoria;

// The outgoing weights of one node: Valores[j] leads to node j of the next layer.
class Peso {
  public:
    // A vector of `quantidade` weights drawn from `fonte`, each uniform in [0, 1).
    Peso(int32_t quantidade, FonteAleatoria& fonte);
    // A vector of `quantidade` weights, all 0, to be given values at once.
    explicit Peso(int32_t quantidade);

    // Copies the first Quantidade elements of `valores` (which must hold at least that many).
    void AtribuiValores(const TArrayDouble& valores);
    // Copies the weights into the first Quantidade elements of `linha`, which is not resized.
    void CopiaValores(TArrayDouble& linha) const;
    // Appends the weight count, the weights label and the weights line of a network file.
    void Grava(ArquivoSaida& saida, char separador) const;

    int32_t ObtemQuantidade() const { return Quantidade; }
    const TArrayDouble& ObtemValores() const { return Valores; }

  private:
    int32_t Quantidade;    // number of weights = node count of the next layer
    TArrayDouble Valores;  // (Quantidade)
};
