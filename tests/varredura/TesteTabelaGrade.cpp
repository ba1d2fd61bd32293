// The table of a grid counted from runs given by hand: medians, what a diverged run counts for,
// and a table that does not depend on the order the runs came in.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "plataforma/LeituraJson.h"
#include "varredura/Grade.h"
#include "varredura/TabelaGrade.h"

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

RegistroExecucao Execucao(int64_t posicao, double erro, int32_t rodadas, int64_t certas,
                          bool todosCertos = false, bool pelaTaxa = false) {
    RegistroExecucao registro;
    registro.Posicao = posicao;
    registro.Semente = static_cast<uint32_t>(posicao);
    registro.Divergiu = std::isnan(erro);
    registro.ErroMedio = erro;
    registro.Rodadas = rodadas;
    registro.TaxaAlcancada = pelaTaxa;
    registro.NumPadroes = 16;
    registro.PadroesCertos = todosCertos ? 16 : 15;
    registro.Variantes = 320;
    registro.VariantesCertas = certas;
    return registro;
}

// Two settings of five seeds each: positions 0 to 4 belong to setting 1, 5 to 9 to setting 2. The
// tests give TabelaGrade the same 2 and 5.
Grade DuasConfiguracoes() {
    Grade grade;
    grade.Configuracoes = {{{6}, 0.9, 0.3, 0, 40}, {{8}, 0.5, 0.3, 0, 40}};
    grade.NumSementes = 5;
    grade.Impressao = "0123456789ABCDEF";
    return grade;
}

}  // namespace

TEST(TabelaGrade, DivergidasContamAParteEAsMedianasNaoDependemDaOrdem) {
    // Setting 1: three runs and two that diverged (one of them claiming every pattern right,
    // as a network of NaN outputs reading 0 would for one pattern). Setting 2: an even count.
    const std::vector<RegistroExecucao> execucoes = {Execucao(0, 0.3, 40, 100, false, false),
                                                     Execucao(1, NaN, 40, 320, true),
                                                     Execucao(2, 0.1, 10, 300, true, true),
                                                     Execucao(3, 0.2, 30, 200, true, true),
                                                     Execucao(4, NaN, 40, 20),
                                                     Execucao(5, 0.4, 40, 160),
                                                     Execucao(6, 0.1, 20, 320, true, true)};
    const Grade grade = DuasConfiguracoes();

    TabelaGrade emOrdem(2, 5), ao_contrario(2, 5);
    for (const RegistroExecucao& execucao : execucoes) emOrdem.Acrescenta(execucao);
    for (auto e = execucoes.rbegin(); e != execucoes.rend(); ++e) ao_contrario.Acrescenta(*e);
    const RodapeTabela rodape;
    // The whole text is compared, so a median or a tie settled by order of arrival would show
    // here.
    EXPECT_EQ(emOrdem.Texto(grade, rodape, ','), ao_contrario.Texto(grade, rodape, ','));

    const std::vector<ObjetoJson> objetos = emOrdem.Json(grade, rodape);
    ASSERT_EQ(objetos.size(), 3u);
    const ValorJson primeira = LeJson(objetos[0].Escreve());
    EXPECT_EQ(primeira["execucoes"].Numero, 5);
    EXPECT_EQ(primeira["divergiram"].Numero, 2);
    // Run 1 claims every pattern right but diverged, so only runs 2 and 3 count.
    EXPECT_EQ(primeira["todos_certos"].Numero, 2);
    EXPECT_EQ(primeira["pela_taxa"].Numero, 2);
    // The median of 0.1, 0.2 and 0.3: diverged runs are left out, since ranking them last would
    // give 0.3. The run was built from the double 0.2, which differs from 0.2L, so equality needs
    // the JSON text to carry the short decimal.
    EXPECT_EQ(primeira["mediana_erro_medio"].Numero, 0.2L);
    // 10, 30 and 40 give 30; counting the two diverged runs, at 40 rounds each, would give 40.
    EXPECT_EQ(primeira["mediana_rodadas"].Numero, 30);
    EXPECT_EQ(primeira["mediana_taxa_acerto"].Numero, 200.0L / 320);
    const ValorJson segunda = LeJson(objetos[1].Escreve());
    EXPECT_EQ(segunda["execucoes"].Numero, 2);
    EXPECT_EQ(segunda["divergiram"].Numero, 0);
    // An even count takes the mean of the middle two: (0.1 + 0.4) / 2 = 0.25, then (20 + 40) / 2 =
    // 30 rounds and (0.5 + 1) / 2 = 0.75.
    EXPECT_EQ(segunda["mediana_erro_medio"].Numero, 0.25L);
    EXPECT_EQ(segunda["mediana_rodadas"].Numero, 30);
    EXPECT_EQ(segunda["mediana_taxa_acerto"].Numero, 0.75L);
    const ValorJson resumo = LeJson(objetos[2].Escreve());
    EXPECT_EQ(resumo["execucoes"].Numero, 7);
    // Setting 1 wins on error, 0.2 against 0.25, but loses on hit rate, 200/320 = 0.625 against
    // 0.75.
    EXPECT_EQ(resumo["melhor_erro_medio"].Numero, 1);
    EXPECT_EQ(resumo["melhor_taxa_acerto"].Numero, 2);
    EXPECT_EQ(resumo["melhor_todos_certos"].Numero, 2);  // 1 of 2 beats 2 of 5
    EXPECT_EQ(resumo["melhor_divergiram"].Numero, 2);

    const std::string texto = emOrdem.Texto(grade, rodape, ',');
    EXPECT_NE(texto.find("  menor erro médio: nº 1 (20-6-4, momento 0,9), 0,20000000000000\n"),
              std::string::npos)
        << texto;
    // Both medians are 30 rounds: the lower number is named and the other counted as tied.
    EXPECT_NE(texto.find("  menos rodadas: nº 1 (20-6-4, momento 0,9), 30, empatada com mais 1\n"),
              std::string::npos)
        << texto;
}

TEST(TabelaGrade, ConfiguracaoSemExecucoesNaoTemMedianasNemConcorre) {
    const Grade grade = DuasConfiguracoes();
    TabelaGrade tabela(2, 5);
    // 7 / 5 = 1 counting from 0, so this run falls in setting 2 and setting 1 stays empty.
    tabela.Acrescenta(Execucao(7, 0.5, 40, 10));
    RodapeTabela rodape;
    rodape.NaoRodaram = 9;
    rodape.Interrompido = true;
    const std::string texto = tabela.Texto(grade, rodape, '.');
    EXPECT_NE(texto.find(" 1   20-6-4      0.9          0          0 de 0        -          0  "
                         "               -                     -           0\n"),
              std::string::npos)
        << texto;
    // Setting 1 has no divergence either, but out of no runs, so it neither wins nor counts as
    // tied.
    EXPECT_NE(texto.find("  menos divergências: nº 2 (20-8-4, momento 0.5), 0 de 1\n"),
              std::string::npos)
        << texto;
    EXPECT_NE(texto.find("Execuções: 1\nNão rodaram: 9 (interrompido)\n"), std::string::npos)
        << texto;
}
