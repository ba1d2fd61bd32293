// lumivarta-lote run as a user runs it: a script of steps in a temporary folder, its files and
// its JSON checked against the core driven directly and against numbers worked out by hand.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "apoio/Digitos.h"
#include "apoio/PastaTemporaria.h"
#include "apoio/RedeDeTeste.h"
#include "learning/UnitClasseClassificacao.h"
#include "model/UnitClasseRede.h"
#include "plataforma/TextoNumero.h"
#include "plataforma/Windows1252.h"
#include "tests/lote/ApoioLote.h"

namespace {

// The drawing in the command-line form, rows separated by "/".
std::string Argumento(const TEntrada& entrada) {
    std::string texto;
    for (int i = 0; i < NosEntrada; ++i) {
        // The separator goes before cells 4, 8, 12 and 16 and not before cell 0, so 20 cells give
        // five rows with four "/" between them.
        if (i > 0 && i % 4 == 0) texto += '/';
        texto += entrada[i] == 1 ? "+1" : "-1";
    }
    return texto;
}

// Observer that copies the progress of each finished round over the last one, so after Treina
// returns it holds the final round. That is what the treinar step reports and what the test
// compares with.
class UltimaRodada : public ObservadorTreinamento {
  public:
    void IniciaTreinamento(int32_t) override {}
    void TerminaRodada(const ProgressoTreinamento& progresso) override { Ultimo = progresso; }
    ProgressoTreinamento Ultimo;
};

// Step `i` of a run, which must be the step `nome` and must have run.
const ValorJson& Passo(const std::vector<ValorJson>& passos, std::size_t i,
                       const std::string& nome) {
    // An ASSERT cannot be used in a function that returns a value. This records the failure, and
    // at() then throws instead of reading past the end.
    EXPECT_LT(i, passos.size());
    const ValorJson& passo = passos.at(i);
    EXPECT_EQ(passo["passo"].Texto, nome);
    EXPECT_FALSE(passo["recusado"].Booleano) << nome;
    // The reference points into the caller's vector, so that vector must outlive it.
    return passo;
}

}  // namespace

