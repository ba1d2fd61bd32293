// The file commands of the menu: the network, its training parameters and its patterns. Each
// command checks what it needs before any dialog opens; a refused command changes nothing.

#include <QAction>
#include <QLineEdit>

#include "ui/Dialogos.h"
#include "ui/UnitFormPrincipal.h"

namespace {

const QString FiltroRede = QStringLiteral("Arquivo de Rede (*.Rede)");
const QString FiltroTreino = QStringLiteral("Arquivo de Treinamento (*.Treino)");
const QString FiltroPadroes = QStringLiteral("Arquivo de Padrões (*.Padrao)");

// Reading and writing the three file kinds comes with the file layer; until then a chosen
// file is answered plainly rather than ignored.
const char* const ArquivosIndisponiveis =
    "A leitura e a gravação de arquivos ainda não estão disponíveis nesta versão.";

}  // namespace

void TFormPrincipal::MnuSalvarClick() {
    const Rede& rede = RedeCorrente();
    if (!rede.EstaConectada()) return;  // the item is enabled only while it is
    const QString nome =
        Dialogo.EscolheArquivoSalvar(this, FiltroRede, QStringLiteral(".Rede"),
                                     QString::fromStdString(rede.ObtemIdentificacao()));
    if (nome.isEmpty()) return;
    MostraMensagem(ArquivosIndisponiveis);
}

void TFormPrincipal::MnuCarregarClick() {
    const QString nome = Dialogo.EscolheArquivoAbrir(this, FiltroRede);
    if (nome.isEmpty()) return;
    MostraMensagem(ArquivosIndisponiveis);
}

void TFormPrincipal::MnuSalvarTreiClick() {
    MnuSalvarTrei->setEnabled(false);
    if (!ValidaTreinamento()) return;
    MnuSalvarTrei->setEnabled(true);
    const QString nome =
        Dialogo.EscolheArquivoSalvar(this, FiltroTreino, QStringLiteral(".Treino"),
                                     QString::fromStdString(RedeCorrente().ObtemIdentificacao()));
    if (nome.isEmpty()) return;
    MostraMensagem(ArquivosIndisponiveis);
}

void TFormPrincipal::MnuCarregarTreiClick() {
    if (!TxtNum_Rod->isEnabled()) {
        MostraMensagem("Defina a Arquitetura da Rede Primeiro");
        return;
    }
    const QString nome = Dialogo.EscolheArquivoAbrir(this, FiltroTreino);
    if (nome.isEmpty()) return;
    MostraMensagem(ArquivosIndisponiveis);
}

void TFormPrincipal::MnuSalvarPadraoClick() {
    if (!ValidaListaPadrao()) {
        MostraMensagem("Nem todos os padrões estão associados");
        return;
    }
    const QString nome =
        Dialogo.EscolheArquivoSalvar(this, FiltroPadroes, QStringLiteral(".Padrao"),
                                     QString::fromStdString(RedeCorrente().ObtemIdentificacao()));
    if (nome.isEmpty()) return;
    MostraMensagem(ArquivosIndisponiveis);
}

void TFormPrincipal::MnuCarregarPadraoClick() {
    if (!ValidaTreinamento()) {
        MostraMensagem("Defina o Treinamento da Rede Primeiro");
        return;
    }
    const QString nome = Dialogo.EscolheArquivoAbrir(this, FiltroPadroes);
    if (!nome.isEmpty()) MostraMensagem(ArquivosIndisponiveis);
    AvaliaTreinar();
}
