// The two 4 x 5 cell grids and the pattern panel, where each digit's pattern is drawn and
// stored in the network's training set.

#include <QComboBox>
#include <QPushButton>
#include <algorithm>

#include "comandos/RegrasComandos.h"
#include "ui/CelulaGrade.h"
#include "ui/ConstrucaoJanela.h"
#include "ui/ContextosAjuda.h"
#include "ui/GradeCelulas.h"
#include "ui/JanelasAnalise.h"
#include "ui/UnitFormPrincipal.h"

// Draws patterns on grids of cells and moves them to and from the network: a click flips a cell,
// choosing a digit paints its stored pattern, and "Associar" reads the grid back and stores it.
// The grids share the array Celulas, and the index of a grid's first cell, 0 for the pattern
// panel, tells the helpers which one to use. A cell's colour is its value: CorPadrao reads as 1,
// another colour as -1. AvaliaTreinar then decides whether training may start and tells the
// analysis windows.
void TFormPrincipal::CriaPainelPadrao() {
    QWidget* area = centralWidget();
    CriaMoldura(area, "Bevel3", 200, 16, 177, 217, ContextoPadrao);
    CriaTitulo(area, "Label6", QStringLiteral("Padrão"), 272, 8, ContextoPadrao);
    CriaGrade(0, 224, ContextoPadrao);
    CBPadrao = Cria<QComboBox>(area, "CBPadrao", 208, 200, 97, 21, ContextoPadrao);
    CBPadrao->setEnabled(false);
    // activated: the user's choice only; clearing the selection after "Associar" runs nothing.
    Liga(CBPadrao, &QComboBox::activated, &TFormPrincipal::CBPadraoSelect);
    BtnAssociar = Cria<QPushButton>(area, "BtnAssociar", 320, 200, 49, 21, ContextoPadrao);
    BtnAssociar->setText(QStringLiteral("Associar"));
    BtnAssociar->setEnabled(false);
    Liga(BtnAssociar, &QPushButton::clicked, &TFormPrincipal::BtnAssociarClick);
}

// The index primeira picks cells, names and handlers alike, so primeira + 19 must stay below 40,
// the length of the handler table.
void TFormPrincipal::CriaGrade(int primeira, int esquerda, int contexto) {
    // The cells' click handlers, Panel1Click first.
    static constexpr void (TFormPrincipal::*CliquesCelulas[40])() = {
        &TFormPrincipal::Panel1Click,  &TFormPrincipal::Panel2Click,  &TFormPrincipal::Panel3Click,
        &TFormPrincipal::Panel4Click,  &TFormPrincipal::Panel5Click,  &TFormPrincipal::Panel6Click,
        &TFormPrincipal::Panel7Click,  &TFormPrincipal::Panel8Click,  &TFormPrincipal::Panel9Click,
        &TFormPrincipal::Panel10Click, &TFormPrincipal::Panel11Click, &TFormPrincipal::Panel12Click,
        &TFormPrincipal::Panel13Click, &TFormPrincipal::Panel14Click, &TFormPrincipal::Panel15Click,
        &TFormPrincipal::Panel16Click, &TFormPrincipal::Panel17Click, &TFormPrincipal::Panel18Click,
        &TFormPrincipal::Panel19Click, &TFormPrincipal::Panel20Click, &TFormPrincipal::Panel21Click,
        &TFormPrincipal::Panel22Click, &TFormPrincipal::Panel23Click, &TFormPrincipal::Panel24Click,
        &TFormPrincipal::Panel25Click, &TFormPrincipal::Panel26Click, &TFormPrincipal::Panel27Click,
        &TFormPrincipal::Panel28Click, &TFormPrincipal::Panel29Click, &TFormPrincipal::Panel30Click,
        &TFormPrincipal::Panel31Click, &TFormPrincipal::Panel32Click, &TFormPrincipal::Panel33Click,
        &TFormPrincipal::Panel34Click, &TFormPrincipal::Panel35Click, &TFormPrincipal::Panel36Click,
        &TFormPrincipal::Panel37Click, &TFormPrincipal::Panel38Click, &TFormPrincipal::Panel39Click,
        &TFormPrincipal::Panel40Click};
    for (int i = 0; i < 20; ++i) {
        const int celula = primeira + i;
        const QByteArray nome = "Panel" + QByteArray::number(celula + 1);
        // Cells are 33 pixels wide on a pitch of 32, so neighbours overlap by one pixel. In the
        // grid at left edge 224, i = 6 is column 2 of row 1: x = 224 + 64 = 288, y = 32 + 32 = 64,
        // and its name is Panel7.
        Celulas[celula] =
            Cria<CelulaGrade>(centralWidget(), nome.constData(), esquerda + 32 * (i % 4),
                              32 + 32 * (i / 4), 33, 33, contexto);
        Celulas[celula]->setEnabled(false);
        Liga(Celulas[celula], &CelulaGrade::Clicada, CliquesCelulas[celula]);
    }
    std::array<CelulaGrade*, NosEntrada> celulas{};
    std::copy_n(Celulas.begin() + primeira, NosEntrada, celulas.begin());
    // Unnamed: the window's named controls are those of its design; screen readers have its name.
    GradeCelulas* grade = new GradeCelulas(
        celulas,
        primeira == 0 ? QStringLiteral("Grade do padrão") : QStringLiteral("Grade da entrada"),
        centralWidget());
    DefineContexto(grade, contexto);
    // With 20 input nodes, primeira 0 fills slot 0 and primeira 20 fills slot 1.
    Grades[primeira / NosEntrada] = grade;
}