// Runs a whole session through the program, repeats it on a Rede object in the test, and compares
// the reported numbers, the texts and the saved files. Both sides need the same seed, layers,
// parameters and patterns, because a difference in any of them changes the weights.
TEST(LoteSequencia, CriaCarregaTreinaClassificaTestaEGravaComoONucleo) {
    PastaTemporaria pasta;
    CopiaFixture(pasta.Caminho, "Curto.Treino");
    CopiaFixture(pasta.Caminho, "Digitos.Padrao");
    const TEntrada oito = DigitoQuadrado(8);
    const Execucao execucao = ExecutaLote(pasta.Caminho, {"--json",
                                                          "--separador",
                                                          ",",
                                                          "--semente",
                                                          "42",
                                                          "criar-rede",
                                                          "R1",
                                                          "8,5",
                                                          "carregar-treino",
                                                          "Curto.Treino",
                                                          "carregar-padroes",
                                                          "Digitos.Padrao",
                                                          "treinar",
                                                          "classificar",
                                                          Argumento(oito),
                                                          "testar",
                                                          "salvar-rede",
                                                          "R1",
                                                          "salvar-treino",
                                                          "R1.txt",
                                                          "salvar-padroes",
                                                          "R1"});
    ASSERT_EQ(execucao.Status, 0) << execucao.Erros;
    EXPECT_EQ(execucao.Erros, "");  // no progress bar: standard error is not a terminal
    const std::vector<ValorJson> passos = LeLinhasJson(execucao.Saida);
    // Options do not count as steps: five steps up to classificar, testar and the three saves give
    // 9, and the indexes below follow that order.
    ASSERT_EQ(passos.size(), 9u);

    // The same work driven through the core, as the topology panel and the loaders drive it.
    Rede rede = CriaRedeDeTeste({8, 5}, 42, "R1");
    // These values have to match the contents of Curto.Treino, which the program reads for itself.
    // Changing the fixture means changing this line.
    rede.DefineTreinamento(16, 40, 0.9, 0.3, 0);
    // Drawing i goes into slot i, the same order in which Digitos.Padrao has to list them.
    for (int i = 0; i < 16; ++i) rede.AssociaPadrao(i, DigitoQuadrado(i));
    UltimaRodada observador;
    rede.Treina(observador);
    // ObtemResultado reports the latest classification, so the drawing is classified first and the
    // results are copied out before testar is reproduced below with further readings.
    rede.Classifica(oito);
    std::string binario, hexa;
    int32_t decimal = 0;
    TArrayDouble saidas;
    rede.ObtemResultado(binario, hexa, decimal, saidas);

    // The two hidden layers given as "8,5" plus the input and output layers make 4.
    EXPECT_EQ(Passo(passos, 0, "criar-rede")["nos_por_camada"].Lista.size(), 4u);
    EXPECT_EQ(Passo(passos, 1, "carregar-treino")["num_rodadas"].Numero, 40);
    EXPECT_EQ(Passo(passos, 2, "carregar-padroes")["padroes_usados"].Numero, 16);

    const ValorJson& treinar = Passo(passos, 3, "treinar");
    // Formatted with a comma because the run was given --separador ","; the number itself is
    // compared separately below.
    EXPECT_EQ(treinar["erro_medio"].Texto, TextoErroMedio(observador.Ultimo, ','));
    // Position and maximum are both 40, so training ran through all its rounds.
    EXPECT_EQ(treinar["dica"].Texto, "40 de 40");
    EXPECT_EQ(treinar["posicao"].Numero, 40);
    EXPECT_EQ(treinar["maximo"].Numero, 40);
    EXPECT_EQ(treinar["rodadas"].Numero, 40);
    EXPECT_DOUBLE_EQ(treinar["erro_medio_valor"].Numero,
                     static_cast<double>(observador.Ultimo.ErroMedio));

    const ValorJson& classificar = Passo(passos, 4, "classificar");
    EXPECT_EQ(classificar["decimal"].Texto, FormataInteiro(decimal));
    EXPECT_EQ(classificar["binario"].Texto, binario);
    EXPECT_EQ(classificar["hexa"].Texto, hexa);
    // The three lists must have one entry per output node before the loop indexes them.
    ASSERT_EQ(classificar["saidas"].Lista.size(), 4u);
    ASSERT_EQ(classificar["legendas"].Lista.size(), 4u);
    ASSERT_EQ(classificar["dicas"].Lista.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        // The JSON number has been through text, so a difference of up to 1e-14 is accepted.
        EXPECT_NEAR(classificar["saidas"][i].Numero, static_cast<double>(saidas[i]), 1e-14);
        // Captions number the nodes from 1 while the lists start at 0: saidas[0] belongs to "Nó
        // 1".
        EXPECT_EQ(classificar["legendas"][i].Texto, LegendaSaida(i + 1, saidas[i], ','));
        EXPECT_EQ(classificar["dicas"][i].Texto, DicaSaida(saidas[i], ','));
    }

    // Every stored pattern and its 20 one-cell variants, read by the core one at a time.
    const ValorJson& testar = Passo(passos, 5, "testar");
    // Totals recounted here over all patterns, to be compared with the summary fields after the
    // loop.
    int certos = 0, variantesCertas = 0;
    ASSERT_EQ(testar["padroes"].Lista.size(), 16u);
    for (int p = 0; p < 16; ++p) {
        const int lido = LeDecimal(rede, DigitoQuadrado(p));
        // The comparison adds 1 when the pattern is read as its own number and 0 otherwise.
        certos += lido == p;
        int certasDoPadrao = 0;
        for (int i = 0; i < NosEntrada; ++i) {
            // A fresh copy for each cell, so every variant differs from the pattern in exactly one
            // place; negating turns +1 into -1 and back.
            TEntrada variante = DigitoQuadrado(p);
            variante[i] = -variante[i];
            certasDoPadrao += LeDecimal(rede, variante) == p;
        }
        variantesCertas += certasDoPadrao;
        const ValorJson& padrao = testar["padroes"][p];
        EXPECT_EQ(padrao["indice"].Numero, p);
        EXPECT_EQ(padrao["lido"].Numero, lido);
        EXPECT_EQ(padrao["certo"].Booleano, lido == p);
        EXPECT_EQ(padrao["variantes"].Numero, 20);
        EXPECT_EQ(padrao["variantes_certas"].Numero, certasDoPadrao) << "padrão " << p;
    }
    // testar was given no argument, so this also fixes the default of one flipped cell.
    EXPECT_EQ(testar["k"].Numero, 1);
    EXPECT_EQ(testar["padroes_certos"].Numero, certos);
    // 16 patterns with 20 single-cell variants each.
    EXPECT_EQ(testar["variantes"].Numero, 320);
    EXPECT_EQ(testar["variantes_certas"].Numero, variantesCertas);
    // The rate counts the variants and leaves out the unchanged patterns: 288 variants read right
    // would give 288 / 320 = 0.9.
    EXPECT_DOUBLE_EQ(testar["taxa_acerto"].Numero, variantesCertas / 320.0);

    // The files, under the names with the extension forced, byte for byte the core's.
    EXPECT_EQ(Passo(passos, 6, "salvar-rede")["arquivo"].Texto, "R1.Rede");
    // The step was given "R1.txt", so the extension typed by the user is replaced, not added to;
    // the other two saves were given none.
    EXPECT_EQ(Passo(passos, 7, "salvar-treino")["arquivo"].Texto, "R1.Treino");
    EXPECT_EQ(Passo(passos, 8, "salvar-padroes")["arquivo"].Texto, "R1.Padrao");
    // The core's files have the same names as the program's, so they need a folder of their own.
    PastaTemporaria referencia;
    rede.Grava(referencia / "R1.Rede", ',');
    rede.GravaTreinamento(referencia / "R1.Treino", ',');
    rede.GravaPadroes(referencia / "R1.Padrao");
    for (const char* nome : {"R1.Rede", "R1.Treino", "R1.Padrao"})
        EXPECT_EQ(LeBytes(pasta / nome), LeBytes(referencia / nome)) << nome;
}

