// The training run's own commands and views: the seed of new weights ("Semente dos Pesos..."),
// stopping a run ("Interromper Treinamento", Esc) with the window's input discarded meanwhile, and
// the error curve of the current network's runs ("Curva de Erro").

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScopeGuard>

#include "ui/Ajuda.h"
#include "ui/DialogoSemente.h"
#include "ui/JanelaCurva.h"
#include "ui/ObservadorJanela.h"
#include "ui/TreinoEmSegundoPlano.h"
#include "ui/UnitFormPrincipal.h"

// Adds the menu actions for the seed, the stop and the error curve, and runs a training while
// input is filtered. The stop action, the filter's callback and the runner's last callback all
// raise the one Pedido that the training receives. The menus must already exist under their object
// names, and the actions must be created before TreinaSemEntrada, which switches the stop action
// on and off.
void TFormPrincipal::CriaItensCurvaESemente() {
    const auto item = [this](QMenu* menu, const char* nome, const QString& texto,
                             const QKeySequence& atalho, void (TFormPrincipal::*tratador)()) {
        auto* acao = new QAction(texto, this);
        acao->setObjectName(QString::fromLatin1(nome));
        acao->setShortcut(atalho);
        menu->addAction(acao);
        // Adding the action to the window as well ties its shortcut to the window and not just to
        // the menu.
        addAction(acao);
        Liga(acao, &QAction::triggered, tratador);
        return acao;
    };
    QMenu* rede = menuBar()->findChild<QMenu*>(QStringLiteral("MnuRede"));
    rede->addSeparator();
    MnuSementePesos = item(rede, "MnuSementePesos", QStringLiteral("Semente dos &Pesos..."), {},
                           &TFormPrincipal::MnuSementePesosClick);
    QMenu* treinamento = menuBar()->findChild<QMenu*>(QStringLiteral("MnuTreinamento"));
    treinamento->addSeparator();
    MnuInterromperTreino =
        item(treinamento, "MnuInterromperTreino", QStringLiteral("&Interromper Treinamento"),
             Qt::Key_Escape, &TFormPrincipal::MnuInterromperTreinoClick);
    // Enabled just for the length of a run; while it is disabled, its Esc shortcut does not fire.
    MnuInterromperTreino->setEnabled(false);
    MnuCurvaErro = item(treinamento, "MnuCurvaErro", QStringLiteral("C&urva de Erro"), {},
                        &TFormPrincipal::MnuCurvaErroClick);
}

JanelaCurva* TFormPrincipal::ObtemJanelaCurva() const { return Curva; }

void TFormPrincipal::MnuSementePesosClick() {
    FonteSemeada& fonte = SessaoAtual.ObtemFontePesos();
    DialogoSemente dialogo(this, fonte.ObtemSementeFixa(), fonte.ObtemUltimaSemente());
    if (dialogo.exec() == QDialog::Accepted) fonte.DefineSementeFixa(dialogo.SementeEscolhida());
}

void TFormPrincipal::MnuInterromperTreinoClick() { Pedido.Pede(); }

void TFormPrincipal::MnuCurvaErroClick() {
    if (!Curva) {
        Curva = new JanelaCurva(
            this, SessaoAtual.ObtemCurvas(), Dialogo, *AjudaJanela,
            [this](const QString& filtro, const QString& extensao) {
                return EscolheArquivoParaGravar(filtro, extensao);
            },
            Separador);
        PoeAoLado(Curva, this);
    }
    // AtualizaCurva skips a hidden window, so its contents may be behind and are brought up to
    // date before it is shown.
    Curva->Atualiza();
    Curva->show();
    Curva->raise();
    Curva->activateWindow();
}

void TFormPrincipal::TreinaSemEntrada(const std::function<void(const PedidoInterrupcao&)>& treino,
                                      ObservadorJanela& observador) {
    QMenu* menu = menuBar()->findChild<QMenu*>(QStringLiteral("MnuTreinamento"));
    FiltroEntradaTreino filtro(this, menuBar(), menu, MnuInterromperTreino,
                               [this] { Pedido.Pede(); });
    // Cleared before the stop action and the filter go live: a request left from an earlier run
    // would stop this one, and clearing later could lose a new one.
    Pedido.Retira();
    MnuInterromperTreino->setEnabled(true);
    qApp->installEventFilter(&filtro);
    // Runs on an exception too, and while filtro still exists, since the guard is declared after
    // it. The filter goes first, so the close event no longer passes through it.
    const auto fim = qScopeGuard([&] {
        qApp->removeEventFilter(&filtro);
        MnuInterromperTreino->setEnabled(false);
        if (filtro.FechamentoPedido()) close();
    });
    ExecutaEmSegundoPlano([&] { treino(Pedido); }, ObservadorJanela::IntervaloPintura,
                          [&] {
                              observador.Entrega();
                              AtualizaCurva();
                          },
                          [this] { Pedido.Pede(); });
}

void TFormPrincipal::AtualizaCurva() {
    if (Curva && Curva->isVisible()) Curva->Atualiza();
}
