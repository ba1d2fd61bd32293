#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "plataforma/FonteAleatoria.h"

// A random source and what is known of the seed behind each set of values drawn from it (a set:
// the weights of one network), so that a result can name the seed that gives it again. The two
// programs seed it differently:
// - Semeadura::UmaVez (lumivarta-lote): seeded once, when it is made; each set goes on from the
//   sets before it, so only the first set is that of the seed alone.
// - Semeadura::ACadaSorteio (the window): seeded again before every set, with the fixed seed when
//   there is one, else with a new random seed once the source has given a set (the first comes
//   from the source as it was given); every set is that of a seed alone.
class FonteSemeada {
  public:
    enum class Semeadura { UmaVez, ACadaSorteio };

    FonteSemeada(std::shared_ptr<FonteAleatoria> fonte, Semeadura semeadura);

    // Seeds the source for a new set of draws as the policy says, just before they are drawn, and
    // answers the seed that set alone comes from; none when it goes on from earlier draws.
    std::optional<uint32_t> ComecaSorteio();

    // The seed the last set was drawn from, alone or after others; none before the first set.
    std::optional<uint32_t> ObtemUltimaSemente() const;
    // The seed every set starts from under Semeadura::ACadaSorteio; none: a new one for each.
    std::optional<uint32_t> ObtemSementeFixa() const { return SementeFixa; }
    void DefineSementeFixa(std::optional<uint32_t> semente) { SementeFixa = semente; }

    // The source itself, which the networks draw their weights from.
    const std::shared_ptr<FonteAleatoria>& ObtemFonte() const { return Fonte; }

  private:
    std::shared_ptr<FonteAleatoria> Fonte;  // shared with the networks that draw from it
    Semeadura Politica;                     // when the source is seeded again
    std::optional<uint32_t> SementeFixa;    // the seed of every set under ACadaSorteio, if chosen
    bool Usada = false;                     // a set has been drawn since the source's seeding
};
