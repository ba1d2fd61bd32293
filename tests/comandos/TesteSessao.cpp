// The seed and continuation rule of a session, for both ways of seeding: which seed a run's label
// names (the seed whose draws alone give the weights, so the run can be made again), when a run
// goes on from earlier weights, and that a fixed seed gives the window the weights that
// lumivarta-lote --semente gives its first network.

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <optional>
#include <vector>

#include "arquivos/ArquivoRede.h"
#include "comandos/Sessao.h"
#include "plataforma/Erros.h"
#include "plataforma/TextoNumero.h"

namespace {

using Semeadura = FonteSemeada::Semeadura;

// Stands for the seed a window session draws for new weights, not known beforehand.
constexpr uint32_t Sorteada = std::numeric_limits<uint32_t>::max();

DescricaoRede ArquivoPesos() {
    return LeRede(ArquivoEntrada::Abre(LUMIVARTA_FIXTURES "/pesos_20-3-2-4.Rede"));
}

// The parameters every run below is described with.
void DefineParametros(Sessao& sessao) {
    sessao.RedeCorrente().DefineTreinamento(1, 5, 0.9, 0.1, 0);
}

// As the window builds a network: "Ok", the layers and their node counts, then the weights.
void MontaComoJanela(Sessao& sessao, const std::vector<int32_t>& nos) {
    Rede& rede = sessao.ComecaRede("R", nullptr);
    const auto camadas = static_cast<int32_t>(nos.size());
    rede.DefineNumCamadasOcultas("R", camadas);
    for (int32_t i = 0; i < camadas; ++i) rede.CriaCamadaOculta("C" + FormataInteiro(i + 1), i);
    for (int32_t i = 0; i < camadas; ++i) rede.DefineNosCamadaOculta(nos[i], i);
    sessao.SorteiaPesos();
    DefineParametros(sessao);
}

void CriaComoLote(Sessao& sessao, const std::vector<int32_t>& nos) {
    sessao.CriaRedeConectada("R", nos);
    DefineParametros(sessao);
}

TPesosRede Pesos(const Sessao& sessao) { return sessao.RedeCorrente().MontaPesos().Pesos; }

// One action on a session, and what the label of the coming run then says.
struct Acao {
    const char* Nome;
    std::function<void(Sessao&)> Faz;
    std::optional<uint32_t> Semente;  // the seed named; Sorteada: the one the session drew
    bool Continuacao;
    int64_t RodadaInicial = 0;  // rounds of the runs since the weights were drawn or read
};

// A run of 50 rounds has ended.
void Treina50(Sessao& sessao) { sessao.TerminaTreino(50); }

// Runs `acoes` in order on one session seeded from 7, checking the description after each and
// that the seed it names gives exactly the current weights to a new network of its own.
void Percorre(Semeadura semeadura, const std::vector<Acao>& acoes) {
    Sessao sessao(std::make_shared<FonteAleatoria>(7), semeadura);
    for (const Acao& acao : acoes) {
        SCOPED_TRACE(acao.Nome);
        acao.Faz(sessao);
        const DescricaoExecucao descricao = sessao.DescreveExecucao();
        EXPECT_EQ(descricao.Continuacao, acao.Continuacao);
        EXPECT_EQ(descricao.RodadaInicial, acao.RodadaInicial);
        EXPECT_EQ(descricao.Momento, 0.9);
        EXPECT_EQ(descricao.Aprendizado, 0.1);
        EXPECT_EQ(descricao.Nos, sessao.RedeCorrente().ObtemNosPorCamada());
        if (!acao.Semente) {
            EXPECT_EQ(descricao.Semente, std::nullopt);
            continue;
        }
        ASSERT_TRUE(descricao.Semente.has_value());
        if (*acao.Semente == Sorteada)
            EXPECT_EQ(descricao.Semente, sessao.ObtemFontePesos().ObtemUltimaSemente());
        else
            EXPECT_EQ(*descricao.Semente, *acao.Semente);
        Sessao repeticao(std::make_shared<FonteAleatoria>(*descricao.Semente), Semeadura::UmaVez);
        repeticao.CriaRedeConectada("R", {descricao.Nos.begin() + 1, descricao.Nos.end() - 1});
        EXPECT_EQ(Pesos(repeticao), Pesos(sessao));
    }
}

TEST(Sessao, SemeadaUmaVezSoOsPrimeirosPesosSaoDaSemente) {
    Percorre(Semeadura::UmaVez,
             {
                 {"camadas recusadas não tocam a fonte",
                  [](Sessao& s) {
                      EXPECT_THROW(s.CriaRedeConectada("R", {5, 0}), ErroPrecondicao);
                      CriaComoLote(s, {5});
                  },
                  7, false},
                 {"treinar", Treina50, 7, true, 50},
                 {"treinar de novo", Treina50, 7, true, 100},
                 {"outra rede segue a sequência",
                  [](Sessao& s) {
                      CriaComoLote(s, {5, 3});
                  },
                  std::nullopt, false},
                 {"treinar a outra", Treina50, std::nullopt, true, 50},
                 {"rede lida",
                  [](Sessao& s) {
                      s.CarregaRede(ArquivoPesos());
                      DefineParametros(s);
                  },
                  std::nullopt, false},
             });
}

TEST(Sessao, SemeadaACadaSorteioTodosOsPesosTemSementePropria) {
    Percorre(Semeadura::ACadaSorteio,
             {
                 {"primeiros pesos, da fonte como veio", [](Sessao& s) { MontaComoJanela(s, {5}); },
                  7, false},
                 {"treinar", Treina50, 7, true, 50},
                 {"novos pesos, semente nova",
                  [](Sessao& s) {
                      s.SorteiaPesos();
                      EXPECT_TRUE(s.ObtemCurvas().ObtemExecucoes().empty());
                  },
                  Sorteada, false},
                 {"semente fixa",
                  [](Sessao& s) {
                      s.ObtemFontePesos().DefineSementeFixa(42);
                      s.SorteiaPesos();
                  },
                  42, false},
                 {"treinar", Treina50, 42, true, 50},
                 {"outra rede, a mesma semente",
                  [](Sessao& s) {
                      MontaComoJanela(s, {3, 2});
                  },
                  42, false},
                 {"pesos lidos",
                  [](Sessao& s) {
                      s.CarregaPesos(ArquivoPesos());
                      // The dialog still shows the seed drawn from last.
                      EXPECT_EQ(s.ObtemFontePesos().ObtemUltimaSemente(), 42u);
                  },
                  std::nullopt, false},
                 {"treinar os lidos", Treina50, std::nullopt, true, 50},
                 {"aleatória de novo",
                  [](Sessao& s) {
                      s.ObtemFontePesos().DefineSementeFixa(std::nullopt);
                      MontaComoJanela(s, {4});
                  },
                  Sorteada, false},
             });
}

// The label each program gives a run comes from the same description.
TEST(Sessao, SementeFixaDaJanelaDaOsPesosDoLoteERotulaComoEle) {
    for (const uint32_t semente : {0u, 140u, 2147483647u}) {
        Sessao janela(std::make_shared<FonteAleatoria>(), Semeadura::ACadaSorteio);
        EXPECT_EQ(janela.ObtemFontePesos().ObtemUltimaSemente(), std::nullopt);
        janela.ObtemFontePesos().DefineSementeFixa(semente);
        MontaComoJanela(janela, {10, 6});
        Sessao lote(std::make_shared<FonteAleatoria>(semente), Semeadura::UmaVez);
        CriaComoLote(lote, {10, 6});
        EXPECT_EQ(Pesos(janela), Pesos(lote)) << semente;

        janela.TerminaTreino(30);
        janela.PreparaCurva().IniciaTreinamento(5);
        EXPECT_EQ(RotuloCompleto(janela.ObtemCurvas().ObtemExecucoes().back()->Identidade, ','),
                  "20-10-6-4 · momento 0,9 · aprendizado 0,1 · semente " + FormataInteiro(semente) +
                      " · continuação após 30 rodadas");
    }
}

}  // namespace
