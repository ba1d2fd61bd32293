// The training-parameters panel: the values handed to the training set, the rounds box's
// filter, the pattern list and the opening of the pattern editor.

#include "tests/ui/JanelaTeste.h"

namespace {

// The tests act on the widgets of the panel and read the result back from the training set of the
// current network, so they cover the path from a key press or list choice to the stored number. A
// network has to be created first, since the training set is obtained from it. The parameterised
// fixtures repeat one test over filter inputs and over decimal separators, and the last tests look
// at what the values unlock: the pattern list, the cells and the save command.
class Parametros : public JanelaTeste {
  protected:
    void SetUp() override {
        JanelaTeste::SetUp();
        CriaRede("R1", {6});
    }
    // Asks the network again on each call, so values are read as they stand at that moment. It
    // throws when there is no training set because ASSERT macros cannot be used in a function that
    // returns a value.
    const Treinamento& Treino() const {
        const Treinamento* treino = RedeAtual().ObtemTreinamento();
        if (!treino) throw std::logic_error("a rede não tem treinamento");
        return *treino;
    }
};

// Texto is what the box must show after the filter has run on Entrada, and Rodadas the number that
// must reach the training set. Nome becomes part of the test's name, so it must be unique and hold
// only letters and digits.
struct Filtro {
    const char* Nome;
    const char* Entrada;
    bool Colado;
    const char* Texto;
    int32_t Rodadas;
};

// Without this, GoogleTest would print a failing parameter as raw bytes.
void PrintTo(const Filtro& filtro, std::ostream* saida) { *saida << filtro.Nome; }

// Parametros already brings in the GoogleTest base class, so only the parameter interface is
// added; TestWithParam would bring in a second one.
class FiltroRodadas : public Parametros, public ::testing::WithParamInterface<Filtro> {};

TEST_P(FiltroRodadas, DeixaSoAlgarismosEEntregaOValor) {
    const Filtro& caso = GetParam();
    if (caso.Colado)
        Cola("TxtNum_Rod", QString::fromUtf8(caso.Entrada));
    else
        Digita("TxtNum_Rod", QString::fromUtf8(caso.Entrada));
    EXPECT_EQ(Caixa("TxtNum_Rod")->text(), caso.Texto);
    EXPECT_EQ(Treino().ObtemNumRodadas(), caso.Rodadas);
    // Foreign characters are replaced silently, with no message to the user.
    EXPECT_TRUE(Dialogos.Chamadas.empty());
}

// A foreign character becomes a zero and is not removed, so the length stays: "1.5" gives "105",
// hence 105 rounds, and "-7" gives "07", hence 7. Typing filters after each key and pasting
// filters the whole text at once, and both must agree.
INSTANTIATE_TEST_SUITE_P(Janela, FiltroRodadas,
                         ::testing::Values(Filtro{"Digitado12a", "12a", false, "120", 120},
                                           Filtro{"Colado12a", "12a", true, "120", 120},
                                           Filtro{"ColadoUmPontoCinco", "1.5", true, "105", 105},
                                           Filtro{"ColadoMenosSete", "-7", true, "07", 7},
                                           Filtro{"ColadoAbc", "abc", true, "000", 0},
                                           Filtro{"DigitadoAcentos", "1ç2", false, "102", 102},
                                           Filtro{"ColadoZero", "0", true, "0", 0}),
                         [](const auto& info) { return std::string(info.param.Nome); });

TEST_F(Parametros, SomenteInteiroTrocaCadaCaractereForaDe1a9) {
    EXPECT_EQ(TFormPrincipal::SomenteInteiro("12a"), "120");
    EXPECT_EQ(TFormPrincipal::SomenteInteiro("0"), "0");
    EXPECT_EQ(TFormPrincipal::SomenteInteiro(""), "");
    // The emoji takes two UTF-16 units in a QString but must give a single zero, so the filter
    // cannot simply work unit by unit.
    EXPECT_EQ(TFormPrincipal::SomenteInteiro(QString::fromUtf8("9😀9")), "909");
}

// Typing x after the 1 makes "1x5" with the cursor at 2. Replacing the text of a line edit sends
// the cursor to its end, here 3, so the filter has to put it back.
TEST_F(Parametros, FiltroDeixaOCursorOndeEstava) {
    Digita("TxtNum_Rod", "15");
    Caixa("TxtNum_Rod")->setCursorPosition(1);
    QTest::keyClicks(Caixa("TxtNum_Rod"), "x");
    EXPECT_EQ(Caixa("TxtNum_Rod")->text(), "105");
    EXPECT_EQ(Caixa("TxtNum_Rod")->cursorPosition(), 2);
}

// The lists start at one pattern, so index 9 means 10. The error rate is set to 15 before
// "Desativado" so that the final 0 can only come from that choice.
TEST_F(Parametros, CadaEscolhaEntregaSeuValor) {
    Escolhe("CBNum_Padrao", 9);
    EXPECT_EQ(Treino().ObtemNumPadroes(), 10);
    EscolheTexto("CBMomento", "0,3");
    EXPECT_DOUBLE_EQ(Treino().ObtemMomento(), 0.3);
    EscolheTexto("CBAprendizado", "1");
    EXPECT_DOUBLE_EQ(Treino().ObtemAprendizado(), 1.0);
    EscolheTexto("CBTx_Erro", "0,1");
    EXPECT_DOUBLE_EQ(Treino().ObtemTaxaErro(), 0.1);
    EscolheTexto("CBTx_Erro", "15");
    EXPECT_DOUBLE_EQ(Treino().ObtemTaxaErro(), 15.0);
    EscolheTexto("CBTx_Erro", "Desativado");
    EXPECT_DOUBLE_EQ(Treino().ObtemTaxaErro(), 0.0);
    // Each choice changes its own value only.
    EXPECT_EQ(Treino().ObtemNumPadroes(), 10);
    EXPECT_DOUBLE_EQ(Treino().ObtemMomento(), 0.3);
    EXPECT_EQ(Treino().ObtemNumRodadas(), 0);
}

class Separadores : public JanelaTeste, public ::testing::WithParamInterface<char> {
  protected:
    // Replaces the base SetUp so that the window is created with the separator under test; the
    // network is then created in the test itself.
    void SetUp() override { CriaJanela(GetParam()); }
};

// The fixed items are written with a comma whatever the regional separator is.
TEST_P(Separadores, ItensComVirgulaConvertemComQualquerSeparador) {
    CriaRede("R", {2});
    EscolheTexto("CBMomento", "0,7");
    EscolheTexto("CBAprendizado", "0,6");
    const Treinamento* treino = RedeAtual().ObtemTreinamento();
    ASSERT_NE(treino, nullptr);
    EXPECT_DOUBLE_EQ(treino->ObtemMomento(), 0.7);
    EXPECT_DOUBLE_EQ(treino->ObtemAprendizado(), 0.6);
    EXPECT_TRUE(Dialogos.Chamadas.empty());
}

// The question mark stands for a separator that is neither comma nor point. The characters are
// mapped to words because test names cannot contain punctuation.
INSTANTIATE_TEST_SUITE_P(Janela, Separadores, ::testing::Values(',', '.', '?'),
                         [](const auto& info) {
                             return info.param == ','   ? "Virgula"
                                    : info.param == '.' ? "Ponto"
                                                        : "Interrogacao";
                         });

// Four of the five values are not enough; the rounds, given last, open the list, the cells and the
// save command together.
TEST_F(Parametros, EditorAbreComOsCincoValoresEmQualquerOrdem) {
    Escolhe("CBNum_Padrao", 2);
    EscolheTexto("CBMomento", "0,5");
    EscolheTexto("CBAprendizado", "0,5");
    EscolheTexto("CBTx_Erro", "5");
    EXPECT_FALSE(Lista("CBPadrao")->isEnabled());
    EXPECT_FALSE(Menu("MnuSalvarTrei")->isEnabled());
    Digita("TxtNum_Rod", "7");
    EXPECT_TRUE(Lista("CBPadrao")->isEnabled());
    EXPECT_TRUE(Celula(1)->isEnabled());
    EXPECT_TRUE(Celula(20)->isEnabled());
    EXPECT_TRUE(Menu("MnuSalvarTrei")->isEnabled());

    // Emptying the rounds box closes the editor again; the stored rounds stay.
    Escolhe("CBPadrao", 1);
    ASSERT_TRUE(Botao("BtnAssociar")->isEnabled());
    Digita("TxtNum_Rod", "");
    EXPECT_FALSE(Lista("CBPadrao")->isEnabled());
    EXPECT_FALSE(Celula(1)->isEnabled());
    EXPECT_FALSE(Menu("MnuSalvarTrei")->isEnabled());
    EXPECT_EQ(Treino().ObtemNumRodadas(), 7);
    EXPECT_TRUE(Botao("BtnAssociar")->isEnabled());

    // The order of the choices does not matter: the rounds first, the lists after.
    Digita("TxtNum_Rod", "9");
    EXPECT_TRUE(Lista("CBPadrao")->isEnabled());
}

// Each item shows the pattern's index in decimal, in four binary digits and in two hexadecimal
// ones: 10 is 1010 and 0A. Index 15 of the number list gives 16 patterns, the last being 15, the
// largest value four bits hold.
TEST_F(Parametros, ListaDePadroesComOsItensDoNumeroEscolhido) {
    Escolhe("CBNum_Padrao", 15);
    ASSERT_EQ(Lista("CBPadrao")->count(), 16);
    EXPECT_EQ(Lista("CBPadrao")->itemText(0), "0 - 0000 - 00");
    EXPECT_EQ(Lista("CBPadrao")->itemText(1), "1 - 0001 - 01");
    EXPECT_EQ(Lista("CBPadrao")->itemText(9), "9 - 1001 - 09");
    EXPECT_EQ(Lista("CBPadrao")->itemText(10), "10 - 1010 - 0A");
    EXPECT_EQ(Lista("CBPadrao")->itemText(15), "15 - 1111 - 0F");
    EXPECT_EQ(Lista("CBPadrao")->currentIndex(), -1);
    // Going down to one pattern shows that the list is rebuilt and not added to.
    Escolhe("CBNum_Padrao", 0);
    ASSERT_EQ(Lista("CBPadrao")->count(), 1);
    EXPECT_EQ(Lista("CBPadrao")->itemText(0), "0 - 0000 - 00");
}

}  // namespace
