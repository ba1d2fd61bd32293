// The topology panel: the network's identification, its hidden layers and their node counts.

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "comandos/RegrasComandos.h"
#include "plataforma/TextoNumero.h"
#include "ui/CaixaGrupo.h"
#include "ui/ConstrucaoJanela.h"
#include "ui/ContextosAjuda.h"
#include "ui/JanelasAnalise.h"
#include "ui/UnitFormPrincipal.h"

// Builds the panel where a network is named and shaped, and turns each choice made there into
// calls on the current network. Control runs in a fixed order: an accepted identification enables
// the layer group, a radio button creates that many hidden layers and opens as many lists, and
// each list sets the node count of one layer. Only when every open list has a choice do saving,
// training and classifying become available. Each earlier step undoes the later ones, so a new
// identification or layer count clears the lists and closes those commands again.
void TFormPrincipal::CriaPainelTopologia() {
    QWidget* area = centralWidget();
    CriaMoldura(area, "Bevel1", 16, 16, 177, 217, ContextoTopologia);
    CriaTitulo(area, "LblTopologia", QStringLiteral("Topologia"), 72, 8, ContextoTopologia);

    CriaRotulo(area, "LblId_Rede", QStringLiteral("Identificação da Rede"), 24, 24,
               ContextoTopologia);
    TxtId_Rede = Cria<QLineEdit>(area, "TxtId_Rede", 24, 40, 121, 21, ContextoTopologia);
    BtnId_Rede = Cria<QPushButton>(area, "BtnId_Rede", 152, 40, 33, 21, ContextoTopologia);
    BtnId_Rede->setText(QStringLiteral("Ok"));
    Liga(BtnId_Rede, &QPushButton::clicked, &TFormPrincipal::BtnId_RedeClick);

    CamadasNos = Cria<CaixaGrupo>(area, "CamadasNos", 40, 72, 121, 145, ContextoTopologia);
    CamadasNos->setTitle(QStringLiteral("Camadas/Neurônios"));
    CamadasNos->setToolTip(
        QStringLiteral("Camada de Entrada e Saída:20 e 4 neurônios respectivamente"));
    // The group stays closed until BtnId_RedeClick accepts an identification, because
    // CamadaRadioClick passes IdRede to the network.
    CamadasNos->setEnabled(false);
    CriaRotulo(CamadasNos, "LblEntrada", QStringLiteral("Entrada - 20 Nós"), 16, 16, 0, 88, 13,
               Qt::AlignHCenter | Qt::AlignTop);
    CriaRotulo(CamadasNos, "LblSaida", QStringLiteral("Saída - 4 Nós"), 16, 128, 0, 89, 13,
               Qt::AlignHCenter | Qt::AlignTop);

    // The handlers take no argument, so each button and list has its own small method that passes
    // its number, from 1, to the shared CamadaRadioClick or NosSelect. The entries must stay in
    // layer order, since k picks both the widget and its handler.
    static constexpr void (TFormPrincipal::*Cliques[4])() = {
        &TFormPrincipal::Camada1RadioClick, &TFormPrincipal::Camada2RadioClick,
        &TFormPrincipal::Camada3RadioClick, &TFormPrincipal::Camada4RadioClick};
    static constexpr void (TFormPrincipal::*Escolhas[4])() = {
        &TFormPrincipal::Nos1Select, &TFormPrincipal::Nos2Select, &TFormPrincipal::Nos3Select,
        &TFormPrincipal::Nos4Select};
    static const char* const NomesRadio[4] = {"Camada1Radio", "Camada2Radio", "Camada3Radio",
                                              "Camada4Radio"};
    static const char* const NomesNos[4] = {"Nos1", "Nos2", "Nos3", "Nos4"};
    QStringList itens;
    for (int n = 1; n <= 20; ++n) itens << QString::fromStdString(FormataInteiro(n));
    for (int k = 0; k < 4; ++k) {
        // The rows fall at 32, 56, 80 and 104, between the input label at 16 and the output label
        // at 128.
        const int topo = 32 + 24 * k;
        CamadaRadio[k] = Cria<QRadioButton>(CamadasNos, NomesRadio[k], 16, topo, 41, 17, 0);
        CamadaRadio[k]->setText(QString::fromStdString(FormataInteiro(k + 1)));
        // toggled runs also when the program selects the button, and not for a click on the
        // button already selected.
        const auto clique = Cliques[k];
        connect(CamadaRadio[k], &QRadioButton::toggled, this, [this, clique](bool marcado) {
            // Choosing another button emits toggled twice, once for the button released and once
            // for the one selected; only the latter may run the handler. The same test keeps
            // LimpaTopologia from running it when it unchecks the buttons.
            if (marcado) Executa(clique);
        });
        Nos[k] = Cria<QComboBox>(CamadasNos, NomesNos[k], 56, topo, 49, 21, 0);
        // The items are 1 to 20 in order, so an item's index is its node count less one; NosSelect
        // relies on this.
        Nos[k]->addItems(itens);
        // Filling an empty list makes Qt select its first item. Without this reset ValidaLigacao
        // would take the layer as already set to 1 node.
        Nos[k]->setCurrentIndex(-1);
        Nos[k]->setEnabled(false);
        // activated: the user's choice only, never a selection set by the program.
        Liga(Nos[k], &QComboBox::activated, Escolhas[k]);
    }
}

