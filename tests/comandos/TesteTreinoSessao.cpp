// A session's training run with what it may add to the algorithm: the test error measured with the
// weights of the rounds it names and changing none of them, the stop on the test error keeping the
// best round's weights, and the noise with its seed rule, the same in both programs.

#include <gtest/gtest.h>

#include "apoio/Digitos.h"
#include "apoio/Observadores.h"
#include "comandos/TesteConjunto.h"
#include "comandos/TreinoSessao.h"
#include "comandos/Variantes.h"
#include "plataforma/Erros.h"

namespace {

using Semeadura = FonteSemeada::Semeadura;

// A session of lumivarta-lote seeded from 7 with a 20-6-4 network on the 16 digits, `rodadas`
// rounds asked for and the stop rate `taxa`.
Sessao SessaoTreinavel(int32_t rodadas, double taxa = 0) {
    Sessao sessao(std::make_shared<FonteAleatoria>(7), Semeadura::UmaVez);
    sessao.CriaRedeConectada("R", {6});
    Rede& rede = sessao.RedeCorrente();
    rede.DefineTreinamento(16, rodadas, 0.5, 0.5, taxa);
    for (int32_t d = 0; d < 16; ++d) rede.AssociaPadrao(d, Digito(d));
    return sessao;
}

// 16 drawings: a variant with one cell flipped of each digit, labelled with the digit `rotulo`
// gives it.
ConjuntoTeste ConjuntoDe(int32_t (*rotulo)(int32_t)) {
    ConjuntoTeste conjunto("t");
    for (int32_t d = 0; d < 16; ++d) {
        TEntrada entrada = Digito(d);
        entrada[d] = -entrada[d];
        const DesenhoTeste desenho{rotulo(d), entrada};
        conjunto.Acrescenta({&desenho, 1});
    }
    return conjunto;
}
int32_t ProprioDigito(int32_t d) { return d; }
int32_t OutroDigito(int32_t d) { return (d + 5) % 16; }

// Runs one training of `sessao` as both programs do; the report of its last round.
ProgressoTreinamento Treina(Sessao& sessao, TreinoDaSessao& treino) {
    RegistroTreino registro;
    treino.Executa(registro);
    treino.Conclui(sessao);
    return registro.Rodadas.back();
}

TPesosRede Pesos(const Sessao& sessao) { return sessao.RedeCorrente().MontaPesos().Pesos; }

// The weights after `rodadas` rounds of the same session without anything added.
TPesosRede PesosApos(int32_t rodadas) {
    Sessao sessao = SessaoTreinavel(rodadas);
    TreinoDaSessao treino(sessao);
    Treina(sessao, treino);
    return Pesos(sessao);
}

TEST(IntervaloTeste, MedicoesCustamNoMaximoUmDecimoDoTreino) {
    const TNosPorCamada w1{20, 10, 4}, w2{20, 20, 20, 20, 20, 4};
    const struct {
        const char* Nome;
        const TNosPorCamada& Nos;
        int64_t Desenhos;
        int32_t Rodadas;
        int32_t Intervalo;
    } casos[] = {
        {"W1 com 1600 desenhos", w1, 1600, 2000, 667},  // 667, 1334 and 2000
        {"W1 com 16 desenhos", w1, 16, 2000, 10},
        {"curto demais: só a última", w1, 1600, 100, 100},
        {"W2 com 1600 desenhos", w2, 1600, 500, 500},
        {"sem desenhos", w1, 0, 2000, 1},
        {"sem rodadas", w1, 1600, 0, 1},
    };
    for (const auto& caso : casos)
        EXPECT_EQ(IntervaloTeste(caso.Nos, 16, caso.Desenhos, caso.Rodadas), caso.Intervalo)
            << caso.Nome;
}

// Every multiple of the interval and the last round are measured, each with the weights that round
// ended with, and the run's weights are those of the run without a test set to the last bit.
TEST(TreinoDaSessao, ErroDeTesteDosPesosDaRodadaSemMudarOTreino) {
    Sessao sessao = SessaoTreinavel(100);
    sessao.DefineConjuntoTeste(ConjuntoDe(ProprioDigito));
    std::vector<PontoTeste> recebidos;
    TreinoDaSessao treino(sessao, [&](const PontoTeste& ponto) { recebidos.push_back(ponto); });
    ASSERT_NE(treino.ObtemTeste(), nullptr);
    ASSERT_EQ(treino.ObtemTeste()->ObtemIntervalo(), 13);
    Treina(sessao, treino);
    EXPECT_EQ(Pesos(sessao), PesosApos(100));

    const std::vector<PontoTeste>& pontos = treino.ObtemTeste()->ObtemPontos();
    EXPECT_EQ(recebidos, pontos);
    std::vector<int32_t> rodadas;
    for (const PontoTeste& ponto : pontos) {
        rodadas.push_back(ponto.Rodada);
        const ResultadoConjunto esperado = *TestaConjunto(
            LeituraExata(PesosApos(ponto.Rodada)), sessao.ObtemConjuntoTeste()->ObtemDesenhos());
        EXPECT_EQ(ponto.Erro, static_cast<double>(esperado.ErroMedio)) << ponto.Rodada;
        EXPECT_EQ(ponto.Acerto, static_cast<double>(esperado.Acerto())) << ponto.Rodada;
    }
    EXPECT_EQ(rodadas, (std::vector<int32_t>{13, 26, 39, 52, 65, 78, 91, 100}));
    EXPECT_EQ(treino.TesteDosPesos(), pontos.back());
    EXPECT_FALSE(treino.ObtemTeste()->ParouSemMelhora());
}

TEST(TreinoDaSessao, ParadaPelaTaxaTambemMedeAUltimaRodada) {
    Sessao sessao = SessaoTreinavel(100, 90);
    sessao.DefineConjuntoTeste(ConjuntoDe(ProprioDigito));
    TreinoDaSessao treino(sessao);
    const ProgressoTreinamento ultimo = Treina(sessao, treino);
    ASSERT_TRUE(ultimo.TaxaAlcancada);
    ASSERT_EQ(treino.ObtemTeste()->ObtemPontos().size(), 1u);
    EXPECT_EQ(treino.ObtemTeste()->ObtemPontos().front().Rodada, ultimo.Rodada);
}

// Drawings labelled with the wrong digits: the better the network learns, the worse its test
// error, so the first measurement (round 13) is the best and a patience of 7 ends the run at the
// next measurement with the weights of round 13.
TEST(TreinoDaSessao, PacienciaParaEGuardaOsPesosDoMenorErroDeTeste) {
    Sessao sessao = SessaoTreinavel(100);
    sessao.DefineConjuntoTeste(ConjuntoDe(OutroDigito));
    sessao.DefinePaciencia(7);
    TreinoDaSessao treino(sessao);
    const ProgressoTreinamento ultimo = Treina(sessao, treino);
    const ObservadorTeste& teste = *treino.ObtemTeste();
    ASSERT_EQ(teste.ObtemPontos().size(), 2u);
    ASSERT_GT(teste.ObtemPontos()[1].Erro, teste.ObtemPontos()[0].Erro);
    EXPECT_TRUE(teste.ParouSemMelhora());
    EXPECT_EQ(ultimo.Rodada, 26);
    EXPECT_EQ(teste.ObtemMelhor()->Rodada, 13);
    EXPECT_EQ(treino.TesteDosPesos(), teste.ObtemPontos()[0]);
    EXPECT_EQ(Pesos(sessao), PesosApos(13));
    EXPECT_EQ(treino.Dica(ultimo),
              "Erro de teste sem melhora por 7 rodadas em 26 de 100; pesos da rodada 13");

    // A patience longer than the run: the run ends by its rounds, still with round 13's weights.
    Sessao longa = SessaoTreinavel(100);
    longa.DefineConjuntoTeste(ConjuntoDe(OutroDigito));
    longa.DefinePaciencia(1000);
    TreinoDaSessao ateOFim(longa);
    const ProgressoTreinamento fim = Treina(longa, ateOFim);
    EXPECT_FALSE(ateOFim.ObtemTeste()->ParouSemMelhora());
    EXPECT_EQ(Pesos(longa), PesosApos(13));
    EXPECT_EQ(ateOFim.Dica(fim), "100 de 100; pesos da rodada 13, a de menor erro de teste");
}

TEST(TreinoDaSessao, PacienciaSemConjuntoDeTesteRecusada) {
    Sessao sessao = SessaoTreinavel(10);
    sessao.DefinePaciencia(5);
    EXPECT_THROW(TreinoDaSessao{sessao}, ErroPrecondicao);
    sessao.DefineConjuntoTeste(ConjuntoTeste("vazio"));
    EXPECT_THROW(TreinoDaSessao{sessao}, ErroPrecondicao);
    sessao.DefinePaciencia(std::nullopt);
    TreinoDaSessao semTeste(sessao);  // an empty set measures nothing
    EXPECT_EQ(semTeste.ObtemTeste(), nullptr);
}

// The noise of a run comes from the seed of its weights and the runs made on them: the window with
// a fixed seed gives the command line's noise, and a continued run draws other cells.
TEST(TreinoDaSessao, RuidoDaSementeDosPesosIgualNosDoisProgramas) {
    Sessao lote = SessaoTreinavel(30);
    lote.DefineRuido(2);
    Sessao janela(std::make_shared<FonteAleatoria>(), Semeadura::ACadaSorteio);
    janela.ObtemFontePesos().DefineSementeFixa(7);
    Rede& rede = janela.ComecaRede("R", nullptr);
    rede.DefineNumCamadasOcultas("R", 1);
    rede.CriaCamadaOculta("C1", 0);
    rede.DefineNosCamadaOculta(6, 0);
    janela.SorteiaPesos();
    rede.DefineTreinamento(16, 30, 0.5, 0.5, 0);
    for (int32_t d = 0; d < 16; ++d) rede.AssociaPadrao(d, Digito(d));
    janela.DefineRuido(2);

    TreinoDaSessao doLote(lote), daJanela(janela);
    EXPECT_EQ(doLote.ObtemRuido().Celulas, 2);
    EXPECT_EQ(doLote.ObtemRuido().Semente, SementeDoRuido(7, 0));
    EXPECT_EQ(daJanela.ObtemRuido().Semente, doLote.ObtemRuido().Semente);
    Treina(lote, doLote);
    Treina(janela, daJanela);
    EXPECT_EQ(Pesos(lote), Pesos(janela));
    EXPECT_NE(Pesos(lote), PesosApos(30));
    EXPECT_EQ(RotuloExecucao(doLote.ObtemDescricao(), ','),
              "20-6-4 · momento 0,5 · aprendizado 0,5 · semente 7 · ruído 2");

    // The same as the trainer itself with that noise.
    Sessao pura = SessaoTreinavel(30);
    PesosMontados pesos = pura.RedeCorrente().MontaPesos();
    SemProgresso nada;
    pura.RedeCorrente().TreinamentoExistente().Treina(pesos.NumCamadas, pesos.NosPorCamada,
                                                      pesos.Pesos, nada, nullptr,
                                                      {2, SementeDoRuido(7, 0)});
    EXPECT_EQ(Pesos(lote), pesos.Pesos);

    EXPECT_EQ(TreinoDaSessao(lote).ObtemRuido().Semente, SementeDoRuido(7, 1));
    EXPECT_NE(SementeDoRuido(7, 1), SementeDoRuido(7, 0));
    EXPECT_NE(SementeDoRuido(8, 0), SementeDoRuido(7, 0));
    EXPECT_LT(SementeDoRuido(0xFFFFFFFF, 0x7FFFFFFF), 1u << 31);
    lote.DefineRuido(0);
    EXPECT_FALSE(TreinoDaSessao(lote).ObtemRuido().Ligado());
    EXPECT_THROW(lote.DefineRuido(21), ErroPrecondicao);
}

}  // namespace
