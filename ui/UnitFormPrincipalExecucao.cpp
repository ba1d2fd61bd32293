// The training run's own commands: the seed of new weights ("Semente dos Pesos..."), stopping a
// run ("Interromper Treinamento", Esc), with the window's input discarded while it goes on, and
// training with noise ("Ruído no Treinamento...").

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScopeGuard>

#include "ui/DialogoSemente.h"
#include "ui/Dialogos.h"
#include "ui/JanelasAnalise.h"
#include "ui/ObservadorJanela.h"
#include "ui/TreinoEmSegundoPlano.h"
#include "ui/UnitFormPrincipal.h"

// Adds the seed, stop and noise items to the menus and runs a training with the window's input
// filtered. A stop from the menu item, the filter or the runner ends in Pedido, which
// TreinaSemEntrada clears at the start and hands to the training. In the periodic callback the
// observer delivers before the analysis windows are told. CriaItensExecucao has to come before the
// first run, since TreinaSemEntrada enables the action created here.
void TFormPrincipal::CriaItensExecucao() {
    QMenu* rede = menuBar()->findChild<QMenu*>(QStringLiteral("MnuRede"));
    rede->addSeparator();
    MnuSementePesos = CriaItem(rede, "MnuSementePesos", QStringLiteral("Semente dos &Pesos..."), {},
                               &TFormPrincipal::MnuSementePesosClick);
    QMenu* treinamento = menuBar()->findChild<QMenu*>(QStringLiteral("MnuTreinamento"));
    treinamento->addSeparator();
    MnuInterromperTreino =
        CriaItem(treinamento, "MnuInterromperTreino", QStringLiteral("&Interromper Treinamento"),
                 Qt::Key_Escape, &TFormPrincipal::MnuInterromperTreinoClick);
    MnuInterromperTreino->setEnabled(false);
}

void TFormPrincipal::MnuSementePesosClick() {
    FonteSemeada& fonte = SessaoAtual.ObtemFontePesos();
    DialogoSemente dialogo(this, fonte.ObtemSementeFixa(), fonte.ObtemUltimaSemente());
    // Cancelling leaves the source untouched; fonte is a reference, so an accepted choice reaches
    // the session's own source.
    if (dialogo.exec() == QDialog::Accepted) fonte.DefineSementeFixa(dialogo.SementeEscolhida());
}

void TFormPrincipal::MnuInterromperTreinoClick() { Pedido.Pede(); }

void TFormPrincipal::CriaItemRuido() {
    QMenu* treinamento = menuBar()->findChild<QMenu*>(QStringLiteral("MnuTreinamento"));
    treinamento->addSeparator();
    MnuRuido = CriaItem(treinamento, "MnuRuido", QStringLiteral("&Ruído no Treinamento..."), {},
                        &TFormPrincipal::MnuRuidoClick);
}

void TFormPrincipal::MnuRuidoClick() {
    // The test is for a present value, not a nonzero one: a choice of 0 is stored, while an empty
    // result keeps the current noise.
    if (const std::optional<int32_t> celulas = Dialogo.EscolheRuido(this, SessaoAtual.ObtemRuido()))
        SessaoAtual.DefineRuido(*celulas);
}

// ExecutaEmSegundoPlano must not return before the run is over: filtro, the guard and the lambdas
// all refer to this stack frame.
void TFormPrincipal::TreinaSemEntrada(const std::function<void(const PedidoInterrupcao&)>& treino,
                                      ObservadorJanela& observador) {
    QMenu* menu = menuBar()->findChild<QMenu*>(QStringLiteral("MnuTreinamento"));
    FiltroEntradaTreino filtro(this, menuBar(), menu, MnuInterromperTreino,
                               [this] { Pedido.Pede(); });
    Pedido.Retira();
    MnuInterromperTreino->setEnabled(true);
    qApp->installEventFilter(&filtro);
    const auto fim = qScopeGuard([&] {
        qApp->removeEventFilter(&filtro);
        MnuInterromperTreino->setEnabled(false);
        // A close asked for during the run waits until here, when the filter is off and cannot
        // catch the close event.
        if (filtro.FechamentoPedido()) close();
    });
    ExecutaEmSegundoPlano([&] { treino(Pedido); }, ObservadorJanela::IntervaloPintura,
                          [&] {
                              observador.Entrega();
                              Analises->CurvasMudaram();
                              Analises->AcompanhaExecucao();
                          },
                          [this] { Pedido.Pede(); });
}
