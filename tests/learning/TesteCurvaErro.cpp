#include <gtest/gtest.h>

#include "apoio/Digitos.h"
#include "apoio/Observadores.h"
#include "apoio/RedeDeTeste.h"
#include "learning/HistoricoCurvas.h"
#include "plataforma/ArquivoTexto.h"

namespace {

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
    CurvaErro curva;
    for (int vez = 0; vez < 2; ++vez) {
        RegistroTreino registro;
        ListaObservadores observadores;
        observadores.Adiciona(registro);
        observadores.Adiciona(curva);
        rede.Treina(observadores);
        ASSERT_EQ(curva.ObtemValores().size(), registro.Rodadas.size());
        ASSERT_EQ(registro.Rodadas.size(), 60u);
        for (std::size_t r = 0; r < registro.Rodadas.size(); ++r)
            EXPECT_EQ(curva.ObtemValores()[r], static_cast<double>(registro.Rodadas[r].ErroMedio))
                << r;
    }
}

// Two runs of different lengths, the second's label holding the field separator.
std::string Csv(char separador) {
    HistoricoCurvas historico(100);
    historico.PreparaExecucao("20-3-4 · momento 0" + std::string(1, separador) + "9", 0);
    historico.IniciaTreinamento(3);
    historico.TerminaRodada(Rodada(1, 0.25));
    historico.TerminaRodada(Rodada(2, 0.125));
    historico.TerminaRodada(Rodada(3, 1.0 / 3));
    historico.PreparaExecucao("a;b,\"c\"", 10);
    historico.IniciaTreinamento(5);
    historico.TerminaRodada(Rodada(1, 1e-7));
    ArquivoSaida saida("curva.csv");
    historico.EscreveCsv(saida, separador);
    return saida.ObtemConteudo();
}

TEST(CurvaErro, CsvComPontoEVirgulaParaAVirgulaDecimalEVirgulaParaOPonto) {
    EXPECT_EQ(Csv(','),
              "Rodada;20-3-4 \xB7 momento 0,9;\"a;b,\"\"c\"\"\"\r\n"
              "1;0,25;1E-7\r\n"
              "2;0,125;\r\n"
              "3;0,333333333333333;\r\n");
    EXPECT_EQ(Csv('.'),
              "Rodada,20-3-4 \xB7 momento 0.9,\"a;b,\"\"c\"\"\"\r\n"
              "1,0.25,1E-7\r\n"
              "2,0.125,\r\n"
              "3,0.333333333333333,\r\n");
}

TEST(CurvaErro, RotuloDizOQueDistingueACorrida) {
    DescricaoExecucao descricao{{20, 10, 5, 4}, 0.9, 0.1, 7u, false};
    EXPECT_EQ(RotuloExecucao(descricao, ','),
              "20-10-5-4 · momento 0,9 · aprendizado 0,1 · semente 7");
    descricao.Semente.reset();
    descricao.Continuacao = true;
    EXPECT_EQ(RotuloExecucao(descricao, '.'),
              "20-10-5-4 · momento 0.9 · aprendizado 0.1 · continuação");
}

TEST(ResumoCurva, CorridaCurtaGuardaCadaRodadaExata) {
    ResumoCurva resumo(10);
    resumo.IniciaTreinamento(4);
    const double erros[] = {0.5, 0.25, 0.375, 0.125};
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
    constexpr int32_t Rodadas = 1000000, Colunas = 500;
    ResumoCurva resumo(Colunas);
    resumo.IniciaTreinamento(Rodadas);
    double menor = 1, maior = 0;
    for (int32_t r = 1; r <= Rodadas; ++r) {
        // Falls slowly, with a spike every 7919 rounds.
        const double erro = 1.0 / (1 + r * 1e-3) + (r % 7919 == 0 ? 0.5 : 0);
        menor = std::min(menor, erro);
        maior = std::max(maior, erro);
        resumo.TerminaRodada(Rodada(r, erro));
    }
    EXPECT_LE(resumo.NumPontosGuardados(), 2u * Colunas);
    const auto pontos = resumo.Pontos();
    EXPECT_GE(pontos.size(), static_cast<std::size_t>(Colunas));
    EXPECT_LE(pontos.size(), 2u * Colunas);
    double menorVisto = 1, maiorVisto = 0;
    for (std::size_t i = 0; i < pontos.size(); ++i) {
        if (i > 0) {
            EXPECT_LT(pontos[i - 1].Rodada, pontos[i].Rodada) << i;
        }
        menorVisto = std::min(menorVisto, pontos[i].Erro);
        maiorVisto = std::max(maiorVisto, pontos[i].Erro);
    }
    EXPECT_EQ(menorVisto, menor);
    EXPECT_EQ(maiorVisto, maior);
    EXPECT_EQ(resumo.ObtemMenorErro(), menor);
    EXPECT_EQ(resumo.ObtemMaiorErro(), maior);
    EXPECT_EQ(resumo.ObtemMenorPositivo(), menor);
    EXPECT_EQ(pontos.front().Rodada, 1);
    EXPECT_EQ(pontos.back().Rodada, Rodadas);
}

TEST(HistoricoCurvas, CadaCorridaNovaEntraPorUltimoELimpaEsqueceTodas) {
    HistoricoCurvas historico(50);
    const int64_t versao = historico.ObtemVersao();
    historico.PreparaExecucao("primeira", 5);
    historico.IniciaTreinamento(2);
    historico.TerminaRodada(Rodada(1, 0.5));
    historico.PreparaExecucao("segunda", 0);
    historico.IniciaTreinamento(2);
    historico.TerminaRodada(Rodada(1, 0.25));
    historico.TerminaRodada(Rodada(2, 0.125));
    ASSERT_EQ(historico.ObtemExecucoes().size(), 2u);
    EXPECT_EQ(historico.ObtemExecucoes()[0]->Rotulo, "primeira");
    EXPECT_EQ(historico.ObtemExecucoes()[0]->TaxaErro, 5);
    EXPECT_EQ(historico.ObtemExecucoes()[0]->Curva.ObtemValores(), std::vector<double>{0.5});
    EXPECT_EQ(historico.ObtemExecucoes()[1]->Curva.ObtemValores(),
              (std::vector<double>{0.25, 0.125}));
    EXPECT_EQ(historico.ObtemVersao(), versao) << "a run added keeps the others' drawing";
    historico.Limpa();
    EXPECT_TRUE(historico.ObtemExecucoes().empty());
    EXPECT_NE(historico.ObtemVersao(), versao);
}

}  // namespace
