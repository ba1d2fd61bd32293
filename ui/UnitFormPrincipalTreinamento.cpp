// The training run and the two classification panels: the input grid, "Classificar" and the
// result.

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include "comandos/RegrasComandos.h"
#include "comandos/TreinoSessao.h"
#include "plataforma/TextoNumero.h"
#include "ui/ConstrucaoJanela.h"
#include "ui/ContextosAjuda.h"
#include "ui/JanelasAnalise.h"
#include "ui/ObservadorJanela.h"
#include "ui/UnitFormPrincipal.h"

namespace {
// Serves the three boxes of the classified output, which differ only in name, label and left edge
// (400, 456 and 504); both heights are fixed here so that they line up. The box is read-only
// because BtnClassClick fills it, and the caller keeps the returned pointer for that.
QLineEdit* CriaCaixaResultado(QWidget* pai, const char* nome, const char* nomeRotulo,
                              const QString& rotulo, int esquerda) {
    // An edit box with its label above it, three pixels apart.
    CriaRotulo(pai, nomeRotulo, rotulo, esquerda, 360, ContextoResultado);
    auto* caixa = Cria<QLineEdit>(pai, nome, esquerda, 376, 41, 21, ContextoResultado);
    caixa->setReadOnly(true);
    return caixa;
}
}  // namespace

void TFormPrincipal::CriaPainelTreinamento() {
    QWidget* area = centralWidget();
    const int c = ContextoTreinamento;
    CriaMoldura(area, "Bevel4", 200, 248, 177, 177, c);
    CriaTitulo(area, "Label7", QStringLiteral("Treinamento"), 256, 240, c);
    CriaRotulo(area, "Label9", QStringLiteral("Progresso em Relação ao Número de Rodadas"), 216,
               256, c, 153, 25, Qt::AlignHCenter | Qt::AlignTop, true);
    ProgressBar = Cria<QProgressBar>(area, "ProgressBar", 216, 288, 150, 17, c);
    ProgressBar->setTextVisible(false);
    // The bar counts from 0 to 100 whatever the number of rounds, so what is written to it has to
    // be scaled to that range.
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);
    CriaRotulo(area, "Label10", QStringLiteral("Erro Médio"), 248, 304, c, 81, 17, Qt::AlignCenter);
    TxtErroMed = Cria<QLineEdit>(area, "TxtErroMed", 224, 320, 129, 21, c);
    TxtErroMed->setReadOnly(true);
    CriaMoldura(area, "Bevel7", 208, 344, 161, 73, c);
    QLabel* nota = CriaRotulo(area, "Label11",
                              QStringLiteral("A partir do segundo treino de uma mesma rede, os "
                                             "pesos iniciais serão os obtidos no último "
                                             "treinamento."),
                              216, 348, c, 145, 57, Qt::AlignLeft | Qt::AlignTop, true);
    // A changed copy of the label's palette, so the brown stays on this note alone.
    QPalette marrom = nota->palette();
    marrom.setColor(QPalette::WindowText, QColor(128, 0, 0));
    nota->setPalette(marrom);
    BtnTreinar = Cria<QPushButton>(area, "BtnTreinar", 312, 392, 49, 21, c);
    BtnTreinar->setText(QStringLiteral("Treinar"));
    // There is no network to train when the window opens; the choices in the topology panel decide
    // when the button becomes available.
    BtnTreinar->setEnabled(false);
    Liga(BtnTreinar, &QPushButton::clicked, &TFormPrincipal::BtnTreinarClick);
}

void TFormPrincipal::CriaPainelEntrada() {
    QWidget* area = centralWidget();
    CriaMoldura(area, "Bevel5", 384, 16, 177, 217, ContextoEntrada);
    CriaTitulo(area, "Label12", QStringLiteral("Entrada à Classificar"), 424, 8, ContextoEntrada);
    // BtnClassClick reads the grid back with the same 20, so the two calls must change together.
    CriaGrade(20, 408, ContextoEntrada);
    BtnClass = Cria<QPushButton>(area, "BtnClass", 448, 200, 57, 21, ContextoEntrada);
    BtnClass->setText(QStringLiteral("Classificar"));
    BtnClass->setEnabled(false);
    Liga(BtnClass, &QPushButton::clicked, &TFormPrincipal::BtnClassClick);
}

