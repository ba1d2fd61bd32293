/*
 * Classifies each stored pattern with the sample's weights, then carries over from the previous
 * reading the round since which each digit has been right. Registra compares only with the reading
 * just before it, so calls must follow the rounds of one run.
 */
#include "comandos/LeituraPadroes.h"

#include <algorithm>
#include <string>

#include "comandos/RegrasComandos.h"
#include "learning/UnitClasseClassificacao.h"

std::vector<LeituraPadrao> LePadroesGuardados(const AmostraTeste& amostra) {
    std::vector<LeituraPadrao> leituras;
    for (std::size_t p = 0; p < amostra.Padroes.size(); ++p) {
        if (!PadraoAssociado(amostra.Padroes[p])) continue;
        // A result of its own for each pattern: a classification's texts grow with each use.
        Classificacao classificacao{std::string()};
        classificacao.Classifica(amostra.Padroes[p], amostra.Pesos.NumCamadas,
                                 amostra.Pesos.NosPorCamada, amostra.Pesos.Pesos);
        std::string binario, hexa;
        LeituraPadrao leitura;
        leitura.Digito = static_cast<int32_t>(p);
        TArrayDouble saidas;
        classificacao.ObtemResultado(binario, hexa, leitura.Lido, saidas);
        std::copy_n(saidas.begin(), NosSaida, leitura.Saidas.begin());
        leituras.push_back(leitura);
    }
    return leituras;
}

void AcompanhamentoLeitura::Registra(const AmostraTeste& amostra, int32_t rodada) {
    std::vector<LeituraPadrao> novas = LePadroesGuardados(amostra);
    for (LeituraPadrao& nova : novas) {
        // A wrong reading keeps an empty CertoDesde, which makes the next right one start over.
        if (!nova.Certo()) continue;
        const auto antes = std::find_if(Leituras.begin(), Leituras.end(), [&](const auto& velha) {
            return velha.Digito == nova.Digito;
        });
        // Right at rounds 10 and 20 keeps 10; wrong at 30 and right at 40 gives 40.
        nova.CertoDesde = antes != Leituras.end() && antes->CertoDesde ? antes->CertoDesde
                                                                       : std::optional(rodada);
    }
    // Replaced only after the loop, which still searches the previous readings.
    Leituras = std::move(novas);
    Rodada = rodada;
}

std::optional<int32_t> RodadasCerto(const LeituraPadrao& leitura, int32_t rodada) {
    if (!leitura.Certo() || !leitura.CertoDesde) return std::nullopt;
    return rodada - *leitura.CertoDesde;
}
