/*
 * Seeds the source again before a set of draws when the policy asks, and reports a seed only for a
 * set that starts right at it.
 */
#include "comandos/FonteSemeada.h"

FonteSemeada::FonteSemeada(std::shared_ptr<FonteAleatoria> fonte, Semeadura semeadura)
    : Fonte(std::move(fonte)), Politica(semeadura) {}

std::optional<uint32_t> FonteSemeada::ComecaSorteio() {
    if (Politica == Semeadura::ACadaSorteio && (SementeFixa || Usada)) {
        Fonte->Semeia(SementeFixa ? *SementeFixa : FonteAleatoria::SorteiaSemente());
        Usada = false;
    }
    // Usada is still true here only under UmaVez, from the second set on.
    const std::optional<uint32_t> semente =
        Usada ? std::nullopt : std::optional(Fonte->ObtemSemente());
    Usada = true;
    return semente;
}

std::optional<uint32_t> FonteSemeada::ObtemUltimaSemente() const {
    return Usada ? std::optional(Fonte->ObtemSemente()) : std::nullopt;
}