// A hand-written network of 20-1-4 with every weight 0, trained for one round on one pattern.
// Before the round every net sum is 0, so every output is 0.5; pattern 0 asks for 0000, so its
// error is ½ · 4 · 0.5² = 0.5, and the mean error of the round is 0.5. Each output delta is
// 0.5 · 0.5 · (0 - 0.5) = -0.125 and the hidden delta is 0 (its weights to the outputs are still
// 0), so with learning rate 0.5 only the hidden node's weights change, each by
// 0.5 · -0.125 · 0.5 = -0.03125. A classification then gives each output 1 / (1 + e^0.03125)
// = 0.4921881357207956: bits 0000.
TEST(LoteSequencia, RedeDePesosZeroDaOsValoresCalculadosAMao) {
    PastaTemporaria pasta;
    std::string rede =
        "Identificação da Rede: Zero\r\nNúmero de Camadas Ocultas: 1\r\n"
        "Identificação da Camada: C_ENT\r\nNúmero de Nós: 20\r\n";
    // Each of the 20 input nodes has a single weight, to the only hidden node; the line of weights
    // ends in a space before the line break.
    for (int k = 1; k <= 20; ++k)
        rede += "Identificação do Nó: N" + FormataInteiro(k) +
                "\r\nNúmero de Nós da Próxima Camada: 1\r\n"
                "Pesos resultante da ligação com os Nós da Próxima Camada: \r\n0 \r\n";
    rede +=
        "Identificação da Camada: C1\r\nNúmero de Nós: 1\r\nIdentificação do Nó: N1\r\n"
        "Número de Nós da Próxima Camada: 4\r\n"
        "Pesos resultante da ligação com os Nós da Próxima Camada: \r\n0 0 0 0 \r\n"
        "Identificação da Camada: C_SAI\r\nNúmero de Nós: 4\r\n";
    // Output nodes have no next layer, so only their identification is written.
    for (int k = 1; k <= 4; ++k) rede += "Identificação do Nó: N" + FormataInteiro(k) + "\r\n";
    // The literals here are UTF-8, while the files are in Windows-1252, so the text is converted
    // before it is written.
    GravaBytes(pasta / "Zero.Rede", ConverteParaWindows1252(rede));
    // The decimal comma in "0,5" agrees with the --separador "," of the run. Zero momentum and a
    // single round keep the training within what can be worked out by hand.
    GravaBytes(
        pasta / "Um.Treino",
        ConverteParaWindows1252("Identificação do Treinamento: Um\r\nNúmero de Padrões: 1\r\n"
                                "Momento: 0\r\nTaxa de Aprendizado: 0,5\r\n"
                                "Taxa de Erro: 0\r\nNúmero de Rodadas: 1\r\n"));
    // "Saída: 00" is in hexadecimal and asks for the bits 0000, the target used in the calculation
    // above.
    GravaBytes(
        pasta / "Um.Padrao",
        ConverteParaWindows1252("Identificação do Treinamento: Um\r\nNúmero de padrões: 1\r\n"
                                "Identificação do Padrão: Um 0\r\nEntrada: \r\n"
                                "+1+1+1+1\r\n+1-1-1+1\r\n+1-1-1+1\r\n+1-1-1+1\r\n+1+1+1+1\r\n"
                                "Saída: 00\r\n"));
    // Any drawing would do: with every input weight at 0, the hidden node's sum is 0 whatever the
    // cells are.
    const std::string desenho = "-1-1-1-1/-1-1-1-1/-1-1-1-1/-1-1-1-1/-1-1-1-1";

    // No seed is needed, since the weights come from the file. The same drawing is classified
    // before and after training, so any change in the answer comes from the weights.
    const Execucao execucao = ExecutaLote(
        pasta.Caminho, {"--json", "--separador", ",", "carregar-rede", "Zero.Rede", "classificar",
                        desenho, "carregar-treino", "Um.Treino", "carregar-padroes", "Um.Padrao",
                        "treinar", "classificar", desenho, "salvar-rede", "Treinada"});

    ASSERT_EQ(execucao.Status, 0) << execucao.Erros << execucao.Saida;
    const std::vector<ValorJson> passos = LeLinhasJson(execucao.Saida);
    // Index 1 is the first classification, 4 the training and 5 the second classification.
    ASSERT_EQ(passos.size(), 7u);
    EXPECT_EQ(passos[0]["identificacao"].Texto, "Zero");
    const ValorJson& antes = passos[1];
    // An output of exactly 0.5 counts as a 1 bit, so four of them give 1111, which is 15 or 0F.
    // This pins down the edge of the rounding.
    EXPECT_EQ(antes["binario"].Texto, "1111");
    EXPECT_EQ(antes["decimal"].Texto, "15");
    EXPECT_EQ(antes["hexa"].Texto, "0F");
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(antes["legendas"][i].Texto, "Nó " + FormataInteiro(i + 1) + ": 0,500");
        EXPECT_EQ(antes["dicas"][i].Texto, "0,50000000000000");
        // Compared exactly, without a tolerance, because 1 / (1 + e^0) is 0.5 with no rounding
        // error.
        EXPECT_EQ(antes["saidas"][i].Numero, 0.5);
    }
    EXPECT_EQ(passos[4]["erro_medio"].Texto, "0,50000000000000");
    EXPECT_EQ(passos[4]["dica"].Texto, "1 de 1");
    const ValorJson& depois = passos[5];
    // 0.492 is just under 0.5, enough to turn all four bits to 0.
    EXPECT_EQ(depois["binario"].Texto, "0000");
    EXPECT_EQ(depois["decimal"].Texto, "0");
    EXPECT_EQ(depois["hexa"].Texto, "00");
    // The four outputs are equal, so the caption, the hint and the number are each checked on a
    // different node.
    EXPECT_EQ(depois["legendas"][0].Texto, "Nó 1: 0,492");
    // The hint has 14 decimals: 0.4921881357207956 rounds up to 0.49218813572080.
    EXPECT_EQ(depois["dicas"][3].Texto, "0,49218813572080");
    EXPECT_NEAR(depois["saidas"][2].Numero, 0.4921881357207956, 1e-15);

    // Converted back to UTF-8 before searching. The weights are expected with a decimal comma, the
    // separator chosen for the run.
    const std::string gravada = ConverteDeWindows1252(LeBytes(pasta / "Treinada.Rede"));
    EXPECT_NE(gravada.find("\r\n0 \r\n"), std::string::npos);  // input weights untouched
    // The hidden node's four weights on one line, each moved from 0 to -0.03125 as worked out
    // above.
    EXPECT_NE(gravada.find("\r\n-0,03125 -0,03125 -0,03125 -0,03125 \r\n"), std::string::npos)
        << gravada;
}

