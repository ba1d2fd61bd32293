// The training-parameter file commands of the menu: parameters saved and loaded through the
// dialogs, what the lists show for values they do not hold, and the bad parameter files.

#include <algorithm>

#include "apoio/Digitos.h"
#include "apoio/Linhas.h"
#include "arquivos/ArquivoTreino.h"
#include "plataforma/TextoNumero.h"
#include "tests/ui/ArquivosJanela.h"

namespace {

// A training-parameter file as a user might write it, Windows-1252 labels and all.
std::string TextoTreino(const std::string& num, const std::string& momento,
                        const std::string& aprendizado, const std::string& taxaErro,
                        const std::string& rodadas) {
    // The values go in as raw text, so a case can write numbers the lists do not hold. The literal
    // is split after \xf5 because the "e" that follows is a hexadecimal digit and would be taken
    // into the escape.
    return JuntaCrLf({"Identifica\xe7\xe3o do Treinamento: Outro_Treinamento",
                      "N\xfamero de Padr\xf5"
                      "es: " +
                          num,
                      "Momento: " + momento, "Taxa de Aprendizado: " + aprendizado,
                      "Taxa de Erro: " + taxaErro, "N\xfamero de Rodadas: " + rodadas});
}

// Saves one set of parameters, puts another in its place and loads the first back, then repeats
// this for the items of the momentum and learning-rate lists.
TEST_F(Arquivos, ParametrosSalvosECarregadosVoltamComoItensEValores) {
    CriaRede("R1", {4});
    DefineParametros(10, "0,3", "1", "Desativado", "500");
    Responde("R1");
    Aciona("MnuSalvarTrei");
    const DialogosRoteiro::Chamada salvar = Dialogos.Chamadas.back();
    EXPECT_EQ(salvar.Texto, "Arquivo de Treinamento (*.Treino)");
    EXPECT_EQ(salvar.Extensao, ".Treino");
    EXPECT_EQ(salvar.NomeProposto, "R1");

    // All five values differ from the saved ones, so the checks after the load can pass only on
    // what came from the file.
    DefineParametros(4, "0,8", "0,2", "5", "7");
    Responde("R1.Treino");
    Aciona("MnuCarregarTrei");
    ASSERT_TRUE(Dialogos.Textos(Tipo::Erro).empty());
    EXPECT_EQ(Dialogos.Chamadas.back().Texto, "Arquivo de Treinamento (*.Treino)");
    EXPECT_EQ(Lista("CBNum_Padrao")->currentText(), "10");
    EXPECT_EQ(Lista("CBMomento")->currentText(), "0,3");
    EXPECT_EQ(Lista("CBAprendizado")->currentText(), "1");
    EXPECT_EQ(Lista("CBTx_Erro")->currentText(), "Desativado");
    EXPECT_EQ(Caixa("TxtNum_Rod")->text(), "500");
    EXPECT_EQ(Treino().ObtemNumPadroes(), 10);
    EXPECT_EQ(Treino().ObtemNumRodadas(), 500);
    // Compared exactly: "0,3" read from the file must give the same double as the literal 0.3.
    EXPECT_EQ(Treino().ObtemMomento(), 0.3);
    EXPECT_EQ(Treino().ObtemAprendizado(), 1);
    EXPECT_EQ(Treino().ObtemTaxaErro(), 0);
    EXPECT_EQ(Lista("CBPadrao")->count(), 10);
    // The pattern list is filled for the loaded count, but no pattern is chosen in it.
    EXPECT_EQ(Lista("CBPadrao")->currentIndex(), -1);
    EXPECT_TRUE(Menu("MnuSalvarTrei")->isEnabled());
    EXPECT_TRUE(Lista("CBPadrao")->isEnabled());

    // Every momentum and learning-rate item comes back as itself, "0,3", "0,6", "0,7" too.
    for (int item = 0; item <= 10; ++item) {
        // The momentum list ends at item 9 and the learning-rate list at item 10, so the last
        // round repeats momentum item 9.
        const int momento = std::min(item, 9);
        Escolhe("CBMomento", momento);
        Escolhe("CBAprendizado", item);
        const double valorMomento = Treino().ObtemMomento();
        const double valorAprendizado = Treino().ObtemAprendizado();
        // A new name in each round keeps the save from meeting an existing file, which would bring
        // up the question about replacing it.
        const std::string nome = "itens" + FormataInteiro(item);
        Responde(nome);
        Aciona("MnuSalvarTrei");
        // Moves both lists off the saved items, wrapping at the end (momentum 9 to 0, learning
        // rate 10 to 0), so a load that changed nothing would fail.
        Escolhe("CBMomento", (momento + 1) % 10);
        Escolhe("CBAprendizado", (item + 1) % 11);
        Responde(nome + ".Treino");
        Aciona("MnuCarregarTrei");
        EXPECT_EQ(Lista("CBMomento")->currentIndex(), momento) << item;
        EXPECT_EQ(Lista("CBAprendizado")->currentIndex(), item) << item;
        EXPECT_EQ(Treino().ObtemMomento(), valorMomento) << item;
        EXPECT_EQ(Treino().ObtemAprendizado(), valorAprendizado) << item;
    }
    EXPECT_TRUE(Dialogos.Textos(Tipo::Erro).empty());
}

// Num, Momento and TaxaErro are the texts written to the file; the Item fields are the list
// indexes expected after loading, and the last three are the numbers the training set must hold.
// The two groups are apart because a value with no item of its own is still stored.
struct CasoTreino {
    const char* Nome;
    const char* Num;
    const char* Momento;
    const char* TaxaErro;
    int ItemNum;  // -1: no selection
    int ItemMomento;
    int ItemTaxaErro;
    int32_t NumGuardado;
    double MomentoGuardado;
    double TaxaGuardada;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CasoTreino; without it a failing case would be printed as raw bytes.
void PrintTo(const CasoTreino& caso, std::ostream* saida) { *saida << caso.Nome; }

// A fixture of its own, because GoogleTest does not let TEST_F and TEST_P share one suite name; it
// keeps the helpers of Arquivos and adds GetParam.
class CargaTreino : public Arquivos, public ::testing::WithParamInterface<CasoTreino> {};

// The lists show what the file says by the lists' rules; the training set takes it as read.
TEST_P(CargaTreino, ListasPelasRegrasEValoresComoLidos) {
    const CasoTreino& caso = GetParam();
    CriaRede("R1", {4});
    // The learning rate and the rounds are the same in every case, which is why the checks below
    // expect item 5, 0.5 and 30 as constants.
    GravaBytes(Pasta / "x.Treino", TextoTreino(caso.Num, caso.Momento, "0,5", caso.TaxaErro, "30"));
    Responde("x.Treino");
    Aciona("MnuCarregarTrei");
    ASSERT_TRUE(Dialogos.Textos(Tipo::Erro).empty())
        << Dialogos.Textos(Tipo::Erro)[0].toStdString();
    EXPECT_EQ(Lista("CBNum_Padrao")->currentIndex(), caso.ItemNum);
    EXPECT_EQ(Lista("CBMomento")->currentIndex(), caso.ItemMomento);
    EXPECT_EQ(Lista("CBAprendizado")->currentIndex(), 5);
    EXPECT_EQ(Lista("CBTx_Erro")->currentIndex(), caso.ItemTaxaErro);
    EXPECT_EQ(Caixa("TxtNum_Rod")->text(), "30");
    EXPECT_EQ(Treino().ObtemNumPadroes(), caso.NumGuardado);
    EXPECT_EQ(Treino().ObtemNumRodadas(), 30);
    EXPECT_EQ(Treino().ObtemMomento(), caso.MomentoGuardado);
    EXPECT_EQ(Treino().ObtemAprendizado(), 0.5);
    EXPECT_EQ(Treino().ObtemTaxaErro(), caso.TaxaGuardada);
    // The training set keeps its own name, not the file's.
    EXPECT_EQ(Treino().ObtemIdentificacao(), "R1_Treinamento");
    // The editor opens only when every list shows a value; the pattern list has items only
    // for a count the count list shows.
    const bool completo = caso.ItemNum >= 0 && caso.ItemMomento >= 0 && caso.ItemTaxaErro >= 0;
    // The learning rate is left out of the condition because its "0,5" has an item in every case.
    EXPECT_EQ(Menu("MnuSalvarTrei")->isEnabled(), completo);
    EXPECT_EQ(Lista("CBPadrao")->isEnabled(), completo);
    // Item 9 stands for 10 patterns; no selection, -1, gives an empty list.
    EXPECT_EQ(Lista("CBPadrao")->count(), caso.ItemNum + 1);
    // No pattern was associated, so training stays off even when every list shows a value.
    EXPECT_FALSE(Botao("BtnTreinar")->isEnabled());
}

// An error rate of 20 selects the same item 5 as 0 does, yet 20 is stored; 25 selects nothing and
// is stored too. Momentum is matched by value, not by text: "0,70" selects item 7 and "0.3" item
// 3, while "-0,3" and "1" have no item.
INSTANTIATE_TEST_SUITE_P(
    Janela, CargaTreino,
    ::testing::Values(
        CasoTreino{"TaxaZeroDesativado", "10", "0,3", "0", 9, 3, 5, 10, 0.3, 0},
        CasoTreino{"TaxaUmDecimo", "10", "0,6", "0,1", 9, 6, 0, 10, 0.6, 0.1},
        CasoTreino{"TaxaMeioPorcento", "16", "0,7", "0,5", 15, 7, 0, 16, 0.7, 0.5},
        CasoTreino{"TaxaUm", "1", "0", "1", 0, 0, 1, 1, 0, 1},
        CasoTreino{"TaxaQuinze", "3", "0,9", "15", 2, 9, 4, 3, 0.9, 15},
        CasoTreino{"TaxaVinteDesativadoGuardandoVinte", "3", "0,1", "20", 2, 1, 5, 3, 0.1, 20},
        CasoTreino{"TaxaVinteECincoSemEscolha", "3", "0,1", "25", 2, 1, -1, 3, 0.1, 25},
        CasoTreino{"MomentoComZeroAMais", "3", "0,70", "1", 2, 7, 1, 3, 0.7, 1},
        CasoTreino{"MomentoComPonto", "3", "0.3", "1", 2, 3, 1, 3, 0.3, 1},
        CasoTreino{"MomentoNegativoSemEscolha", "3", "-0,3", "1", 2, -1, 1, 3, -0.3, 1},
        CasoTreino{"MomentoUmSemEscolha", "3", "1", "1", 2, -1, 1, 3, 1, 1},
        CasoTreino{"QuarentaPadroesSemEscolhaNemLista", "40", "0,3", "1", -1, 3, 1, 40, 0.3, 1},
        CasoTreino{"ZeroPadroesSemEscolhaNemLista", "0", "0,3", "1", -1, 3, 1, 0, 0.3, 1}),
    [](const auto& info) { return std::string(info.param.Nome); });

// Loads a count of 5 and then one of 12 over ten associated digits, to show which slots survive a
// smaller count and that a larger one does not bring the others back.
TEST_F(Arquivos, ParametrosCarregadosGuardamOsPadroesAbaixoDaContagem) {
    CriaRede("R1", {4});
    DefineParametros(10, "0,5", "0,5", "1", "9");
    AssociaDigitos(10);
    ASSERT_TRUE(Botao("BtnTreinar")->isEnabled());

    GravaBytes(Pasta / "cinco.Treino", TextoTreino("5", "0,5", "0,5", "1", "9"));
    Responde("cinco.Treino");
    Aciona("MnuCarregarTrei");
    EXPECT_EQ(Lista("CBPadrao")->count(), 5);
    for (int32_t d = 0; d < 5; ++d) EXPECT_EQ(Guardado(d), Digito(d)) << d;
    // The five slots left are all filled, so training stays possible.
    EXPECT_TRUE(Botao("BtnTreinar")->isEnabled());

    GravaBytes(Pasta / "doze.Treino", TextoTreino("12", "0,5", "0,5", "1", "9"));
    Responde("doze.Treino");
    Aciona("MnuCarregarTrei");
    EXPECT_EQ(Lista("CBPadrao")->count(), 12);
    // Slots 5 to 11 are empty now, and one empty slot is enough to turn training off.
    EXPECT_FALSE(Botao("BtnTreinar")->isEnabled());
    EXPECT_EQ(Guardado(4), Digito(4));
    // Digit 5 was in this slot before the count fell to 5; raising the count gives an empty entry,
    // not the old drawing.
    EXPECT_EQ(Guardado(5), TEntrada{});
}

INSTANTIATE_TEST_SUITE_P(
    Janela, ArquivoMalFormado,
    ::testing::Values(
        CasoMalFormado{"TreinoComMomentoQueNaoENumero", "MnuCarregarTrei", "momento.Treino",
                       [](const std::string& bom) { return TrocaLinha(bom, 3, "Momento: abc"); },
                       [](const std::string& n) { LeTreino(ArquivoEntrada::Abre(n)); }},
        CasoMalFormado{"TreinoSemARodada", "MnuCarregarTrei", "curto.Treino",
                       [](const std::string& bom) { return bom.substr(0, bom.rfind("N\xfa")); },
                       [](const std::string& n) { LeTreino(ArquivoEntrada::Abre(n)); }}),
    [](const auto& info) { return std::string(info.param.Nome); });

}  // namespace
