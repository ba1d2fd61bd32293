// The file commands of the menu: the network, its training parameters and its patterns. Each
// command checks what it needs before any dialog opens, and reads and checks a whole file before
// it changes anything: a refused command or a refused file leaves everything as it was.

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>

#include "arquivos/ArquivoPadroes.h"
#include "arquivos/ArquivoRede.h"
#include "arquivos/ArquivoTreino.h"
#include "comandos/RegrasComandos.h"
#include "plataforma/TextoNumero.h"
#include "ui/Dialogos.h"
#include "ui/Preferencias.h"
#include "ui/UnitFormPrincipal.h"

namespace {

const QString FiltroRede = QStringLiteral("Arquivo de Rede (*.Rede)");
const QString FiltroTreino = QStringLiteral("Arquivo de Treinamento (*.Treino)");
const QString FiltroPadroes = QStringLiteral("Arquivo de Padrões (*.Padrao)");
const QString ExtensaoRede = QStringLiteral(".Rede");
const QString ExtensaoTreino = QStringLiteral(".Treino");
const QString ExtensaoPadroes = QStringLiteral(".Padrao");

// The list position `posicao`, or no selection when the value has none in the list.
void SelecionaPosicao(QComboBox* lista, std::optional<int32_t> posicao) {
    lista->setCurrentIndex(posicao && *posicao < lista->count() ? *posicao : -1);
}

}  // namespace

QString TFormPrincipal::EscolheArquivoParaLer(const QString& filtro, const QString& extensao) {
    const QString escolhido = Dialogo.EscolheArquivoAbrir(this, filtro, PastaDoTipo(extensao));
    if (!escolhido.isEmpty()) GuardaPastaDoTipo(extensao, escolhido);
    return escolhido;
}

QString TFormPrincipal::EscolheArquivoParaGravar(const QString& filtro, const QString& extensao) {
    return ::EscolheArquivoParaGravar(Dialogo, this, filtro, extensao,
                                      RedeCorrente().ObtemIdentificacao());
}

void TFormPrincipal::MnuSalvarClick() {
    if (const auto recusa = RecusaSalvarRede(SessaoAtual.ObtemRede())) {
        MostraMensagem(*recusa);
        return;
    }
    const QString nome = EscolheArquivoParaGravar(FiltroRede, ExtensaoRede);
    if (nome.isEmpty()) return;
    SessaoAtual.ObtemRede()->Grava(nome.toStdString(), Separador);
    AcrescentaRedeRecente(nome);
    AtualizaRecentes();
}

void TFormPrincipal::MnuCarregarClick() {
    const QString nome = EscolheArquivoParaLer(FiltroRede, ExtensaoRede);
    if (!nome.isEmpty()) CarregaRede(nome);
}

void TFormPrincipal::MnuRecenteClick(const QString& nome) {
    if (!QFileInfo::exists(nome)) {
        RetiraRedeRecente(nome);
        AtualizaRecentes();
        MostraMensagem(QStringLiteral("O arquivo %1 não existe mais e foi retirado das redes "
                                      "recentes.")
                           .arg(QDir::toNativeSeparators(nome))
                           .toStdString());
        return;
    }
    if (!CarregaRede(nome)) return;
    // The training parameters and the patterns saved beside the network, in the same step.
    const QString treino = ArquivoAoLado(nome, ExtensaoTreino);
    const QString padroes = ArquivoAoLado(nome, ExtensaoPadroes);
    QStringList nomes;
    for (const QString& arquivo : {treino, padroes})
        if (!arquivo.isEmpty()) nomes << QFileInfo(arquivo).fileName();
    if (nomes.isEmpty()) return;
    const QString rede = QFileInfo(nome).fileName();
    const QString texto =
        nomes.size() == 1
            ? QStringLiteral("Ao lado de %1 está %2.\nCarregá-lo também?").arg(rede, nomes[0])
            : QStringLiteral("Ao lado de %1 estão %2 e %3.\nCarregá-los também?")
                  .arg(rede, nomes[0], nomes[1]);
    if (Dialogo.Pergunta(this, texto)) CarregaAoLado(treino, padroes);
}