// No --separador is given, so the decimal separator has to come from the locale variables passed
// as the third argument.
TEST(LoteSequencia, TextoParaUmaPessoaUsaOSeparadorDoAmbiente) {
    PastaTemporaria pasta;
    CopiaFixture(pasta.Caminho, "Quatro.Treino");
    const std::vector<std::string> passos = {
        "--semente", "1", "criar-rede", "R", "3", "carregar-treino", "Quatro.Treino"};
    const Execucao brasil = ExecutaLote(pasta.Caminho, passos, {"LC_ALL=pt_BR.UTF-8"});
    const Execucao ingles = ExecutaLote(pasta.Caminho, passos, {"LANG=en_US.UTF-8"});
    ASSERT_EQ(brasil.Status, 0) << brasil.Erros;
    ASSERT_EQ(ingles.Status, 0) << ingles.Erros;
    // The whole text is compared here, so a change of wording in either step breaks this test; the
    // English run checks only the part that depends on the separator.
    EXPECT_EQ(brasil.Saida,
              "Rede \"R\" criada: 20-3-4, com pesos aleatórios.\n"
              "Treinamento carregado de Quatro.Treino: 4 padrões, momento 0,5, aprendizado 0,5, "
              "taxa de erro desativada, 25 rodadas.\n");
    EXPECT_NE(ingles.Saida.find("momento 0.5, aprendizado 0.5"), std::string::npos) << ingles.Saida;
}

