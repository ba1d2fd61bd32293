// What the network reads in each stored pattern, as "Classificar" reads it, and since which round
// of a run each digit has stayed read right.

#include <gtest/gtest.h>

#include "apoio/Digitos.h"
#include "apoio/Observadores.h"
#include "apoio/RedeDeTeste.h"
#include "comandos/LeituraPadroes.h"

namespace {

TEST(LeituraPadroes, LeComoClassificarESaltaOsPadroesNaoGuardados) {
    Rede rede = CriaRedeDeTeste({7, 5}, 11);
    rede.DefineTreinamento(12, 10, 0.5, 0.5, 0);
    const std::vector<int32_t> guardados = {0, 3, 4, 9, 11};
    for (const int32_t d : guardados) rede.AssociaPadrao(d, Digito(d));
    const std::vector<LeituraPadrao> leituras = LePadroesGuardados(CopiaAmostra(rede));
    ASSERT_EQ(leituras.size(), guardados.size());
    for (std::size_t i = 0; i < guardados.size(); ++i) {
        SCOPED_TRACE(guardados[i]);
        EXPECT_EQ(leituras[i].Digito, guardados[i]);
        rede.Classifica(Digito(guardados[i]));
        std::string binario, hexa;
        int32_t decimal = 0;
        TArrayDouble saidas;
        rede.ObtemResultado(binario, hexa, decimal, saidas);
        EXPECT_EQ(leituras[i].Lido, decimal);
        for (int32_t k = 0; k < NosSaida; ++k) EXPECT_EQ(leituras[i].Saidas[k], saidas[k]) << k;
        EXPECT_FALSE(leituras[i].CertoDesde.has_value());
    }
}

// The weights of a network that reads its sixteen digits right, and the same with the output
// weights negated, which turns every output bit over: digit d is read as 15 - d, never right.
struct PesosCertoEErrado {
    AmostraTeste Certo, Errado;
};

PesosCertoEErrado Pesos() {
    Rede rede = CriaRedeDeTeste({10}, 2024);
    rede.DefineTreinamento(16, 2000, 0.9, 0.1, 0);
    for (int32_t d = 0; d < 16; ++d) rede.AssociaPadrao(d, Digito(d));
    SemProgresso observador;
    rede.Treina(observador);
    PesosCertoEErrado pesos{CopiaAmostra(rede), CopiaAmostra(rede)};
    for (TArrayDouble& linha : pesos.Errado.Pesos.Pesos.back())
        for (long double& peso : linha) peso = -peso;
    return pesos;
}

TEST(LeituraPadroes, AcompanhamentoGuardaARodadaDesdeQueCadaDigitoFicouCerto) {
    const PesosCertoEErrado pesos = Pesos();
    for (const LeituraPadrao& leitura : LePadroesGuardados(pesos.Certo))
        ASSERT_TRUE(leitura.Certo()) << leitura.Digito;

    struct Passo {
        const char* Nome;
        const AmostraTeste& Amostra;
        int32_t Rodada;
        std::optional<int32_t> Desde, Rodadas;  // of every digit
    };
    const Passo passos[] = {
        {"primeira leitura certa", pesos.Certo, 10, 10, 0},
        {"ainda certa", pesos.Certo, 25, 10, 15},
        {"lida errada perde a rodada", pesos.Errado, 30, std::nullopt, std::nullopt},
        {"certa de novo, desde então", pesos.Certo, 40, 40, 0},
        {"e conta dali", pesos.Certo, 90, 40, 50},
    };
    AcompanhamentoLeitura acompanhamento;
    EXPECT_TRUE(acompanhamento.ObtemLeituras().empty());
    for (const Passo& passo : passos) {
        SCOPED_TRACE(passo.Nome);
        acompanhamento.Registra(passo.Amostra, passo.Rodada);
        EXPECT_EQ(acompanhamento.ObtemRodada(), passo.Rodada);
        ASSERT_EQ(acompanhamento.ObtemLeituras().size(), 16u);
        for (const LeituraPadrao& leitura : acompanhamento.ObtemLeituras()) {
            EXPECT_EQ(leitura.Lido, passo.Desde ? leitura.Digito : 15 - leitura.Digito);
            EXPECT_EQ(leitura.CertoDesde, passo.Desde) << leitura.Digito;
            EXPECT_EQ(RodadasCerto(leitura, passo.Rodada), passo.Rodadas) << leitura.Digito;
        }
    }
}

}  // namespace
