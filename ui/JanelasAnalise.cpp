/*
 * Turns a constant table into menu items of the main window and makes a row's window only when its
 * item is chosen. The row index ties everything together: it is captured by the item's handler,
 * picks the table row and picks the slot in Janelas. News of the network or the curves goes
 * straight to the windows that exist, while a run's weights pass through Seguidor, which is kept
 * on only while some window follows the run.
 */
#include "ui/JanelasAnalise.h"

#include <QAction>
#include <QMenu>
#include <algorithm>

#include "ui/Dialogos.h"
#include "ui/JanelaConjuntoTeste.h"
#include "ui/JanelaCurva.h"
#include "ui/JanelaPesos.h"
#include "ui/JanelaRobustez.h"
#include "ui/JanelaSaidas.h"

namespace {

// Each instantiation is a plain function, so its address can stand in a constexpr row.
template <typename Janela>
JanelaDaRede* Cria(const ArgumentosJanela& argumentos) {
    return new Janela(argumentos);
}

// Every view, one row each. A new view is a row here, its window's files and its test.
constexpr ItemAnalise Tabela[] = {
    {"MnuTreinamento", false, "MnuCurvaErro", "C&urva de Erro", Cria<JanelaCurva>},
    {"MnuRede", true, "MnuVerPesos", "&Ver Pesos", Cria<JanelaPesos>},
    {"MnuRede", false, "MnuSaidasDigitos", "Saídas por &Dígito", Cria<JanelaSaidas>},
    {"MnuPadrao", true, "MnuTesteRobustez", "Teste de &Robustez", Cria<JanelaRobustez>},
    {"MnuPadrao", true, "MnuConjuntoTeste", "&Conjunto de Teste...", Cria<JanelaConjuntoTeste>},
};

}  // namespace

std::span<const ItemAnalise> TabelaAnalises() { return Tabela; }

// The menus must already exist under the object names the table gives, because the lookup result
// is used at once.
JanelasAnalise::JanelasAnalise(const ArgumentosJanela& argumentos)
    : Argumentos(argumentos), Janelas(std::size(Tabela)) {
    QWidget* principal = Argumentos.Principal;
    for (std::size_t linha = 0; linha < std::size(Tabela); ++linha) {
        const ItemAnalise& item = Tabela[linha];
        auto* menu = principal->findChild<QMenu*>(QString::fromLatin1(item.Menu));
        if (item.Separado) menu->addSeparator();
        auto* acao = new QAction(QString::fromUtf8(item.Texto), principal);
        acao->setObjectName(QString::fromLatin1(item.Nome));
        menu->addAction(acao);
        principal->addAction(acao);
        // The connection ends with the action or the main window, not with this object, so this
        // object must stay alive and in place while items can be chosen.
        QObject::connect(acao, &QAction::triggered, principal, [this, linha] {
            ExecutaTratador(Argumentos.Dialogo, Argumentos.Principal,
                            [this, linha] { Abre(linha); });
        });
    }
}

void JanelasAnalise::RedeMudou() {
    for (const QPointer<JanelaDaRede>& janela : Janelas)
        if (janela) janela->RedeMudou();
}

void JanelasAnalise::CurvasMudaram() {
    for (const QPointer<JanelaDaRede>& janela : Janelas)
        if (janela) janela->CurvasMudaram();
}

ObservadorTreinamento& JanelasAnalise::ObservadorDaExecucao() {
    // Set before the run starts, so that a window already shown is followed from the beginning.
    Seguidor.Segue(AlgumaSegue());
    return Seguidor;
}

void JanelasAnalise::AcompanhaExecucao() {
    if (const std::optional<AmostraExecucao> amostra = Seguidor.Toma())
        for (const QPointer<JanelaDaRede>& janela : Janelas)
            if (janela && janela->SegueExecucao()) janela->MostraExecucao(*amostra);
    // Asked again at each call, since a window may have been opened or hidden during the run.
    const bool segue = AlgumaSegue();
    Seguidor.Segue(segue);
    if (segue) Seguidor.Pede();
}

bool JanelasAnalise::AlgumaSegue() const {
    return std::any_of(Janelas.begin(), Janelas.end(), [](const QPointer<JanelaDaRede>& janela) {
        return janela && janela->SegueExecucao();
    });
}

void JanelasAnalise::Abre(std::size_t linha) {
    // The QPointer is null before the first opening and again once the window is destroyed; either
    // way a new one is made.
    if (!Janelas[linha]) Janelas[linha] = Tabela[linha].Cria(Argumentos);
    Janelas[linha]->Mostra();
}