TEST(LoteSequencia, MaisPadroesNoArquivoQueNoTreinamentoAvisaEUsaOsPrimeiros) {
    PastaTemporaria pasta;
    CopiaFixture(pasta.Caminho, "Quatro.Treino");
    CopiaFixture(pasta.Caminho, "Digitos.Padrao");
    const Execucao execucao =
        ExecutaLote(pasta.Caminho,
                    {"--json", "--semente", "3", "criar-rede", "R", "6", "carregar-treino",
                     "Quatro.Treino", "carregar-padroes", "Digitos.Padrao", "salvar-padroes", "R"});
    // The surplus patterns bring a warning, not a refusal, so the run still ends with status 0.
    ASSERT_EQ(execucao.Status, 0) << execucao.Erros;
    const std::vector<ValorJson> passos = LeLinhasJson(execucao.Saida);
    ASSERT_EQ(passos.size(), 4u);
    const ValorJson& carregar = passos[2];
    EXPECT_EQ(carregar["aviso"].Texto,
              "O Arquivo escolhido contêm 16 padrão(ões), devido a configuração do treinamento, "
              "só serão utilizados 4 padrão(ões) do arquivo.");
    EXPECT_EQ(carregar["padroes_no_arquivo"].Numero, 16);
    EXPECT_EQ(carregar["padroes_usados"].Numero, 4);
    // Being associated means that the 4 patterns the training asks for are filled; the 12 left in
    // the file do not matter.
    EXPECT_TRUE(carregar["todos_associados"].Booleano);
    // Header, then four blocks of eight lines.
    const std::string gravado = ConverteDeWindows1252(LeBytes(pasta / "R.Padrao"));
    // A block has its identification, "Entrada:", five rows and "Saída:", 8 lines in all, so with
    // the two header lines the file has 34.
    EXPECT_EQ(std::count(gravado.begin(), gravado.end(), '\n'), 2 + 4 * 8);
    EXPECT_NE(gravado.find("\r\nNúmero de padrões: 4\r\n"), std::string::npos);
}

