#pragma once

#include <array>
#include <cstdint>

#include "plataforma/FonteAleatoria.h"
#include "tipos/TiposRede.h"

// Training with noise, opt-in: every presentation of a pattern shows it with `Celulas` of its 20
// cells flipped (marked and blank swapped), chosen at random from a source of its own seeded with
// `Semente`, so the same seed gives the same run. With 0 cells the run is the plain algorithm.
struct RuidoTreino {
    int32_t Celulas = 0;   // K, 0 to 20; 0 is off
    uint32_t Semente = 0;  // the seed of the source of the cells

    bool Ligado() const { return Celulas > 0; }
};

// The cells flipped in the presentations of one run, drawn in the order the patterns are
// presented: round by round, every pattern in slot order.
class SorteioRuido {
  public:
    explicit SorteioRuido(const RuidoTreino& ruido) : Fonte(ruido.Semente), K(ruido.Celulas) {}

    // Flips K distinct cells of `entrada`, each set of K equally likely: from the cells 0 to 19
    // in order, for i = 0 to K-1 the cell at position i + ⌊u · (20 - i)⌋ (u the source's next
    // draw, in [0, 1)) is swapped into position i and flipped.
    template <typename Celula>
    void Aplica(std::array<Celula, NosEntrada>& entrada) {
        std::array<int32_t, NosEntrada> celulas;
        for (int32_t i = 0; i < NosEntrada; ++i) celulas[i] = i;
        for (int32_t i = 0; i < K; ++i) {
            // u has 32 bits and 20 - i at most 5, so the product is exact.
            const auto j = i + static_cast<int32_t>(Fonte.Proximo() * (NosEntrada - i));
            const int32_t escolhida = celulas[j];
            celulas[j] = celulas[i];
            celulas[i] = escolhida;
            entrada[escolhida] = -entrada[escolhida];
        }
    }

  private:
    FonteAleatoria Fonte;  // the source of the cells, seeded once for the run
    int32_t K;             // cells flipped in every presentation
};