// Decides by the bevel, while LeGrade reads the colour; DefineAspecto gets both in one call, which
// keeps the two in step.
void TFormPrincipal::InverteBit(CelulaGrade* celula) {
    if (celula->ObtemBevel() == CelulaGrade::Bevel::Levantado)
        celula->DefineAspecto(CelulaGrade::Bevel::Rebaixado, CorPadrao);
    else
        celula->DefineAspecto(CelulaGrade::Bevel::Levantado, CorRealceBotao);
}

// Just the value 1 gives the sunken look; -1 and 0 are both drawn raised, so an all-zero TEntrada
// blanks the grid.
void TFormPrincipal::PintaBit(CelulaGrade* celula, int32_t valor) {
    if (valor == 1)
        celula->DefineAspecto(CelulaGrade::Bevel::Rebaixado, CorPadrao);
    else
        celula->DefineAspecto(CelulaGrade::Bevel::Levantado, CorRealceBotao);
}

// The result never holds a 0: a blank grid reads as -1 throughout, which differs from the zeros of
// a fresh TEntrada.
TEntrada TFormPrincipal::LeGrade(int primeira) const {
    TEntrada entrada{};
    for (int i = 0; i < NosEntrada; ++i)
        entrada[i] = Celulas[primeira + i]->ObtemCor() == CorPadrao ? 1 : -1;
    return entrada;
}

void TFormPrincipal::PintaGrade(int primeira, const TEntrada& entrada) {
    for (int i = 0; i < NosEntrada; ++i) PintaBit(Celulas[primeira + i], entrada[i]);
}