void TFormPrincipal::CriaPainelResultado() {
    QWidget* area = centralWidget();
    const int c = ContextoResultado;
    CriaMoldura(area, "Bevel6", 384, 248, 177, 177, c);
    CriaTitulo(area, "Label13", QStringLiteral("Resultado da Classificação"), 408, 240, c);
    CriaMoldura(area, "Bevel8", 392, 264, 161, 65, c);
    CriaTitulo(area, "Label14", QStringLiteral("Valor Real de Saída"), 424, 256, c);
    static const char* const Nomes[4] = {"LblNo1", "LblNo2", "LblNo3", "LblNo4"};
    static const char* const Textos[4] = {"Nó 1:", "Nó 2:", "Nó 3:", "Nó 4:"};
    // Fills the captions by columns: k = 0 and 1 go to x 408 at y 280 and 304, then k = 2 and 3 to
    // x 480 at the same heights. The texts are only the initial ones, as BtnClassClick replaces
    // them with the output values.
    for (int k = 0; k < 4; ++k)
        LblNo[k] = CriaRotulo(area, Nomes[k], QString::fromUtf8(Textos[k]), k < 2 ? 408 : 480,
                              k % 2 == 0 ? 280 : 304, c, 26);
    CriaMoldura(area, "Bevel9", 392, 344, 161, 73, c);
    CriaTitulo(area, "Label15", QStringLiteral("Saída Classificada"), 432, 336, c);
    TxtDec = CriaCaixaResultado(area, "TxtDec", "Label16", QStringLiteral("Decimal"), 400);
    TxtBin = CriaCaixaResultado(area, "TxtBin", "Label17", QStringLiteral("Binário"), 456);
    TxtHexa = CriaCaixaResultado(area, "TxtHexa", "Label18", QStringLiteral("Hexa"), 504);
}

// Makes every check first, then prepares the curve, runs the training on a separate copy, and
// finally brings the result into the session and refreshes the views. The order matters: a refusal
// must come before the curve is prepared, and the views must be told only after the session has
// the new weights.
void TFormPrincipal::BtnTreinarClick() {
    ProgressBar->setValue(0);
    Rede& rede = RedeCorrente();
    // The returned weights are not used; the call is made for its refusal alone.
    rede.MontaPesos();  // refuses a network that is not connected
    rede.TreinamentoExistente();
    // The test set is checked only when stopping by it is switched on, that is, when the patience
    // is not zero. The message joins the reason to the way out, so the reason must not end in a
    // full stop.
    if (SessaoAtual.ObtemPaciencia())
        if (const auto recusa = RecusaPararPeloTeste(SessaoAtual.ObtemConjuntoTeste())) {
            MostraMensagem(*recusa + ", ou desligue a parada em \"Conjunto de Teste...\".");
            return;
        }
    // Held by reference in the observer and in its callback, so the curve must stay in place until
    // the run is over. Rounds and test errors thus reach the same curve.
    HistoricoCurvas& curvas = SessaoAtual.PreparaCurva();
    ObservadorJanela observador(
        TxtErroMed, ProgressBar, Separador, curvas,
        [&curvas](const PontoTeste& ponto) { curvas.AcrescentaTeste(ponto); });
    // The run works on its own copy of the weights, with the session's noise and test set, so
    // nothing the window reads meanwhile is being changed; the test errors come over with the
    // rounds.
    TreinoDaSessao treino(
        SessaoAtual, [&observador](const PontoTeste& ponto) { observador.AcrescentaTeste(ponto); });
    // The views that follow the run live are handed copies of its weights.
    ListaObservadores observadores;
    // The list is declared after this observer and therefore destroyed before it.
    observadores.Adiciona(observador);
    observadores.Adiciona(Analises->ObservadorDaExecucao());
    // The lambda captures locals of this method by reference, so the run must have ended when this
    // call returns. The request it receives is passed on to the run, which is how the training can
    // be interrupted.
    TreinaSemEntrada(
        [&](const PedidoInterrupcao& pedido) { treino.Executa(observadores, &pedido); },
        observador);
    // Must come before RedeMudou: until here the results are only in the run's own copy, and the
    // views would be refreshed with the old weights.
    treino.Conclui(SessaoAtual);
    // Empty when the observer received no progress; the bar then keeps the tooltip it had.
    if (const std::optional<ProgressoTreinamento> ultimo = observador.ObtemUltimo())
        ProgressBar->setToolTip(QString::fromStdString(treino.Dica(*ultimo)));
    // Only now, on this thread, do the weights change: the views follow them.
    Analises->RedeMudou();
}

// Passes the drawn grid through the current network and shows the answer in two forms: the
// classified output as decimal, binary and hexadecimal, and the real value of each output node.
// Nothing is written to the window until both network calls have returned, so an exception from
// either leaves the previous result on display.
void TFormPrincipal::BtnClassClick() {
    const TEntrada entrada = LeGrade(20);
    Rede& rede = RedeCorrente();
    rede.Classifica(entrada);
    std::string binario, hexa;
    int32_t decimal = 0;
    TArrayDouble saidas;
    // Reads the outcome of the Classifica call just above, so the two must stay in this order. All
    // four arguments are filled by the call.
    rede.ObtemResultado(binario, hexa, decimal, saidas);
    TxtDec->setText(QString::fromStdString(FormataInteiro(decimal)));
    TxtBin->setText(QString::fromStdString(binario));
    TxtHexa->setText(QString::fromStdString(hexa));
    // saidas is indexed from 0 while the caption numbers nodes from 1: k = 0 shows saidas[0] as
    // node 1. The array must hold at least four values.
    for (int k = 0; k < 4; ++k) {
        LblNo[k]->setText(QString::fromStdString(LegendaSaida(k + 1, saidas[k], Separador)));
        LblNo[k]->setToolTip(QString::fromStdString(DicaSaida(saidas[k], Separador)));
        LblNo[k]->resize(LblNo[k]->sizeHint().width(), 13);  // the caption grows with its text
    }
}