// The same steps run twice, first on a terminal, where the progress bar has to appear, and then
// with captured output, where it must leave no trace.
TEST(LoteSequencia, TreinarMostraABarraDeProgressoSoNumTerminal) {
    PastaTemporaria pasta;
    CopiaFixture(pasta.Caminho, "Quatro.Treino");
    CopiaFixture(pasta.Caminho, "Digitos.Padrao");
    const std::vector<std::string> passos = {"--semente",
                                             "2",
                                             "--separador",
                                             ",",
                                             "criar-rede",
                                             "R",
                                             "4",
                                             "carregar-treino",
                                             "Quatro.Treino",
                                             "carregar-padroes",
                                             "Digitos.Padrao",
                                             "treinar"};
    const Execucao terminal = ExecutaLoteNoTerminal(pasta.Caminho, passos);
    ASSERT_EQ(terminal.Status, 0) << terminal.Saida;
    EXPECT_NE(terminal.Saida.find("treinar ["), std::string::npos) << terminal.Saida;
    // The bar's last mean error is the one the step reports, with the same separator.
    const std::string resumo = "25 de 25 rodadas, erro médio ";
    const size_t inicio = terminal.Saida.find(resumo);
    ASSERT_NE(inicio, std::string::npos) << terminal.Saida;
    // 16 characters hold "0," and 14 decimals, as in "0,50000000000000". The next check confirms
    // that the piece cut out starts the way this width assumes.
    const std::string erro = terminal.Saida.substr(inicio + resumo.size(), 16);
    EXPECT_EQ(erro.substr(0, 2), "0,") << terminal.Saida;
    // The closing state of the bar must show the same digits as the summary, not a rounded or
    // earlier value.
    EXPECT_NE(terminal.Saida.find("] 25 de 25  erro médio " + erro), std::string::npos)
        << terminal.Saida;

    const Execucao arquivo = ExecutaLote(pasta.Caminho, passos);
    ASSERT_EQ(arquivo.Status, 0) << arquivo.Erros;
    EXPECT_EQ(arquivo.Erros, "");
    EXPECT_EQ(arquivo.Saida.find("treinar ["), std::string::npos);
}

// Tests K at both ends of its range, 0 and 20, and at 2, all on the same trained network, so that
// results can be compared between the three steps.
TEST(LoteSequencia, TestarComKCelulasContaAsCombinacoes) {
    PastaTemporaria pasta;
    CopiaFixture(pasta.Caminho, "Quatro.Treino");
    CopiaFixture(pasta.Caminho, "Digitos.Padrao");
    const Execucao execucao = ExecutaLote(
        pasta.Caminho, {"--json", "--semente", "9", "criar-rede", "R", "5", "carregar-treino",
                        "Quatro.Treino", "carregar-padroes", "Digitos.Padrao", "treinar", "testar",
                        "0", "testar", "2", "testar", "20"});
    ASSERT_EQ(execucao.Status, 0) << execucao.Erros;
    const std::vector<ValorJson> passos = LeLinhasJson(execucao.Saida);
    // Four steps prepare the network, which puts testar 0, 2 and 20 at indexes 4, 5 and 6.
    ASSERT_EQ(passos.size(), 7u);
    const ValorJson& nenhuma = passos[4];
    EXPECT_EQ(nenhuma["variantes"].Numero, 0);
    // With no variants there is nothing to divide by, so the rate is taken over the stored
    // patterns: 3 of 4 right would give 0.75.
    EXPECT_DOUBLE_EQ(nenhuma["taxa_acerto"].Numero, nenhuma["padroes_certos"].Numero / 4);
    EXPECT_EQ(passos[5]["padroes"][0]["variantes"].Numero, 190);  // 20 choose 2
    // 190 combinations for each of the 4 patterns, 760 in all.
    EXPECT_EQ(passos[5]["variantes"].Numero, 4 * 190);
    // All 20 flipped is the inverse drawing, one variant per pattern.
    EXPECT_EQ(passos[6]["variantes"].Numero, 4);
    // The count for the unchanged patterns does not depend on K.
    EXPECT_EQ(nenhuma["padroes_certos"].Numero, passos[5]["padroes_certos"].Numero);

    // The confusion matrix: 16 rows of 16 counts; a stored pattern's row holds all its variants
    // (the pattern itself for K = 0), its diagonal those read right; the other rows are empty.
    for (std::size_t i = 4; i < 7; ++i) {
        const ValorJson& matriz = passos[i]["matriz"];
        ASSERT_EQ(matriz.Lista.size(), 16u);
        // What each stored pattern's row must add up to in the three steps, indexed by i - 4.
        const double variantes[] = {1, 190, 1};
        for (std::size_t d = 0; d < 16; ++d) {
            ASSERT_EQ(matriz[d].Lista.size(), 16u);
            double soma = 0;
            for (const ValorJson& contagem : matriz[d].Lista) soma += contagem.Numero;
            // Only digits 0 to 3 are stored, so rows 4 to 15 must add up to 0.
            EXPECT_EQ(soma, d < 4 ? variantes[i - 4] : 0) << "testar " << i << ", linha " << d;
            // Checked for K = 2 only. With K = 0 the row counts the pattern itself although it has
            // no variants, so the two numbers need not agree.
            if (d < 4 && i == 5) {
                EXPECT_EQ(matriz[d][d].Numero, passos[5]["padroes"][d]["variantes_certas"].Numero);
            }
        }
    }
    // There is no training here: whatever each inverse drawing is read as, it adds a single 1 to
    // its row, and the checks below need no more than that.
    const Execucao texto = ExecutaLote(
        pasta.Caminho, {"--semente", "9", "criar-rede", "R", "5", "carregar-treino",
                        "Quatro.Treino", "carregar-padroes", "Digitos.Padrao", "testar", "20"});
    ASSERT_EQ(texto.Status, 0) << texto.Erros;
    // Each pattern's one inverse drawing, read as something: a compact line per stored pattern.
    const std::string cabecalho =
        "Matriz de confusão (linha: desenhado, coluna: lido):\n        0    1    2    3    4    5"
        "    6    7    8    9    A    B    C    D    E    F\n   0 ";
    const std::size_t inicio = texto.Saida.find(cabecalho);
    ASSERT_NE(inicio, std::string::npos) << texto.Saida;
    // The header text ends with the five characters of row 0's label, so stepping back 5 makes the
    // piece start at the beginning of that row.
    const std::string linhas = texto.Saida.substr(inicio + cabecalho.size() - 5);
    // Four line breaks for four stored patterns: empty rows are left out and nothing is printed
    // after the matrix.
    EXPECT_EQ(std::count(linhas.begin(), linhas.end(), '\n'), 4) << linhas;
    EXPECT_EQ(std::count(linhas.begin(), linhas.end(), '1'), 4 + 1) << linhas;  // 4 ones, row 1
}

