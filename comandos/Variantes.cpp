#include "comandos/Variantes.h"

#include <algorithm>

#include "comandos/TestePadroes.h"
#include "learning/UnitClasseTreinamento.h"

namespace {

// The next set of as many cells as `mascara` holds, in increasing order of masks (Gosper's rule);
// past the last set of 20 cells it gives a mask of 2^20 or more.
MascaraCelulas ProximaMascara(MascaraCelulas mascara) {
    const MascaraCelulas menor = mascara & (~mascara + 1);
    const MascaraCelulas subida = mascara + menor;
    return subida | (((mascara ^ subida) >> 2) / menor);
}

}  // namespace

std::vector<MascaraCelulas> EscolheVariantes(int32_t k, int64_t m, FonteAleatoria& fonte) {
    std::vector<MascaraCelulas> mascaras;
    mascaras.reserve(static_cast<std::size_t>(NumVariantes(k)));
    if (k == 0) {
        mascaras.push_back(0);
    } else {
        constexpr MascaraCelulas Fim = MascaraCelulas{1} << NosEntrada;
        for (MascaraCelulas mascara = (MascaraCelulas{1} << k) - 1; mascara < Fim;
             mascara = ProximaMascara(mascara))
            mascaras.push_back(mascara);
    }
    const auto total = static_cast<int64_t>(mascaras.size());
    if (m >= total) return mascaras;
    for (int64_t i = 0; i < m; ++i) {
        // u has 32 bits and C(20, k) - i at most 18, so the product is exact.
        const auto j =
            i + static_cast<int64_t>(fonte.Proximo() * static_cast<long double>(total - i));
        std::swap(mascaras[static_cast<std::size_t>(i)], mascaras[static_cast<std::size_t>(j)]);
    }
    mascaras.resize(static_cast<std::size_t>(m));
    mascaras.shrink_to_fit();  // a test keeps the sample of every pattern and level at once
    std::sort(mascaras.begin(), mascaras.end());
    return mascaras;
}

TEntrada AplicaMascara(TEntrada entrada, MascaraCelulas mascara) {
    for (int32_t i = 0; i < NosEntrada; ++i)
        if (mascara >> i & 1) entrada[i] = -entrada[i];
    return entrada;
}

std::vector<DesenhoTeste> GeraVariantes(std::span<const TEntrada> padroes, int32_t k, int64_t m,
                                        FonteAleatoria& fonte) {
    std::vector<DesenhoTeste> desenhos;
    for (std::size_t p = 0; p < padroes.size(); ++p)
        for (const MascaraCelulas mascara : EscolheVariantes(k, m, fonte))
            desenhos.push_back({static_cast<int32_t>(p), AplicaMascara(padroes[p], mascara)});
    return desenhos;
}

std::vector<DesenhoTeste> GeraVariantesDosPadroes(const Treinamento& treinamento, int32_t k,
                                                  int64_t m, uint32_t semente) {
    std::vector<TEntrada> padroes(treinamento.ObtemNumPadroes());
    for (int32_t p = 0; p < treinamento.ObtemNumPadroes(); ++p)
        treinamento.ObtemPadrao(p, padroes[p]);
    FonteAleatoria fonte(semente);
    return GeraVariantes(padroes, k, m, fonte);
}
