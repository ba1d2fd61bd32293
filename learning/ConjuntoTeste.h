#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "formatos/FormatoTeste.h"

// Why `novos` more drawings cannot join a set of `tem`: past MaximoDesenhosTeste; nothing when they
// can.
std::optional<std::string> RecusaAlemDoLimite(std::size_t tem, std::size_t novos);

// The drawings a network has not been trained on, each labelled with the digit it stands for:
// what the test error and the share read right are measured on. At most MaximoDesenhosTeste.
class ConjuntoTeste {
  public:
    // An empty set named `identificacao`.
    explicit ConjuntoTeste(std::string identificacao = std::string());
    // The set of a read file.
    explicit ConjuntoTeste(DescricaoTeste descricao);

    // Appends `desenhos` after those held. Throws ErroPrecondicao, changing nothing, when a
    // drawing has a digit outside 0 to 15 or a cell other than +1 and -1, or when the set would
    // pass MaximoDesenhosTeste.
    void Acrescenta(std::span<const DesenhoTeste> desenhos);
    // Removes the drawing at `indice`; throws ErroPrecondicao for an index outside the set.
    void Remove(std::size_t indice);
    // Writes the test-set file, replacing the file only once every line is written (Windows-1252,
    // CR LF). Throws ErroArquivo naming the file.
    void Grava(const std::string& nomeArquivo) const;

    const std::string& ObtemIdentificacao() const { return Identificacao; }
    const std::vector<DesenhoTeste>& ObtemDesenhos() const { return Desenhos; }
    // (16) the drawings of each digit.
    std::array<int64_t, 1 << NosSaida> ContaPorDigito() const;

  private:
    std::string Identificacao;           // the set's name, UTF-8
    std::vector<DesenhoTeste> Desenhos;  // in the order added
};
