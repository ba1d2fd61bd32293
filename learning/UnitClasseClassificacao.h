#pragma once

#include <cstdint>
#include <string>

#include "tipos/TiposRede.h"

// The result of classifying one drawn character with one network.
class Classificacao {
  public:
    // An empty result for the network named `identificacao`.
    explicit Classificacao(std::string identificacao);

    // Runs the forward pass of the network given by `numCamadas`, `nos` and `pesos` over
    // `entrada` and keeps the four outputs with their binary, decimal and hexadecimal reading.
    void Classifica(const TEntrada& entrada, int32_t numCamadas, const TNosPorCamada& nos,
                    const TPesosRede& pesos);
    void ObtemResultado(std::string& binario, std::string& hexa, int32_t& decimal,
                        TArrayDouble& saidas) const;

    const std::string& ObtemIdentificacao() const { return Identificacao; }

  private:
    std::string Identificacao;  // the network that produced the result
    TArrayDouble Saidas;        // (4) output values in output-node order
    std::string Binario;        // one "1" or "0" per output, output node 1 first
    std::string Hexa;           // Decimal in upper-case hexadecimal, two digits at least
    int32_t Decimal = 0;        // Binario read as a binary number
};

// The caption of output node `no` (1 to 4) in the result panel: "Nó 1: 0,731".
std::string LegendaSaida(int no, long double valor, char separador);
// The hint of an output node's caption: the value with 14 decimals.
std::string DicaSaida(long double valor, char separador);