QString TFormPrincipal::ArquivoAoLado(const QString& rede, const QString& extensao) {
    const QFileInfo arquivo(rede);
    const QString nome = arquivo.dir().filePath(arquivo.completeBaseName() + extensao);
    return QFileInfo(nome).isFile() ? nome : QString();
}

void TFormPrincipal::CarregaAoLado(const QString& treino, const QString& padroes) {
    if (!treino.isEmpty()) {
        bool carregado = false;
        try {
            carregado = CarregaTreino(treino);
        } catch (const std::exception& erro) {
            Dialogo.MostraErro(this, QString::fromUtf8(erro.what()));
        }
        if (!carregado) {
            if (!padroes.isEmpty())
                MostraMensagem(QStringLiteral("%1 não foi carregado: os padrões seguem os "
                                              "parâmetros de %2, que foi recusado.")
                                   .arg(QFileInfo(padroes).fileName(), QFileInfo(treino).fileName())
                                   .toStdString());
            return;
        }
    }
    if (padroes.isEmpty()) return;
    if (!ValidaTreinamento()) {
        MostraMensagem(MensagemDefinaTreinamento);
        return;
    }
    CarregaPadroes(padroes);
    AvaliaTreinar();
}

void TFormPrincipal::AtualizaRecentes() {
    // Released later: the item whose choice runs this is still delivering its signal.
    for (QAction* antiga : MnuRecentes->actions()) {
        MnuRecentes->removeAction(antiga);
        antiga->setObjectName(QString());
        antiga->deleteLater();
    }
    const QStringList recentes = RedesRecentes();
    for (int i = 0; i < recentes.size(); ++i) {
        const QString nome = recentes[i];
        // The file's own name is enough unless another recent file has it too.
        const QString curto = QFileInfo(nome).fileName();
        bool repetido = false;
        for (const QString& outro : recentes)
            repetido = repetido || (outro != nome && QFileInfo(outro).fileName() == curto);
        QString texto = repetido ? QDir::toNativeSeparators(nome) : curto;
        QAction* acao = MnuRecentes->addAction(
            QStringLiteral("&%1 %2").arg(i + 1).arg(texto.replace('&', "&&")));
        acao->setObjectName(QStringLiteral("MnuRecente%1").arg(i + 1));
        acao->setToolTip(QDir::toNativeSeparators(nome));
        connect(acao, &QAction::triggered, this,
                [this, nome] { Executa([this, nome] { MnuRecenteClick(nome); }); });
    }
    MnuRecentes->setEnabled(!recentes.isEmpty());
}

bool TFormPrincipal::CarregaRede(const QString& nome) {
    const DescricaoRede descricao = LeRede(ArquivoEntrada::Abre(nome.toStdString()));
    // Checked here too, so "Ok" cannot refuse it once the replay below has begun.
    if (const auto recusa = RecusaIdentificacaoRede(descricao.Identificacao)) {
        MostraMensagem(*recusa);
        return false;
    }
    ReproduzTopologia(descricao);
    // Second pass: the file's weights; loading never draws random ones.
    SessaoAtual.CarregaPesos(descricao);
    const bool ligada = ValidaLigacao();
    MnuSalvar->setEnabled(ligada);
    HabilitaTreinamento(ligada);
    HabilitaClassificacao(ligada);
    AlinhaTreinamentoComPainel();
    AcrescentaRedeRecente(nome);
    AtualizaRecentes();
    return true;
}

void TFormPrincipal::ReproduzTopologia(const DescricaoRede& descricao) {
    TxtId_Rede->setText(QString::fromStdString(descricao.Identificacao));
    BtnId_RedeClick();
    // "Ok" left every radio button deselected, so selecting one from here runs its click.
    const int32_t numCamadas = descricao.NumCamadasOcultas;
    CamadaRadio[numCamadas - 1]->setChecked(true);
    for (int32_t i = 0; i < numCamadas; ++i) {
        const int32_t num = descricao.NosPorCamada[i + 1];
        Nos[0]->setFocus();
        // Set from here, the list's choice handler does not run: nothing is connected.
        Nos[i]->setCurrentIndex(num - 1);
        RedeCorrente().DefineNosCamadaOculta(num, i);
    }
}

