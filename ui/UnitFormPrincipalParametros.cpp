// The training-parameters panel: number of patterns, momentum, learning rate, stop error rate
// and number of rounds, each handed to the network's training set as it is chosen.

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "comandos/RegrasComandos.h"
#include "plataforma/Erros.h"
#include "plataforma/TextoNumero.h"
#include "ui/Aparencia.h"
#include "ui/ConstrucaoJanela.h"
#include "ui/ContextosAjuda.h"
#include "ui/ListaEstreita.h"
#include "ui/UnitFormPrincipal.h"

namespace {

const QString DicaMomento = QStringLiteral(
    "Define a quantidade que será aproveitada do peso na época anterior. Caso assuma zero "
    "nehuma proporção do peso será considerada.");
const QString DicaAprendizado = QStringLiteral(
    "Define a proporção que será aproveitada do gradiente de atualização. Caso assuma 1(um) o "
    "impacto da atualização sobre o peso será máximo.");

// Position of "Desativado" in the stop-rate list.
constexpr int PosicaoDesativado = 5;

}  // namespace

void TFormPrincipal::CriaPainelParametros() {
    QWidget* area = centralWidget();
    CriaMoldura(area, "Bevel2", 16, 248, 177, 176, ContextoParametros);
    CriaTitulo(area, "Label1", QStringLiteral("Parâmetros para Treinamento"), 32, 240,
               ContextoParametros);

    const auto lista = [&](const char* nome, int topo, const QStringList& itens,
                           void (TFormPrincipal::*escolha)()) {
        auto* combo = Cria<QComboBox>(area, nome, 128, topo, 60, 21, ContextoParametros);
        combo->addItems(itens);
        combo->setCurrentIndex(-1);
        combo->setEnabled(false);
        // activated: the user's choice only, never a selection set by the program.
        Liga(combo, &QComboBox::activated, escolha);
        return combo;
    };
    // A row's label, in the narrower face: in the window's face its " :" would run under the
    // list that starts at 128.
    const auto rotulo = [&](const char* nome, const QString& texto, int topo, int largura) {
        QLabel* r = CriaRotulo(area, nome, texto, 24, topo, ContextoParametros, largura);
        r->setFont(FonteEstreita());
        r->resize(std::max(largura, r->sizeHint().width()), r->height());
        return r;
    };
    QStringList padroes;
    for (int n = 1; n <= MaximoPadroes; ++n) padroes << QString::fromStdString(FormataInteiro(n));
    const QStringList decimos = {"0",   "0,1", "0,2", "0,3", "0,4",
                                 "0,5", "0,6", "0,7", "0,8", "0,9"};

    rotulo("Label8", QStringLiteral("Número de Padrões :"), 260, 100);
    CBNum_Padrao = lista("CBNum_Padrao", 256, padroes, &TFormPrincipal::CBNum_PadraoSelect);

    QLabel* rotuloMomento =
        rotulo("LbMomento", QStringLiteral("Momento................. :"), 292, 101);
    rotuloMomento->setToolTip(DicaMomento);
    CBMomento = lista("CBMomento", 288, decimos, &TFormPrincipal::CBMomentoSelect);
    CBMomento->setToolTip(DicaMomento);

    QLabel* rotuloAprendizado =
        rotulo("Label2", QStringLiteral("Aprendizado............ :"), 324, 101);
    rotuloAprendizado->setToolTip(DicaAprendizado);
    CBAprendizado = lista("CBAprendizado", 320, decimos + QStringList{"1"},
                          &TFormPrincipal::CBAprendizadoSelect);
    CBAprendizado->setToolTip(DicaAprendizado);

    CriaRotulo(area, "Label3", QStringLiteral("Condições de Parada"), 48, 352, ContextoParametros,
               102);
    rotulo("Label4", QStringLiteral("Taxa de Erro (em %) :"), 372, 101);
    CBTx_Erro = lista("CBTx_Erro", 368, {"0,1", "1", "5", "10", "15", "Desativado"},
                      &TFormPrincipal::CBTx_ErroSelect);
    EstreitaLista(CBTx_Erro);  // "Desativado" is cut in 60 pixels of the window's face

    rotulo("Label5", QStringLiteral("Número de Rodadas :"), 396, 104);
    TxtNum_Rod = Cria<QLineEdit>(area, "TxtNum_Rod", 128, 392, 60, 21, ContextoParametros);
    TxtNum_Rod->setEnabled(false);
    // textChanged: also when the program writes the box, as the filter below does.
    Liga(TxtNum_Rod, &QLineEdit::textChanged, &TFormPrincipal::TxtNum_RodChange);
}

void TFormPrincipal::CBNum_PadraoSelect() {
    const int32_t num = LeInteiro(CBNum_Padrao->currentText().toStdString());
    RedeCorrente().DefineTreinamento(num, -1, -1, -1, -1);
    MontaListaPadrao(num);
    PassoHabilitacao();
    AvaliaTreinar();
}