TEST(LoteSequencia, JsonEscapaNomesDeArquivoEOsTextosSaoUtf8) {
    PastaTemporaria pasta;
    // A quote, a backslash and a tab, which JSON has to escape, and the byte 0xFF, which never
    // occurs in UTF-8.
    const std::string nome = "a\"b\\c\td\xff";
    const Execucao execucao = ExecutaLote(pasta.Caminho, {"--json", "--semente", "1", "criar-rede",
                                                          "Ação", "2", "salvar-rede", nome});
    ASSERT_EQ(execucao.Status, 0) << execucao.Erros;
    const std::vector<ValorJson> passos = LeLinhasJson(execucao.Saida);
    ASSERT_EQ(passos.size(), 2u);
    // Text that is already valid UTF-8 must come through unchanged.
    EXPECT_EQ(passos[0]["identificacao"].Texto, "Ação");
    // The byte that is not UTF-8 comes out as U+FFFD; the file is written under its real name.
    EXPECT_EQ(passos[1]["arquivo"].Texto, "a\"b\\c\td\xEF\xBF\xBD.Rede");
    EXPECT_FALSE(LeBytes(pasta / (nome + ".Rede")).empty());
}

TEST(LoteSequencia, AjudaDescreveCadaPassoComUmExemplo) {
    PastaTemporaria pasta;
    const Execucao execucao = ExecutaLote(pasta.Caminho, {"--help"});
    ASSERT_EQ(execucao.Status, 0);
    // Steps and options share one list. Add a new one here so that its help entry is checked too.
    for (const char* passo : {"criar-rede", "carregar-rede", "carregar-treino", "carregar-padroes",
                              "treinar", "classificar", "testar", "salvar-rede", "salvar-treino",
                              "salvar-padroes", "--json", "--continuar", "--separador", "--semente",
                              "--camadas", "--treino", "--padroes", "--sementes", "--paralelo"}) {
        // The two spaces before the name match an indented entry, so a mention in a sentence after
        // a single space does not count.
        const std::size_t onde = execucao.Saida.find(std::string("  ") + passo);
        EXPECT_NE(onde, std::string::npos) << passo;
    }
    // A lower bound, so the help can grow without breaking the test.
    EXPECT_GE(std::count(execucao.Saida.begin(), execucao.Saida.end(), '\n'), 40);
    EXPECT_NE(execucao.Saida.find("ex.: classificar +1"), std::string::npos);
}