void TFormPrincipal::MnuSalvarTreiClick() {
    MnuSalvarTrei->setEnabled(false);
    if (!ValidaTreinamento()) return;
    MnuSalvarTrei->setEnabled(true);
    if (const auto recusa = RecusaSalvarTreino(SessaoAtual.ObtemRede())) {
        MostraMensagem(*recusa);
        return;
    }
    const QString nome = EscolheArquivoParaGravar(FiltroTreino, ExtensaoTreino);
    if (nome.isEmpty()) return;
    SessaoAtual.ObtemRede()->GravaTreinamento(nome.toStdString(), Separador);
}

void TFormPrincipal::MnuCarregarTreiClick() {
    if (!TxtNum_Rod->isEnabled()) {
        MostraMensagem(MensagemDefinaArquitetura);
        return;
    }
    const QString nome = EscolheArquivoParaLer(FiltroTreino, ExtensaoTreino);
    if (!nome.isEmpty()) CarregaTreino(nome);
}

bool TFormPrincipal::CarregaTreino(const QString& nome) {
    const DescricaoTreino treino = LeTreino(ArquivoEntrada::Abre(nome.toStdString()));
    // The training set takes the five values as read before the panel shows them, so a refusal
    // leaves the panel as it was; the rounds box's handler then hands over the same count.
    const ResultadoComando resultado = AplicaTreino(SessaoAtual.ObtemRede(), treino);
    if (resultado.Recusado()) {
        MostraMensagem(*resultado.Recusa);
        return false;
    }
    MostraTreino(treino);
    // Items only for a count the list shows: a count it cannot show opens no pattern slots.
    MontaListaPadrao(CBNum_Padrao->currentIndex() + 1);
    PassoHabilitacao();
    AvaliaTreinar();
    return true;
}

void TFormPrincipal::MostraTreino(const DescricaoTreino& treino) {
    const int32_t num = treino.NumPadroes;
    SelecionaPosicao(CBNum_Padrao,
                     num >= 1 && num <= MaximoPadroes ? std::optional(num - 1) : std::nullopt);
    // From the digits as written, so "0,3", "0,6" and "0,7" select themselves.
    SelecionaPosicao(CBMomento, PosicaoDoMomento(treino.TextoMomento));
    SelecionaPosicao(CBAprendizado, PosicaoDoAprendizado(treino.TextoAprendizado));
    SelecionaPosicao(CBTx_Erro, PosicaoDaTaxaErro(treino.TaxaErro));
    // A changed text runs the box's change handler, with the four lists already set.
    TxtNum_Rod->setText(QString::fromStdString(FormataInteiro(treino.NumRodadas)));
}

void TFormPrincipal::MnuSalvarPadraoClick() {
    if (!ValidaListaPadrao()) {
        MostraMensagem(MensagemPadroesNaoAssociados);
        return;
    }
    if (const auto recusa = RecusaSalvarPadroes(SessaoAtual.ObtemRede())) {
        MostraMensagem(*recusa);
        return;
    }
    const QString nome = EscolheArquivoParaGravar(FiltroPadroes, ExtensaoPadroes);
    if (nome.isEmpty()) return;
    SessaoAtual.ObtemRede()->GravaPadroes(nome.toStdString());
}

void TFormPrincipal::MnuCarregarPadraoClick() {
    if (!ValidaTreinamento()) {
        MostraMensagem(MensagemDefinaTreinamento);
        return;
    }
    const QString nome = EscolheArquivoParaLer(FiltroPadroes, ExtensaoPadroes);
    if (!nome.isEmpty()) CarregaPadroes(nome);
    AvaliaTreinar();
}

void TFormPrincipal::CarregaPadroes(const QString& nome) {
    const DescricaoPadroes padroes = LePadroes(ArquivoEntrada::Abre(nome.toStdString()));
    // All patterns or none; beyond the selected count, the first ones with a warning.
    const ResultadoComando resultado = AplicaPadroes(SessaoAtual.ObtemRede(), padroes);
    if (resultado.Aviso) MostraMensagem(*resultado.Aviso);
    if (resultado.Recusa) MostraMensagem(*resultado.Recusa);
}
