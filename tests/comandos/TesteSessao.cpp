// The seed and continuation rule of a session, for both ways of seeding: which seed a run's label
// names (the seed whose draws alone give the weights, so the run can be made again), when a run
// goes on from earlier weights, and that a fixed seed gives the window the weights that
// lumivarta-lote --semente gives its first network; a session's precision: the runs of one
// setting trained together give each the bits it gives alone, in the lanes or one after another;
// and that the test set belongs to the session.

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "apoio/Digitos.h"
#include "apoio/Observadores.h"
#include "arquivos/ArquivoRede.h"
#include "comandos/Sessao.h"
#include "comandos/TestePadroes.h"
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

// A session of a sweep's run: the network of `semente` with 6 hidden nodes, 150 rounds that stop
// at 3 % (some runs stop early, so lanes take new runs mid-way) and the 16 square digits.
std::unique_ptr<Sessao> SessaoDaSemente(uint32_t semente, Precisao precisao, double momento = 0.9) {
    auto sessao =
        std::make_unique<Sessao>(std::make_shared<FonteAleatoria>(semente), Semeadura::UmaVez);
    sessao->DefinePrecisao(precisao, CaminhoMaisLargo());
    sessao->CriaRedeConectada("R", {6});
    Rede& rede = sessao->RedeCorrente();
    rede.DefineTreinamento(NumDigitos, 150, momento, 0.3, 3);
    for (int32_t p = 0; p < NumDigitos; ++p) rede.AssociaPadrao(p, DigitoQuadrado(p));
    return sessao;
}

// Trains `sessoes` together; gives back, per session, the rounds its observer heard.
std::vector<std::vector<ProgressoTreinamento>> TreinaJuntas(
    const std::vector<std::unique_ptr<Sessao>>& sessoes, const PedidoInterrupcao* semNovas,
    std::vector<bool>& feitas) {
    std::vector<RegistroTreino> registros(sessoes.size());
    std::vector<Sessao*> ponteiros;
    std::vector<ObservadorTreinamento*> observadores;
    for (std::size_t i = 0; i < sessoes.size(); ++i) {
        ponteiros.push_back(sessoes[i].get());
        observadores.push_back(&registros[i]);
    }
    feitas = Sessao::TreinaJuntas(ponteiros, observadores, nullptr, semNovas);
    std::vector<std::vector<ProgressoTreinamento>> rodadas;
    for (const RegistroTreino& registro : registros) rodadas.push_back(registro.Rodadas);
    return rodadas;
}

TEST(Sessao, JuntasCadaExecucaoDaOsBitsQueDaSozinha) {
    // 11 runs: no multiple of any lane width.
    for (const Precisao precisao : {Precisao::Dupla, Precisao::Exata}) {
        SCOPED_TRACE(std::string(NomeDaPrecisao(precisao)));
        std::vector<std::unique_ptr<Sessao>> juntas;
        for (uint32_t semente = 1; semente <= 11; ++semente)
            juntas.push_back(SessaoDaSemente(semente, precisao));
        std::vector<bool> feitas;
        const auto rodadas = TreinaJuntas(juntas, nullptr, feitas);
        EXPECT_EQ(feitas, std::vector<bool>(11, true));
        std::set<int32_t> fins;
        for (uint32_t semente = 1; semente <= 11; ++semente) {
            SCOPED_TRACE(semente);
            const std::unique_ptr<Sessao> sozinha = SessaoDaSemente(semente, precisao);
            RegistroTreino registro;
            sozinha->Treina(registro);
            const Sessao& junta = *juntas[semente - 1];
            EXPECT_EQ(Pesos(junta), Pesos(*sozinha));
            ASSERT_EQ(rodadas[semente - 1].size(), registro.Rodadas.size());
            EXPECT_EQ(rodadas[semente - 1].back().ErroMedio, registro.Rodadas.back().ErroMedio);
            fins.insert(registro.Rodadas.back().Rodada);
            // Both go on from the trained weights.
            EXPECT_TRUE(junta.DescreveExecucao().Continuacao);
            EXPECT_EQ(junta.DescreveExecucao().PrecisaoDoTreino, precisao);
        }
        EXPECT_GE(fins.size(), 3u);  // runs ended on the rate at different rounds
    }
    // The precision is what changed: the same seed ends elsewhere in double.
    const std::unique_ptr<Sessao> exata = SessaoDaSemente(1, Precisao::Exata);
    const std::unique_ptr<Sessao> dupla = SessaoDaSemente(1, Precisao::Dupla);
    SemProgresso nada;
    exata->Treina(nada);
    dupla->Treina(nada);
    EXPECT_NE(Pesos(*exata), Pesos(*dupla));
    EXPECT_EQ(RotuloExecucao(dupla->DescreveExecucao(), ','),
              "20-6-4 · momento 0,9 · aprendizado 0,3 · semente 1 · continuação após 150 rodadas · "
              "precisão dupla");
}

