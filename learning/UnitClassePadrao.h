#pragma once

#include <string>

#include "tipos/TiposRede.h"

class ArquivoSaida;

// One training pattern: a drawn character and the output text the network must learn for it.
class Padrao {
  public:
    // A pattern named `identificacao` with all inputs 0 and an empty output text.
    explicit Padrao(std::string identificacao);

    // Replaces the inputs and the output text.
    void Define(const TEntrada& entrada, std::string saida);
    void ObtemEntrada(TEntrada& entrada) const { entrada = Entrada; }
    void ObtemDados(TEntrada& entrada, std::string& saida) const;
    // Appends the pattern's eight-line block of a pattern file.
    void Grava(ArquivoSaida& saida) const;

    const std::string& ObtemIdentificacao() const { return Identificacao; }
    const std::string& ObtemSaida() const { return Saida; }

  private:
    TEntrada Entrada{};         // the character, in grid order
    std::string Saida;          // the slot index as two upper-case hexadecimal digits
    std::string Identificacao;  // "<training set> Padrao <slot>"
};