// One handler without arguments for each cell, numbered from 1 while Celulas counts from 0:
// Panel7Click flips Celulas[6].
void TFormPrincipal::Panel1Click() { InverteBit(Celulas[0]); }
void TFormPrincipal::Panel2Click() { InverteBit(Celulas[1]); }
void TFormPrincipal::Panel3Click() { InverteBit(Celulas[2]); }
void TFormPrincipal::Panel4Click() { InverteBit(Celulas[3]); }
void TFormPrincipal::Panel5Click() { InverteBit(Celulas[4]); }
void TFormPrincipal::Panel6Click() { InverteBit(Celulas[5]); }
void TFormPrincipal::Panel7Click() { InverteBit(Celulas[6]); }
void TFormPrincipal::Panel8Click() { InverteBit(Celulas[7]); }
void TFormPrincipal::Panel9Click() { InverteBit(Celulas[8]); }
void TFormPrincipal::Panel10Click() { InverteBit(Celulas[9]); }
void TFormPrincipal::Panel11Click() { InverteBit(Celulas[10]); }
void TFormPrincipal::Panel12Click() { InverteBit(Celulas[11]); }
void TFormPrincipal::Panel13Click() { InverteBit(Celulas[12]); }
void TFormPrincipal::Panel14Click() { InverteBit(Celulas[13]); }
void TFormPrincipal::Panel15Click() { InverteBit(Celulas[14]); }
void TFormPrincipal::Panel16Click() { InverteBit(Celulas[15]); }
void TFormPrincipal::Panel17Click() { InverteBit(Celulas[16]); }
void TFormPrincipal::Panel18Click() { InverteBit(Celulas[17]); }
void TFormPrincipal::Panel19Click() { InverteBit(Celulas[18]); }
void TFormPrincipal::Panel20Click() { InverteBit(Celulas[19]); }
void TFormPrincipal::Panel21Click() { InverteBit(Celulas[20]); }
void TFormPrincipal::Panel22Click() { InverteBit(Celulas[21]); }
void TFormPrincipal::Panel23Click() { InverteBit(Celulas[22]); }
void TFormPrincipal::Panel24Click() { InverteBit(Celulas[23]); }
void TFormPrincipal::Panel25Click() { InverteBit(Celulas[24]); }
void TFormPrincipal::Panel26Click() { InverteBit(Celulas[25]); }
void TFormPrincipal::Panel27Click() { InverteBit(Celulas[26]); }
void TFormPrincipal::Panel28Click() { InverteBit(Celulas[27]); }
void TFormPrincipal::Panel29Click() { InverteBit(Celulas[28]); }
void TFormPrincipal::Panel30Click() { InverteBit(Celulas[29]); }
void TFormPrincipal::Panel31Click() { InverteBit(Celulas[30]); }
void TFormPrincipal::Panel32Click() { InverteBit(Celulas[31]); }
void TFormPrincipal::Panel33Click() { InverteBit(Celulas[32]); }
void TFormPrincipal::Panel34Click() { InverteBit(Celulas[33]); }
void TFormPrincipal::Panel35Click() { InverteBit(Celulas[34]); }
void TFormPrincipal::Panel36Click() { InverteBit(Celulas[35]); }
void TFormPrincipal::Panel37Click() { InverteBit(Celulas[36]); }
void TFormPrincipal::Panel38Click() { InverteBit(Celulas[37]); }
void TFormPrincipal::Panel39Click() { InverteBit(Celulas[38]); }
void TFormPrincipal::Panel40Click() { InverteBit(Celulas[39]); }

void TFormPrincipal::CBPadraoSelect() {
    const int indice = CBPadrao->currentIndex();
    if (indice < 0) {
        BtnAssociar->setEnabled(false);
        return;
    }
    BtnAssociar->setEnabled(true);
    TEntrada entrada{};
    // MontaListaPadrao adds the digits in order from 0, so the list index is also the pattern's
    // index in the training set.
    RedeCorrente().ObtemPadrao(indice, entrada);
    PintaGrade(0, entrada);
}

void TFormPrincipal::BtnAssociarClick() {
    const TEntrada entrada = LeGrade(0);
    // The grid and the selection are both read before the lines below clear them. CBPadraoSelect
    // enables the button for a selected digit, which keeps the index from being -1 here.
    RedeCorrente().AssociaPadrao(CBPadrao->currentIndex(), entrada);
    CBPadrao->setCurrentIndex(-1);
    PintaGrade(0, TEntrada{});
    // Clearing the selection does not run CBPadraoSelect, so the button is disabled here by hand.
    BtnAssociar->setEnabled(false);
    AvaliaTreinar();
}

bool TFormPrincipal::ValidaListaPadrao() const {
    // The first item stands for one pattern, so index 2 means 3; no selection gives -1 + 1 = 0 and
    // is refused.
    const int32_t num = CBNum_Padrao->currentIndex() + 1;
    if (num == 0) return false;
    // A network whose training set does not match the list holds no complete set for it.
    const Rede* rede = SessaoAtual.ObtemRede();
    const Treinamento* treino = rede ? rede->ObtemTreinamento() : nullptr;
    // A smaller set would make the loop read past its end. A larger one passes, and just its first
    // num patterns are checked.
    if (!treino || treino->ObtemNumPadroes() < num) return false;
    for (int32_t i = 0; i < num; ++i) {
        TEntrada entrada{};
        rede->ObtemPadrao(i, entrada);
        if (!PadraoAssociado(entrada)) return false;
    }
    return true;
}

void TFormPrincipal::AvaliaTreinar() {
    const Rede* rede = SessaoAtual.ObtemRede();
    // The order matters: a null network stops the test before it is dereferenced, and the patterns
    // are scanned last, once the network is connected.
    BtnTreinar->setEnabled(rede && rede->EstaConectada() && ValidaListaPadrao());
    // Every change of the network or of its patterns ends here.
    Analises->RedeMudou();
}