// Checks the text first and starts the network only when both checks pass. A refusal leaves
// SessaoAtual and IdRede untouched, and only colours the box and closes the layer group.
void TFormPrincipal::BtnId_RedeClick() {
    const QString texto = TxtId_Rede->text();
    if (texto.isEmpty()) {
        RecusaIdentificacao();  // silently: the red box says it
        return;
    }
    // The identification is written into every file of the network, one line in Windows-1252.
    if (const auto recusa = RecusaIdentificacaoRede(texto.toStdString())) {
        RecusaIdentificacao();
        MostraMensagem(*recusa);
        return;
    }
    PintaIdentificacao(false);
    SessaoAtual.ComecaRede(texto.toStdString(),
                           [this](const std::string& t) { MostraMensagem(t); });
    // Stored after ComecaRede returns, so an exception from it leaves the previous name in place.
    IdRede = texto;
    Analises->CurvasMudaram();  // a new network starts a new set of curves
    // Locked so that the text shown keeps matching IdRede, which later layer choices use.
    TxtId_Rede->setEnabled(false);
    CamadasNos->setEnabled(true);
    LimpaTopologia();
    AlinhaTreinamentoComPainel();
}

void TFormPrincipal::RecusaIdentificacao() {
    PintaIdentificacao(true);
    CamadasNos->setEnabled(false);
}

// Changes only the Base colour on a copy of the box's palette. The normal colour is taken from the
// form, since the box's own palette may still hold the red of an earlier refusal.
void TFormPrincipal::PintaIdentificacao(bool recusada) {
    QPalette paleta = TxtId_Rede->palette();
    paleta.setColor(QPalette::Base, recusada ? QColor(Qt::red) : palette().color(QPalette::Base));
    TxtId_Rede->setPalette(paleta);
}

// Returns the panel to the state before any layer count is chosen. Neither the buttons nor the
// lists start a handler here: an unchecked button is filtered out, and activated is not emitted
// for changes made by the program.
void TFormPrincipal::LimpaTopologia() {
    for (QRadioButton* radio : CamadaRadio) {
        // An exclusive button cannot be cleared while it is the group's selected one.
        radio->setAutoExclusive(false);
        radio->setChecked(false);
        radio->setAutoExclusive(true);
    }
    for (QComboBox* lista : Nos) {
        lista->setCurrentIndex(-1);
        lista->setEnabled(false);
    }
    MnuSalvar->setEnabled(false);
    HabilitaTreinamento(false);
    HabilitaClassificacao(false);
}

void TFormPrincipal::Camada1RadioClick() { CamadaRadioClick(1); }
void TFormPrincipal::Camada2RadioClick() { CamadaRadioClick(2); }
void TFormPrincipal::Camada3RadioClick() { CamadaRadioClick(3); }
void TFormPrincipal::Camada4RadioClick() { CamadaRadioClick(4); }

// Opens the first numCamadas lists and blanks all four, since earlier node counts do not carry
// over. With 2, lists 1 and 2 are enabled, and 3 and 4 are disabled.
void TFormPrincipal::CamadaRadioClick(int32_t numCamadas) {
    for (int32_t k = 1; k <= 4; ++k) {
        Nos[k - 1]->setEnabled(k <= numCamadas);
        Nos[k - 1]->setCurrentIndex(-1);
    }
    Rede& rede = RedeCorrente();
    if (!rede.DefineNumCamadasOcultas(IdRede.toStdString(), numCamadas)) return;
    // The names count from 1 and the positions from 0: for 2 layers, "C1" is created at 0 and "C2"
    // at 1.
    for (int32_t i = 0; i < numCamadas; ++i) rede.CriaCamadaOculta("C" + FormataInteiro(i + 1), i);
    // The new layers have no node count chosen yet, so these commands stay closed until NosSelect
    // finds every enabled list filled.
    MnuSalvar->setEnabled(false);
    HabilitaTreinamento(false);
    HabilitaClassificacao(false);
    AvaliaTreinar();
}

void TFormPrincipal::Nos1Select() { NosSelect(1); }
void TFormPrincipal::Nos2Select() { NosSelect(2); }
void TFormPrincipal::Nos3Select() { NosSelect(3); }
void TFormPrincipal::Nos4Select() { NosSelect(4); }

void TFormPrincipal::NosSelect(int32_t camada) {
    // Index 0 stands for 1 node and index 19 for 20. The method runs on the user's choice of an
    // item, so the index is not -1 here.
    const int32_t num = Nos[camada - 1]->currentIndex() + 1;
    Rede& rede = RedeCorrente();
    rede.DefineNosCamadaOculta(num, camada - 1);
    const bool ligada = ValidaLigacao();
    // Waits until every enabled list has a count. From then on each further choice runs it again,
    // even when the same item is picked, because activated is emitted for that too.
    if (ligada) SessaoAtual.SorteiaPesos();
    MnuSalvar->setEnabled(ligada);
    HabilitaTreinamento(ligada);
    HabilitaClassificacao(ligada);
    AvaliaTreinar();
}

// Disabled lists are skipped although they are blank. With 2 layers, choices of 5 and nothing give
// false, and 5 and 3 give true. With no layer count chosen every list is disabled and the answer
// is true, so it is meaningful only after CamadaRadioClick.
bool TFormPrincipal::ValidaLigacao() const {
    // A list's own enabled state counts, whatever the group box around it shows.
    for (const QComboBox* lista : Nos)
        if (lista->isEnabledTo(CamadasNos) && lista->currentIndex() < 0) return false;
    return true;
}