TEST(Sessao, JuntasRecusaGruposDesiguaisSemTreinarNenhuma) {
    struct Caso {
        const char* Nome;
        std::function<void(std::vector<std::unique_ptr<Sessao>>&)> Muda;
    };
    const Caso casos[] = {
        {"outra precisão", [](auto& s) { s[1]->DefinePrecisao(Precisao::Exata); }},
        {"outra topologia", [](auto& s) { s[1]->CriaRedeConectada("R", {7}); }},
        {"outro momento", [](auto& s) { s[1] = SessaoDaSemente(2, Precisao::Dupla, 0.5); }},
        {"outro padrão", [](auto& s) { s[1]->RedeCorrente().AssociaPadrao(3, DigitoQuadrado(8)); }},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.Nome);
        std::vector<std::unique_ptr<Sessao>> sessoes;
        sessoes.push_back(SessaoDaSemente(1, Precisao::Dupla));
        sessoes.push_back(SessaoDaSemente(2, Precisao::Dupla));
        caso.Muda(sessoes);
        const TPesosRede antes = Pesos(*sessoes[0]);
        std::vector<bool> feitas;
        EXPECT_THROW(TreinaJuntas(sessoes, nullptr, feitas), ErroPrecondicao);
        EXPECT_EQ(Pesos(*sessoes[0]), antes);
        EXPECT_FALSE(sessoes[0]->DescreveExecucao().Continuacao);
    }
}

// A request not to start more, already made: no run of either precision starts.
TEST(Sessao, JuntasNaoComecaDepoisDoPedido) {
    PedidoInterrupcao semNovas;
    semNovas.Pede();
    for (const Precisao precisao : {Precisao::Dupla, Precisao::Exata}) {
        SCOPED_TRACE(std::string(NomeDaPrecisao(precisao)));
        std::vector<std::unique_ptr<Sessao>> sessoes;
        for (uint32_t semente = 1; semente <= 3; ++semente)
            sessoes.push_back(SessaoDaSemente(semente, precisao));
        const TPesosRede antes = Pesos(*sessoes[2]);
        std::vector<bool> feitas;
        TreinaJuntas(sessoes, &semNovas, feitas);
        EXPECT_EQ(feitas, std::vector<bool>(3, false));
        EXPECT_EQ(Pesos(*sessoes[2]), antes);
    }
}

// The test set is the session's: it stays when the network is replaced, and a run that shares it
// keeps the drawings it started with while the session's set grows.
TEST(Sessao, ConjuntoDeTesteFicaComASessaoECompartilhadoNaoMuda) {
    Sessao sessao(std::make_shared<FonteAleatoria>(7), Semeadura::UmaVez);
    CriaComoLote(sessao, {6});
    EXPECT_EQ(sessao.ObtemConjuntoTeste(), nullptr);
    const DesenhoTeste desenho{3, Desenho("#### ...# .### ...# ####")};
    sessao.AcrescentaAoTeste({&desenho, 1}, "novo");
    EXPECT_EQ(sessao.ObtemConjuntoTeste()->ObtemIdentificacao(), "novo");
    const std::shared_ptr<const ConjuntoTeste> daExecucao = sessao.CompartilhaConjuntoTeste();
    sessao.AcrescentaAoTeste({&desenho, 1}, "outro");
    EXPECT_EQ(daExecucao->ObtemDesenhos().size(), 1u);
    EXPECT_EQ(sessao.ObtemConjuntoTeste()->ObtemDesenhos().size(), 2u);
    EXPECT_EQ(sessao.ObtemConjuntoTeste()->ObtemIdentificacao(), "novo");
    sessao.CriaRedeConectada("S", {4});
    EXPECT_EQ(sessao.ObtemConjuntoTeste()->ObtemDesenhos().size(), 2u);
    const DesenhoTeste errado{16, Desenho("#### ...# .### ...# ####")};
    EXPECT_THROW(sessao.AcrescentaAoTeste({&errado, 1}, "x"), ErroPrecondicao);
    EXPECT_EQ(sessao.ObtemConjuntoTeste()->ObtemDesenhos().size(), 2u);
    sessao.DefineConjuntoTeste(std::nullopt);
    EXPECT_EQ(sessao.ObtemConjuntoTeste(), nullptr);
}

}  // namespace
