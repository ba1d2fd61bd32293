#pragma once

// What a network reads now in each of its stored patterns, and since which round of a run each has
// been read right: the table that shows which digits a run learns first and which it never learns.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "comandos/TestePadroes.h"
#include "tipos/TiposRede.h"

// What the network reads in the stored pattern of one digit.
struct LeituraPadrao {
    int32_t Digito = 0;                          // the slot, so the digit the pattern stands for
    int32_t Lido = 0;                            // the digit the four outputs spell
    std::array<long double, NosSaida> Saidas{};  // output node 1, the top bit, first
    // The first round since which every reading of the run has read the digit right, when it is
    // read right now; none when it is not, or when no earlier reading of a run is known.
    std::optional<int32_t> CertoDesde;

    bool Certo() const { return Lido == Digito; }
    bool operator==(const LeituraPadrao&) const = default;
};

// Reads every stored pattern of `amostra` with its weights, as "Classificar" would; a slot whose
// pattern was never stored (all zeros) is left out.
std::vector<LeituraPadrao> LePadroesGuardados(const AmostraTeste& amostra);

// Follows the readings of the stored patterns over the rounds of one run, from the copies of its
// weights that a view is handed now and then, so that it knows since which round each digit has
// been read right. A digit read wrong loses its round; read right again, it takes the round of that
// reading. Only the rounds registered are seen: a digit read right between two of them and wrong
// at both is never seen right.
class AcompanhamentoLeitura {
  public:
    // Reads the patterns of `amostra`, whose weights are those after round `rodada` of the run, and
    // updates the round each digit has been read right since.
    void Registra(const AmostraTeste& amostra, int32_t rodada);

    // The readings of the last Registra, in slot order; empty before the first.
    const std::vector<LeituraPadrao>& ObtemLeituras() const { return Leituras; }
    // The round of the last Registra; 0 before the first.
    int32_t ObtemRodada() const { return Rodada; }

  private:
    std::vector<LeituraPadrao> Leituras;  // of the last reading, in slot order
    int32_t Rodada = 0;                   // the round of the last reading
};

// How many rounds `leitura` has been read right at round `rodada`: rodada - CertoDesde, or none
// when it is not read right or since when is not known.
std::optional<int32_t> RodadasCerto(const LeituraPadrao& leitura, int32_t rodada);