void TFormPrincipal::CBMomentoSelect() {
    RedeCorrente().DefineTreinamento(-1, -1, MomentoMostrado(), -1, -1);
    PassoHabilitacao();
}

void TFormPrincipal::CBAprendizadoSelect() {
    RedeCorrente().DefineTreinamento(-1, -1, -1, AprendizadoMostrado(), -1);
    PassoHabilitacao();
}

void TFormPrincipal::CBTx_ErroSelect() {
    RedeCorrente().DefineTreinamento(-1, -1, -1, -1, TaxaErroMostrada());
    PassoHabilitacao();
}

void TFormPrincipal::TxtNum_RodChange() {
    const QString texto = TxtNum_Rod->text();
    if (texto.isEmpty()) {
        MnuSalvarTrei->setEnabled(false);
        HabilitaPadrao(false);
        return;
    }
    const QString filtrado = SomenteInteiro(texto);
    if (filtrado != texto) {
        // Writing the filtered text back runs this handler again, which hands it over.
        const int cursor = TxtNum_Rod->cursorPosition();
        TxtNum_Rod->setText(filtrado);
        TxtNum_Rod->setCursorPosition(cursor);
        return;
    }
    RedeCorrente().DefineTreinamento(-1, LeInteiro(texto.toStdString()), -1, -1, -1);
    PassoHabilitacao();
}

void TFormPrincipal::PassoHabilitacao() {
    if (!ValidaTreinamento()) return;
    MnuSalvarTrei->setEnabled(true);
    HabilitaPadrao(true);
}

bool TFormPrincipal::ValidaTreinamento() const {
    return CBNum_Padrao->currentIndex() >= 0 && CBMomento->currentIndex() >= 0 &&
           CBAprendizado->currentIndex() >= 0 && CBTx_Erro->currentIndex() >= 0 &&
           !TxtNum_Rod->text().isEmpty();
}

QString TFormPrincipal::SomenteInteiro(const QString& texto) {
    QString resultado;
    // Character by character, so a letter outside the basic plane also becomes one "0".
    for (char32_t c : texto.toUcs4())
        resultado += (c >= U'1' && c <= U'9') ? QChar(static_cast<char16_t>(c)) : QChar(u'0');
    return resultado;
}

void TFormPrincipal::MontaListaPadrao(int32_t num) {
    CBPadrao->clear();
    for (int32_t n = 0; n < num; ++n)
        CBPadrao->addItem(QString::fromStdString(
            FormataInteiro(n) + " - " + InteiroParaBinario(n, 3) + " - " + FormataHexa(n, 2)));
    CBPadrao->setCurrentIndex(-1);
    BtnAssociar->setEnabled(false);
}

// The fixed items are written with a comma; they are read accepting either separator, so they
// convert under any regional setting.
double TFormPrincipal::MomentoMostrado() const {
    return static_cast<double>(LeReal(CBMomento->currentText().toStdString()));
}

double TFormPrincipal::AprendizadoMostrado() const {
    return static_cast<double>(LeReal(CBAprendizado->currentText().toStdString()));
}

int32_t TFormPrincipal::RodadasMostradas() const {
    const QString texto = TxtNum_Rod->text();
    if (texto.isEmpty()) return -1;
    try {
        return LeInteiro(texto.toStdString());
    } catch (const ErroConversao&) {
        // Out of range: reported when it was written, and held by no training set.
        return -1;
    }
}

double TFormPrincipal::TaxaErroMostrada() const {
    const int posicao = CBTx_Erro->currentIndex();
    if (posicao == 0) return 0.1;
    if (posicao == PosicaoDesativado) return 0;  // the error-rate stop switched off
    return static_cast<double>(LeReal(CBTx_Erro->currentText().toStdString()));
}

void TFormPrincipal::AlinhaTreinamentoComPainel() {
    const bool algumValor = CBNum_Padrao->currentIndex() >= 0 || CBMomento->currentIndex() >= 0 ||
                            CBAprendizado->currentIndex() >= 0 || CBTx_Erro->currentIndex() >= 0 ||
                            !TxtNum_Rod->text().isEmpty();
    const int32_t num = CBNum_Padrao->currentIndex() + 1;
    if (algumValor) {
        RedeCorrente().DefineTreinamento(
            num > 0 ? num : -1, RodadasMostradas(),
            CBMomento->currentIndex() >= 0 ? MomentoMostrado() : -1,
            CBAprendizado->currentIndex() >= 0 ? AprendizadoMostrado() : -1,
            CBTx_Erro->currentIndex() >= 0 ? TaxaErroMostrada() : -1);
    }
    MontaListaPadrao(num);
    AvaliaTreinar();
}
