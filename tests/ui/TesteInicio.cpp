// The window as it opens: controls, places, texts, states, menu and keyboard order.

#include <QFontInfo>
#include <QMenu>
#include <QMenuBar>

#include "tests/ui/JanelaTeste.h"

namespace {

// Checks the state of a freshly opened window: where its controls stand, what they say, which are
// usable, and in what order Tab visits them. Lugar rows drive two parameterized suites, one
// demanding exact rectangles and one giving labels some room in width, and each row becomes a test
// of its own. The remaining tests use the JanelaTeste fixture directly and look controls up by
// object name, so renaming a control breaks them even if the window looks the same. Apart from the
// tab order test, which first creates a network and associates patterns, they only read the window
// and never act on it.
struct Lugar {
    const char* Nome;
    // In pixels, relative to the parent widget. Largura is the exact width for the first table,
    // but only the least width for labels.
    int Esquerda, Topo, Largura, Altura;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter. Without it a
// failure would show the raw bytes of the struct, pointer included, instead of the control's name.
void PrintTo(const Lugar& lugar, std::ostream* saida) { *saida << lugar.Nome; }

// Positions in the window's client area, or in the group box for the controls inside it.
const Lugar Lugares[] = {
    {"TxtId_Rede", 24, 40, 121, 21},
    {"BtnId_Rede", 152, 40, 33, 21},
    {"CamadasNos", 40, 72, 121, 145},
    {"Camada1Radio", 16, 32, 41, 17},
    {"Camada4Radio", 16, 104, 41, 17},
    {"Nos1", 56, 32, 49, 21},
    {"Nos3", 56, 80, 49, 21},
    {"Nos4", 56, 104, 49, 21},
    {"CBNum_Padrao", 128, 256, 60, 21},
    {"CBMomento", 128, 288, 60, 21},
    {"CBAprendizado", 128, 320, 60, 21},
    {"CBTx_Erro", 128, 368, 60, 21},
    {"TxtNum_Rod", 128, 392, 60, 21},
    {"Panel1", 224, 32, 33, 33},
    {"Panel4", 320, 32, 33, 33},
    {"Panel6", 256, 64, 33, 33},
    {"Panel17", 224, 160, 33, 33},
    {"Panel20", 320, 160, 33, 33},
    {"CBPadrao", 208, 200, 97, 21},
    {"BtnAssociar", 320, 200, 49, 21},
    {"ProgressBar", 216, 288, 150, 17},
    {"TxtErroMed", 224, 320, 129, 21},
    {"BtnTreinar", 312, 392, 49, 21},
    {"Panel21", 408, 32, 33, 33},
    {"Panel27", 472, 64, 33, 33},
    {"Panel40", 504, 160, 33, 33},
    {"BtnClass", 448, 200, 57, 21},
    {"TxtDec", 400, 376, 41, 21},
    {"TxtBin", 456, 376, 41, 21},
    {"TxtHexa", 504, 376, 41, 21},
    {"Bevel1", 16, 16, 177, 217},
    {"Bevel2", 16, 248, 177, 176},
    {"Bevel3", 200, 16, 177, 217},
    {"Bevel4", 200, 248, 177, 177},
    {"Bevel5", 384, 16, 177, 217},
    {"Bevel6", 384, 248, 177, 177},
};

// Joins the window fixture to the table row, so each row is checked on the window its own test
// sets up.
class Disposicao : public JanelaTeste, public ::testing::WithParamInterface<Lugar> {};

TEST_P(Disposicao, ControleNoSeuLugar) {
    const Lugar& lugar = GetParam();
    QWidget* controle = Controle<QWidget>(lugar.Nome);
    ASSERT_NE(controle, nullptr);
    // One comparison covers position and size. The cells follow a step of 32 while being 33 wide,
    // so neighbours share a one-pixel edge: Panel27 is the seventh cell of its grid, row 1 and
    // column 2 from zero, hence 408 + 2 * 32 = 472 and 32 + 32 = 64.
    EXPECT_EQ(controle->geometry(), QRect(lugar.Esquerda, lugar.Topo, lugar.Largura, lugar.Altura));
}

// The generator puts the control's name in the test's name, as in
// Janela/Disposicao.ControleNoSeuLugar/BtnTreinar. GoogleTest requires these names to be unique
// and made of letters, digits or underscores, so a control may appear only once in the table.
INSTANTIATE_TEST_SUITE_P(Janela, Disposicao, ::testing::ValuesIn(Lugares),
                         [](const auto& info) { return std::string(info.param.Nome); });

// Labels sized to their text: at their place, at least as wide as the layout gives them.
const Lugar Rotulos[] = {
    {"Label8", 24, 260, 100, 13},  {"LbMomento", 24, 292, 101, 13}, {"Label2", 24, 324, 101, 13},
    {"Label3", 48, 352, 102, 13},  {"Label4", 24, 372, 101, 13},    {"Label5", 24, 396, 104, 13},
    {"LblNo1", 408, 280, 26, 13},  {"LblNo2", 408, 304, 26, 13},    {"LblNo3", 480, 280, 26, 13},
    {"LblNo4", 480, 304, 26, 13},  {"LblEntrada", 16, 16, 88, 13},  {"LblSaida", 16, 128, 89, 13},
    {"Label9", 216, 256, 153, 25}, {"Label10", 248, 304, 81, 17},   {"Label11", 216, 348, 145, 57},
};

// A separate fixture class, because a suite instantiated from both tables would apply the exact
// rectangle check to labels as well.
class DisposicaoRotulos : public JanelaTeste, public ::testing::WithParamInterface<Lugar> {};

// Position and height are exact; only the width may vary, since it depends on how the font
// measures the text.
TEST_P(DisposicaoRotulos, RotuloNoSeuLugarSemCortarOTexto) {
    const Lugar& lugar = GetParam();
    auto* rotulo = Controle<QLabel>(lugar.Nome);
    ASSERT_NE(rotulo, nullptr);
    EXPECT_EQ(rotulo->pos(), QPoint(lugar.Esquerda, lugar.Topo));
    EXPECT_EQ(rotulo->height(), lugar.Altura);
    EXPECT_GE(rotulo->width(), lugar.Largura);
    // At most a tenth wider than the layout, in integer division: a label of 26 may reach 28, one
    // of 101 may reach 111.
    EXPECT_LE(rotulo->width(), lugar.Largura + lugar.Largura / 10);
    // A wrapping label breaks its text over lines, so its size hint is no measure of a caption
    // being cut.
    if (!rotulo->wordWrap()) {
        EXPECT_GE(rotulo->width(), rotulo->sizeHint().width());
    }
}

INSTANTIATE_TEST_SUITE_P(Janela, DisposicaoRotulos, ::testing::ValuesIn(Rotulos),
                         [](const auto& info) { return std::string(info.param.Nome); });

using Inicio = JanelaTeste;

TEST_F(Inicio, JanelaDeTamanhoFixoSemMaximizarNaPosicaoDada) {
    EXPECT_EQ(Janela->windowTitle(), "Lumivarta");
    EXPECT_EQ(Janela->centralWidget()->size(), QSize(577, 434));
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    EXPECT_EQ(Janela->minimumSize(), Janela->maximumSize());
    EXPECT_FALSE(Janela->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(Janela->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_EQ(Janela->pos(), QPoint(221, 158));
    EXPECT_EQ(Janela->palette().color(QPalette::Window), QColor(191, 205, 219));
    // QFontInfo describes the font really matched, not the one requested, so a machine that
    // substitutes another family fails here. The label widths checked above rest on the same
    // metrics.
    const QFontInfo fonte(Caixa("TxtNum_Rod")->font());
    EXPECT_EQ(fonte.family(), "Liberation Sans");
    EXPECT_EQ(fonte.pixelSize(), 11);
}

TEST_F(Inicio, SoAIdentificacaoOkMenusEResultadosUsaveis) {
    EXPECT_TRUE(Caixa("TxtId_Rede")->isEnabled());
    EXPECT_TRUE(Caixa("TxtId_Rede")->text().isEmpty());
    EXPECT_TRUE(Botao("BtnId_Rede")->isEnabled());
    EXPECT_FALSE(Controle<QGroupBox>("CamadasNos")->isEnabled());
    for (const char* lista : {"Nos1", "Nos2", "Nos3", "Nos4", "CBNum_Padrao", "CBMomento",
                              "CBAprendizado", "CBTx_Erro", "CBPadrao"}) {
        EXPECT_FALSE(Lista(lista)->isEnabled()) << lista;
        // An index of -1 means nothing is selected, which is distinct from an empty list: most of
        // these already hold their items, as ListasComSeusItens shows.
        EXPECT_EQ(Lista(lista)->currentIndex(), -1) << lista;
    }
    for (int k = 1; k <= 4; ++k) EXPECT_FALSE(Radio(k)->isChecked());
    EXPECT_FALSE(Caixa("TxtNum_Rod")->isEnabled());
    for (const char* botao : {"BtnAssociar", "BtnTreinar", "BtnClass"})
        EXPECT_FALSE(Botao(botao)->isEnabled()) << botao;
    // Cells 1 to 20 form the pattern grid and 21 to 40 the input grid; both start disabled,
    // unmarked and raised.
    for (int celula = 1; celula <= 40; ++celula) {
        EXPECT_FALSE(Celula(celula)->isEnabled()) << celula;
        EXPECT_EQ(Celula(celula)->ObtemCor(), CorRealceBotao) << celula;
        EXPECT_EQ(Celula(celula)->ObtemBevel(), CelulaGrade::Bevel::Levantado) << celula;
    }
    for (const char* caixa : {"TxtErroMed", "TxtDec", "TxtBin", "TxtHexa"}) {
        EXPECT_TRUE(Caixa(caixa)->isEnabled()) << caixa;
        // Read-only rather than disabled: the results can still be focused, selected and copied,
        // but not typed over.
        EXPECT_TRUE(Caixa(caixa)->isReadOnly()) << caixa;
        EXPECT_TRUE(Caixa(caixa)->text().isEmpty()) << caixa;
    }
    EXPECT_TRUE(Controle<QProgressBar>("ProgressBar")->isEnabled());
    EXPECT_EQ(Controle<QProgressBar>("ProgressBar")->value(), 0);
    EXPECT_EQ(Lista("CBPadrao")->count(), 0);
    // There is no network object yet, so code that runs at opening must cope with a null pointer
    // here.
    EXPECT_EQ(Janela->ObtemRedeAtual(), nullptr);
}

TEST_F(Inicio, ListasComSeusItens) {
    // Written with a decimal comma, the separator of the fixture's default window; a window
    // created with another separator would not match these texts.
    const QStringList decimos = {"0",   "0,1", "0,2", "0,3", "0,4",
                                 "0,5", "0,6", "0,7", "0,8", "0,9"};
    // Collects the items in list order, so the comparisons below check order and count as well as
    // wording.
    const auto itens = [this](const char* nome) {
        QStringList textos;
        for (int i = 0; i < Lista(nome)->count(); ++i) textos << Lista(nome)->itemText(i);
        return textos;
    };
    EXPECT_EQ(itens("CBMomento"), decimos);
    // Learning goes up to 1, giving eleven items, while momentum stops at 0,9 with ten.
    EXPECT_EQ(itens("CBAprendizado"), decimos + QStringList{"1"});
    EXPECT_EQ(itens("CBTx_Erro"), QStringList({"0,1", "1", "5", "10", "15", "Desativado"}));
    EXPECT_EQ(itens("CBNum_Padrao").size(), 16);
    EXPECT_EQ(itens("CBNum_Padrao").front(), "1");
    EXPECT_EQ(itens("CBNum_Padrao").back(), "16");
    for (const char* nos : {"Nos1", "Nos4"}) {
        EXPECT_EQ(itens(nos).size(), 20);
        EXPECT_EQ(itens(nos).back(), "20");
    }
}

TEST_F(Inicio, TextosEDicas) {
    const auto texto = [this](const char* nome) { return Controle<QLabel>(nome)->text(); };
    EXPECT_EQ(texto("LbMomento"), "Momento................. :");
    EXPECT_EQ(texto("Label2"), "Aprendizado............ :");
    EXPECT_EQ(texto("Label8"), "Número de Padrões :");
    EXPECT_EQ(texto("Label1"), "Parâmetros para Treinamento");
    EXPECT_EQ(texto("Label6"), "Padrão");
    EXPECT_EQ(texto("LblNo3"), "Nó 3:");
    EXPECT_EQ(Controle<QGroupBox>("CamadasNos")->title(), "Camadas/Neurônios");
    EXPECT_EQ(Controle<QGroupBox>("CamadasNos")->toolTip(),
              "Camada de Entrada e Saída:20 e 4 neurônios respectivamente");
    EXPECT_TRUE(Controle<QLabel>("LbMomento")->toolTip().startsWith("Define a quantidade"));
    // The label and its list must carry the same hint, so a change to one text has to reach both.
    EXPECT_EQ(Controle<QLabel>("LbMomento")->toolTip(), Lista("CBMomento")->toolTip());
    EXPECT_TRUE(Controle<QLabel>("Label2")->toolTip().endsWith("será máximo."));
    EXPECT_EQ(Controle<QLabel>("Label2")->toolTip(), Lista("CBAprendizado")->toolTip());
    EXPECT_EQ(Botao("BtnClass")->text(), "Classificar");
    EXPECT_EQ(Controle<QLabel>("Label11")->palette().color(QPalette::WindowText),
              QColor(128, 0, 0));
    // Every panel has its caption, framed and on top of the frame's line.
    for (const char* titulo : {"LblTopologia", "Label1", "Label6", "Label7", "Label12", "Label13"})
        EXPECT_TRUE(Controle<QLabel>(titulo)->autoFillBackground()) << titulo;
}

TEST_F(Inicio, MenuComTeclasDeAcessoEAtalhos) {
    // Nome is the action's object name; Texto includes the ampersand that marks the access key; an
    // empty Atalho requires that the action have no shortcut.
    struct Item {
        const char* Nome;
        const char* Texto;
        QKeySequence Atalho;
        bool Habilitado;
    };
    const Item itens[] = {
        {"MnuSalvar", "&Salvar...", QKeySequence("Ctrl+S"), false},
        {"MnuCarregar", "&Carregar...", QKeySequence("Ctrl+C"), true},
        {"MnuSalvarTrei", "Salvar...", QKeySequence(), false},
        {"MnuCarregarTrei", "Carregar...", QKeySequence(), true},
        {"MnuSalvarPadrao", "Salvar...", QKeySequence(), true},
        {"MnuCarregarPadrao", "Carregar...", QKeySequence(), true},
        {"mnuSobre", "Sobr&e", QKeySequence("Ctrl+E"), true},
        {"MnuDocAjuda", "Manual da Ferramenta", QKeySequence(), true},
        {"MnuSair", "Sa&ir", QKeySequence("Ctrl+I"), true},
    };
    for (const Item& item : itens) {
        QAction* acao = Menu(item.Nome);
        // Stops the whole test at the first action not found, before the pointer is used.
        ASSERT_NE(acao, nullptr);
        EXPECT_EQ(acao->text(), QString::fromUtf8(item.Texto)) << item.Nome;
        EXPECT_EQ(acao->shortcut(), item.Atalho) << item.Nome;
        EXPECT_EQ(acao->isEnabled(), item.Habilitado) << item.Nome;
    }
    QStringList barra;
    // The actions come in the order shown on the bar, so moving a menu fails the comparison.
    for (QAction* acao : Janela->menuBar()->actions()) barra << acao->text();
    EXPECT_EQ(barra,
              QStringList({"&Rede", "&Treinamento", "&Padrão", "Sobr&e", "&Ajuda", "Sa&ir"}));
    // "Sobre" and "Sair" act straight from the bar.
    EXPECT_EQ(Menu("mnuSobre")->menu(), nullptr);
    EXPECT_EQ(Menu("MnuSair")->menu(), nullptr);
}

TEST_F(Inicio, OrdemDeTabulacaoSemCelulasNemBarra) {
    // Four layers and two associated patterns bring the controls into use. This has to come first
    // because the walk below skips disabled ones, which would then be absent from the list.
    CriaRede("R", {3, 3, 3, 3});
    DefineParametros(2, "0,5", "0,5", "1", "10");
    Escolhe("CBPadrao", 0);
    Clica("BtnAssociar");
    Escolhe("CBPadrao", 1);
    Clica("BtnAssociar");
    // Every focusable control is enabled now but the identification box, disabled by "Ok".
    const QStringList esperada = {"BtnId_Rede",   "Nos1",         "Nos2",          "Nos3",
                                  "Nos4",         "Camada1Radio", "Camada2Radio",  "Camada3Radio",
                                  "Camada4Radio", "CBMomento",    "CBAprendizado", "CBTx_Erro",
                                  "TxtNum_Rod",   "CBNum_Padrao", "CBPadrao",      "BtnTreinar",
                                  "TxtErroMed",   "BtnClass",     "TxtDec",        "TxtBin",
                                  "TxtHexa"};
    QStringList ordem;
    QWidget* controle = Botao("BtnId_Rede");
    // Records the current control and then advances, so the starting button is the first name and
    // the walk takes exactly as many names as are expected.
    for (int i = 0; i < esperada.size(); ++i) {
        ordem << controle->objectName();
        // The focus chain holds every widget of the window, labels and containers included, so the
        // loop passes over what Tab could not reach. Nameless widgets are passed over too, which
        // is why the two grids, reachable by Tab, are not in the list. The chain is circular, so
        // the search ends at the latest on coming back to a control that qualifies.
        do {
            controle = controle->nextInFocusChain();
        } while (!(controle->focusPolicy() & Qt::TabFocus) || !controle->isEnabled() ||
                 !controle->isVisible() || controle->objectName().isEmpty());
    }
    EXPECT_EQ(ordem, esperada);
    // The first and last cells stand for both grids: focus belongs to the grid as a whole, not to
    // its cells.
    EXPECT_EQ(Celula(1)->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(Celula(40)->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(Controle<QProgressBar>("ProgressBar")->focusPolicy(), Qt::NoFocus);
}

}  // namespace
