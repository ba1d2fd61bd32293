/*
 * Checks how the error of each training round is recorded, thinned for drawing, labelled and
 * exported. A small network first feeds a curve through its observers; the later tests need no
 * network and hand made-up rounds straight to the recorder. For a run in the history the order is
 * prepare, start, then finish each round, and clearing, undoing and forgetting act on whole runs.
 * The history's version number tells a view when what it has drawn no longer holds, so the tests
 * compare it before and after such steps.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "apoio/Digitos.h"
#include "apoio/Observadores.h"
#include "apoio/RedeDeTeste.h"
#include "learning/HistoricoCurvas.h"
#include "plataforma/TabelaCsv.h"

namespace {

// Builds the report of round r, counted from 1. The fields not set here keep their defaults, so a
// test about an interrupted run has to set that flag itself.
ProgressoTreinamento Rodada(int32_t r, double erro) {
    ProgressoTreinamento progresso;
    progresso.Rodada = r;
    progresso.ErroMedio = erro;
    return progresso;
}

TEST(CurvaErro, GuardaOErroDeCadaRodadaQueONucleoRelataEEsqueceACorridaAnterior) {
    Rede rede = CriaRedeDeTeste({5}, 3);
    rede.DefineTreinamento(4, 60, 0.5, 0.3, 0);
    for (int32_t d = 0; d < 4; ++d) rede.AssociaPadrao(d, Digito(d));
    // The curve outlives both passes while the reference recorder is made anew in each. If the
    // curve kept the first run, the second pass would find 120 values against 60.
    CurvaErro curva;
    for (int vez = 0; vez < 2; ++vez) {
        RegistroTreino registro;
        ListaObservadores observadores;
        observadores.Adiciona(registro);
        observadores.Adiciona(curva);
        rede.Treina(observadores);
        // The sizes must stop the test when they differ, since the loop below indexes both
        // containers with the same r.
        ASSERT_EQ(curva.ObtemValores().size(), registro.Rodadas.size());
        ASSERT_EQ(registro.Rodadas.size(), 60u);
        for (std::size_t r = 0; r < registro.Rodadas.size(); ++r)
            EXPECT_EQ(curva.ObtemValores()[r], static_cast<double>(registro.Rodadas[r].ErroMedio))
                << r;
    }
}

// Two curves of different lengths, the second's title holding the cell separator, in the one CSV
// dialect: UTF-8 and LF.
std::string Csv(char separador) {
    // The values pick out the number formats: 1/3 is cut to 15 significant digits and 1e-7 goes to
    // exponent form. The second curve has one value against three, so its cells in rows 2 and 3
    // must come out empty.
    const std::vector<double> primeira = {0.25, 0.125, 1.0 / 3}, segunda = {1e-7};
    // The columns hold pointers to the vectors, which therefore have to live until the table is
    // written.
    const ColunaCsv colunas[] = {
        {"20-3-4 · momento 0" + std::string(1, separador) + "9", &primeira},
        {"a;b,\"c\"", &segunda}};
    TabelaCsv tabela("curva.csv", separador);
    EscreveCsvCurvas(tabela, colunas);
    return tabela.ObtemConteudo();
}

TEST(CurvaErro, CsvComPontoEVirgulaParaAVirgulaDecimalEVirgulaParaOPonto) {
    // A decimal comma moves the cell separator to the semicolon, so "momento 0,9" needs no quotes.
    // The other title holds both separators and quotes, so it is quoted in either dialect, with
    // its inner quotes doubled.
    EXPECT_EQ(Csv(','),
              "Rodada;20-3-4 \xC2\xB7 momento 0,9;\"a;b,\"\"c\"\"\"\n"
              "1;0,25;1E-7\n"
              "2;0,125;\n"
              "3;0,333333333333333;\n");
    EXPECT_EQ(Csv('.'),
              "Rodada,20-3-4 \xC2\xB7 momento 0.9,\"a;b,\"\"c\"\"\"\n"
              "1,0.25,1E-7\n"
              "2,0.125,\n"
              "3,0.333333333333333,\n");
}

TEST(CurvaErro, RotuloDizOQueDistingueACorrida) {
    DescricaoExecucao descricao{{20, 10, 5, 4}, 0.9, 0.1, 7u, false};
    EXPECT_EQ(RotuloExecucao(descricao, ','),
              "20-10-5-4 · momento 0,9 · aprendizado 0,1 · semente 7");
    // Without a seed its part vanishes from the label, and a continuation with no known starting
    // round is named without a count.
    descricao.Semente.reset();
    descricao.Continuacao = true;
    EXPECT_EQ(RotuloExecucao(descricao, '.'),
              "20-10-5-4 · momento 0.9 · aprendizado 0.1 · continuação");
    descricao.RodadaInicial = 2000;
    EXPECT_EQ(RotuloExecucao(descricao, ','),
              "20-10-5-4 · momento 0,9 · aprendizado 0,1 · continuação após 2000 rodadas");
    // One round takes the singular "rodada".
    descricao.RodadaInicial = 1;
    EXPECT_EQ(TextoContinuacao(descricao), "continuação após 1 rodada");
}

TEST(ResumoCurva, CorridaCurtaGuardaCadaRodadaExata) {
    ResumoCurva resumo(10);
    resumo.IniciaTreinamento(4);
    const double erros[] = {0.5, 0.25, 0.375, 0.125};
    // Rounds count from 1 and the array from 0, hence r - 1. Four rounds fit in ten columns, so
    // nothing may be merged.
    for (int32_t r = 1; r <= 4; ++r) resumo.TerminaRodada(Rodada(r, erros[r - 1]));
    const auto pontos = resumo.Pontos();
    ASSERT_EQ(pontos.size(), 4u);
    for (int32_t r = 1; r <= 4; ++r) {
        EXPECT_EQ(pontos[r - 1].Rodada, r);
        EXPECT_EQ(pontos[r - 1].Erro, erros[r - 1]);
    }
}

// A million rounds over 500 columns: at most 1000 points, which still hold the lowest and the
// highest error of every column, in round order.
TEST(ResumoCurva, UmMilhaoDeRodadasGuardaNoMaximoDoisPontosPorColuna) {
    // This makes 2000 rounds a column, of which only the lowest and the highest may stay: 2 x 500
    // = 1000 points.
    constexpr int32_t Rodadas = 1000000, Colunas = 500;
    ResumoCurva resumo(Colunas);
    resumo.IniciaTreinamento(Rodadas);
    // Starting at 1 and 0 is enough because each error lies between them: round 1 gives about
    // 0.999, and the first spike, at round 7919, about 0.612.
    double menor = 1, maior = 0;
    for (int32_t r = 1; r <= Rodadas; ++r) {
        // Falls slowly, with a spike every 7919 rounds.
        const double erro = 1.0 / (1 + r * 1e-3) + (r % 7919 == 0 ? 0.5 : 0);
        menor = std::min(menor, erro);
        maior = std::max(maior, erro);
        resumo.TerminaRodada(Rodada(r, erro));
    }
    // Bounds what is held in memory, not just the list handed out below.
    EXPECT_LE(resumo.NumPontosGuardados(), 2u * Colunas);
    const auto pontos = resumo.Pontos();
    EXPECT_GE(pontos.size(), static_cast<std::size_t>(Colunas));
    EXPECT_LE(pontos.size(), 2u * Colunas);
    double menorVisto = 1, maiorVisto = 0;
    for (std::size_t i = 0; i < pontos.size(); ++i) {
        if (i > 0) {
            // Strictly rising rounds also rule out a repeated point, as when one round is both the
            // lowest and the highest of its column.
            EXPECT_LT(pontos[i - 1].Rodada, pontos[i].Rodada) << i;
        }
        menorVisto = std::min(menorVisto, pontos[i].Erro);
        maiorVisto = std::max(maiorVisto, pontos[i].Erro);
    }
    EXPECT_EQ(menorVisto, menor);
    EXPECT_EQ(maiorVisto, maior);
    EXPECT_EQ(resumo.ObtemMenorErro(), menor);
    EXPECT_EQ(resumo.ObtemMaiorErro(), maior);
    // Each error here is above zero, so the lowest positive one is the lowest of all.
    EXPECT_EQ(resumo.ObtemMenorPositivo(), menor);
    EXPECT_EQ(pontos.front().Rodada, 1);
    EXPECT_EQ(pontos.back().Rodada, Rodadas);
}

// Runs made here differ only in momentum and continuation; the layers, the rate 0.1 and the seed 7
// stay fixed.
DescricaoExecucao Descricao(double momento, bool continuacao) {
    return {{20, 3, 4}, momento, 0.1, 7u, continuacao};
}

TEST(HistoricoCurvas, CadaCorridaNovaEntraPorUltimoELimpaEsqueceTodas) {
    HistoricoCurvas historico(50);
    const int64_t versao = historico.ObtemVersao();
    historico.PreparaExecucao(Descricao(0.9, false), 5);
    historico.IniciaTreinamento(2);
    historico.TerminaRodada(Rodada(1, 0.5));
    historico.PreparaExecucao(Descricao(0.5, false), 0);
    // Two rounds are announced but only one ends before the next run is prepared. The cut-short
    // run must stay in the history with its single value.
    historico.IniciaTreinamento(2);
    historico.TerminaRodada(Rodada(1, 0.25));
    historico.TerminaRodada(Rodada(2, 0.125));
    ASSERT_EQ(historico.ObtemExecucoes().size(), 2u);
    EXPECT_EQ(historico.ObtemExecucoes()[0]->Identidade.Descricao.Momento, 0.9);
    EXPECT_EQ(historico.ObtemExecucoes()[0]->TaxaErro, 5);
    EXPECT_EQ(historico.ObtemExecucoes()[0]->Curva.ObtemValores(), std::vector<double>{0.5});
    EXPECT_EQ(historico.ObtemExecucoes()[1]->Curva.ObtemValores(),
              (std::vector<double>{0.25, 0.125}));
    EXPECT_EQ(historico.ObtemVersao(), versao) << "a run added keeps the others' drawing";
    historico.Limpa();
    EXPECT_TRUE(historico.ObtemExecucoes().empty());
    EXPECT_FALSE(historico.PodeDesfazer());
    // Forgetting the runs must change the version, unlike adding one, because curves already drawn
    // are gone.
    EXPECT_NE(historico.ObtemVersao(), versao);
}

// A run stopped on request says so in its whole label, also after it was put aside and brought
// back.
TEST(HistoricoCurvas, InterrupcaoFicaNoRotulo) {
    HistoricoCurvas historico(50);
    DescricaoExecucao descricao = Descricao(0.9, true);
    descricao.RodadaInicial = 3;
    historico.PreparaExecucao(descricao, 0);
    historico.IniciaTreinamento(10);
    historico.TerminaRodada(Rodada(1, 0.25));
    ProgressoTreinamento parada = Rodada(2, 0.125);
    // The flag travels with the last finished round, so round 2 still counts in the curve and is
    // also the round named as the stop.
    parada.Interrompido = true;
    historico.TerminaRodada(parada);
    historico.Apaga();
    historico.DesfazApagar();
    const auto& execucoes = historico.ObtemExecucoes();
    ASSERT_EQ(execucoes.size(), 1u);
    // The stop is counted from this run's own start: 2, not 3 + 2 = 5, although the run continues
    // after round 3.
    EXPECT_EQ(execucoes[0]->Identidade.InterrompidaEm, 2);
    EXPECT_EQ(execucoes[0]->Identidade.Rodadas, 2);
    EXPECT_EQ(RotuloCompleto(execucoes[0]->Identidade, ','),
              "20-3-4 · momento 0,9 · aprendizado 0,1 · semente 7 · continuação após 3 rodadas · "
              "interrompida em 2");
}

// "Limpar" puts the runs aside: undone, they come back before the runs made since, and a second
// clearing or a new network forgets them for good.
TEST(HistoricoCurvas, ApagarPodeSerDesfeitoAteOutraLimpeza) {
    HistoricoCurvas historico(50);
    for (const double momento : {0.1, 0.2}) {
        historico.PreparaExecucao(Descricao(momento, false), 0);
        // Starting is enough to enter the history: these runs finish no round, yet the momentum
        // list below expects them.
        historico.IniciaTreinamento(1);
    }
    const int64_t versao = historico.ObtemVersao();
    historico.Apaga();
    EXPECT_TRUE(historico.ObtemExecucoes().empty());
    EXPECT_TRUE(historico.PodeDesfazer());
    EXPECT_NE(historico.ObtemVersao(), versao);
    // A run made between clearing and undoing must survive the undo and end up after the restored
    // ones.
    historico.PreparaExecucao(Descricao(0.3, false), 0);
    historico.IniciaTreinamento(1);
    const int64_t antes = historico.ObtemVersao();
    historico.DesfazApagar();
    EXPECT_NE(historico.ObtemVersao(), antes);
    EXPECT_FALSE(historico.PodeDesfazer());
    std::vector<double> momentos;
    for (const auto& execucao : historico.ObtemExecucoes())
        momentos.push_back(execucao->Identidade.Descricao.Momento);
    EXPECT_EQ(momentos, (std::vector<double>{0.1, 0.2, 0.3}));

    historico.Apaga();
    // The history is already empty here, and clearing it again still replaces what was put aside,
    // so the three runs cannot come back.
    historico.Apaga();
    EXPECT_FALSE(historico.PodeDesfazer()) << "the second clearing forgot the first one's runs";
    historico.PreparaExecucao(Descricao(0.4, false), 0);
    historico.IniciaTreinamento(1);
    historico.Apaga();
    historico.Limpa();
    EXPECT_FALSE(historico.PodeDesfazer());
    // With nothing put aside, undoing must leave the history empty.
    historico.DesfazApagar();
    EXPECT_TRUE(historico.ObtemExecucoes().empty());
}

// A zoomed view re-summarises the exact values of its rounds: every round when they fit the
// columns, at most two points a column when they do not, the extremes of the range kept.
TEST(ResumoCurva, FaixaAproximadaResumeOsValoresExatosDaFaixa) {
    // Index i holds round i + 1, so the spike at index 54321 belongs to round 54322.
    std::vector<double> valores(100000);
    for (std::size_t i = 0; i < valores.size(); ++i)
        valores[i] = 1.0 / static_cast<double>(i + 1) + (i == 54321 ? 2 : 0);
    const auto poucas = ResumoCurva::ResumeFaixa(valores, 1000, 1009, 512, false);
    ASSERT_EQ(poucas.size(), 10u);
    for (int32_t i = 0; i < 10; ++i) {
        EXPECT_EQ(poucas[static_cast<std::size_t>(i)].Rodada, 1000 + i);
        EXPECT_EQ(poucas[static_cast<std::size_t>(i)].Erro,
                  valores[static_cast<std::size_t>(999 + i)]);
    }
    for (const bool log : {false, true}) {
        // About 100 rounds share each of the 100 columns. The values fall, so the first round is
        // the highest of its column and the last round the lowest of its own, which keeps both
        // ends of the range.
        const auto pontos = ResumoCurva::ResumeFaixa(valores, 50000, 60000, 100, log);
        EXPECT_LE(pontos.size(), 200u);
        EXPECT_GE(pontos.size(), 100u);
        EXPECT_EQ(pontos.front().Rodada, 50000);
        EXPECT_EQ(pontos.back().Rodada, 60000);
        const auto pico = std::find_if(pontos.begin(), pontos.end(),
                                       [](const auto& p) { return p.Rodada == 54322; });
        EXPECT_NE(pico, pontos.end()) << "the spike of the range is kept";
    }
    // Logarithmic columns give the first rounds of a long run their own points.
    const auto log = ResumoCurva::ResumeFaixa(valores, 1, 100000, 100, true);
    // Five decades over 100 columns make 0.05 of a decade each; log10 of 2 is about 0.30, so round
    // 2 falls well past round 1's column. Even columns of 1000 rounds would merge the two.
    EXPECT_EQ(log[0].Rodada, 1);
    EXPECT_EQ(log[1].Rodada, 2);
    // A range wholly past the last round gives nothing, and one that starts inside is cut at the
    // end: 99999 to 300000 leaves rounds 99999 and 100000.
    EXPECT_TRUE(ResumoCurva::ResumeFaixa(valores, 200000, 300000, 100, false).empty());
    EXPECT_EQ(ResumoCurva::ResumeFaixa(valores, 99999, 300000, 100, false).size(), 2u);
}

}  // namespace
