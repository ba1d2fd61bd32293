/*
 * Shows the modal boxes and file dialogs with Qt and turns the user's answers into plain values,
 * where a cancel comes back as an empty string or nullopt. Each dialog lives on the stack and is
 * read after exec returns. EscolheArquivoParaGravar and ExecutaTratador reach the screen only
 * through the Dialogos they are given, so they work with any implementation of it. The first runs
 * the save dialog, the name check, the folder memory and the overwrite question in a loop until a
 * name holds or the user cancels.
 */
#include "ui/Dialogos.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

#include "comandos/RegrasComandos.h"
#include "ui/DialogoRuido.h"
#include "ui/DialogoVariantes.h"
#include "ui/Preferencias.h"
#include "ui/TituloAplicacao.h"

void DialogosQt::MostraMensagem(QWidget* pai, const QString& texto) {
    QMessageBox caixa(QMessageBox::NoIcon, TituloAplicacao, texto, QMessageBox::Ok, pai);
    caixa.exec();
}

void DialogosQt::MostraErro(QWidget* pai, const QString& texto) {
    QMessageBox caixa(QMessageBox::Critical, TituloAplicacao, texto, QMessageBox::Ok, pai);
    caixa.exec();
}

bool DialogosQt::Pergunta(QWidget* pai, const QString& texto) {
    QMessageBox caixa(QMessageBox::Question, TituloAplicacao, texto,
                      QMessageBox::Yes | QMessageBox::No, pai);
    caixa.button(QMessageBox::Yes)->setText(QStringLiteral("&Sim"));
    caixa.button(QMessageBox::No)->setText(QStringLiteral("&Não"));
    // Esc or closing the box counts as No, the one button with a rejecting role, so only the Yes
    // button gives true.
    return caixa.exec() == QMessageBox::Yes;
}

std::optional<int32_t> DialogosQt::EscolheRuido(QWidget* pai, int32_t celulas) {
    DialogoRuido dialogo(pai, celulas);
    if (dialogo.exec() != QDialog::Accepted) return std::nullopt;
    return dialogo.CelulasEscolhidas();
}

std::optional<PedidoVariantes> DialogosQt::EscolheVariantes(QWidget* pai,
                                                            const PedidoVariantes& proposta) {
    DialogoVariantes dialogo(pai, proposta);
    if (dialogo.exec() != QDialog::Accepted) return std::nullopt;
    return dialogo.PedidoEscolhido();
}

namespace {

// The labels a user reads in a file dialog, in Portuguese also where Qt's own translations are
// not installed.
void RotulaDialogo(QFileDialog& dialogo, const QString& rotuloPasta, const QString& tipo,
                   const QString& botao) {
    dialogo.setLabelText(QFileDialog::LookIn, rotuloPasta);
    dialogo.setLabelText(QFileDialog::FileName, QStringLiteral("&Nome do arquivo:"));
    dialogo.setLabelText(QFileDialog::FileType, tipo);
    dialogo.setLabelText(QFileDialog::Accept, botao);
    dialogo.setLabelText(QFileDialog::Reject, QStringLiteral("Cancelar"));
}

// The file the user accepted in `dialogo`, or empty.
QString ArquivoAceito(QFileDialog& dialogo) {
    // constFirst needs a non-empty list, hence the second test; selectedFiles is asked only after
    // the dialog was accepted.
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty()) return {};
    return dialogo.selectedFiles().constFirst();
}

}  // namespace

QString DialogosQt::EscolheArquivoSalvar(QWidget* pai, const QString& filtro,
                                         const QString& extensao, const QString& nomeProposto,
                                         const QString& pasta) {
    // With no folder given, Qt opens the one last used in either dialog.
    QFileDialog dialogo(pai, QStringLiteral("Salvar como"), pasta, filtro);
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    dialogo.setFileMode(QFileDialog::AnyFile);
    dialogo.setOption(QFileDialog::DontConfirmOverwrite);
    // The suffix goes in without its dot, ".Rede" as "Rede"; Qt adds it to a name typed without
    // one, so "R1" comes back as "R1.Rede".
    dialogo.setDefaultSuffix(extensao.startsWith('.') ? extensao.mid(1) : extensao);
    RotulaDialogo(dialogo, QStringLiteral("Salvar em:"), QStringLiteral("Salvar como tipo:"),
                  QStringLiteral("&Salvar"));
    dialogo.selectFile(nomeProposto);
    return ArquivoAceito(dialogo);
}

QString DialogosQt::EscolheArquivoAbrir(QWidget* pai, const QString& filtro, const QString& pasta) {
    QFileDialog dialogo(pai, QStringLiteral("Abrir"), pasta, filtro);
    dialogo.setAcceptMode(QFileDialog::AcceptOpen);
    // AnyFile lets a name through that does not exist; it is then up to the caller's reading of
    // the file to fail.
    dialogo.setFileMode(QFileDialog::AnyFile);
    RotulaDialogo(dialogo, QStringLiteral("Examinar:"), QStringLiteral("Arquivos do tipo:"),
                  QStringLiteral("&Abrir"));
    return ArquivoAceito(dialogo);
}

namespace {

// The identification as a file name in the dialog's own folder: a path separator in it, or a
// name that is a folder's (".", ".."), would point the dialog elsewhere.
QString NomeProposto(const std::string& identificacao) {
    QString nome = QString::fromStdString(identificacao);
    // Both separators go on every platform: "A/B\C" becomes "A_B_C".
    nome.replace(u'/', u'_').replace(u'\\', u'_');
    // fill overwrites each character, so ".." becomes "__".
    if (nome == QLatin1String(".") || nome == QLatin1String("..")) nome.fill(u'_');
    return nome;
}

}  // namespace

QString EscolheArquivoParaGravar(Dialogos& dialogos, QWidget* pai, const QString& filtro,
                                 const QString& extensao, const std::string& identificacao) {
    const QString proposto = NomeProposto(identificacao);
    // A refused name and a No to the overwrite question both come back here. The proposed name
    // stays the same, but the folder is looked up again, so after a No the dialog opens where the
    // user had just gone.
    for (;;) {
        const QString escolhido =
            dialogos.EscolheArquivoSalvar(pai, filtro, extensao, proposto, PastaDoTipo(extensao));
        if (escolhido.isEmpty()) return {};
        // The dialog takes ".Rede" typed alone, a hidden file without a name.
        if (const auto recusa = RecusaNomeArquivo(escolhido.toStdString())) {
            dialogos.MostraMensagem(pai, QString::fromStdString(*recusa));
            continue;
        }
        GuardaPastaDoTipo(extensao, escolhido);
        const QString nome =
            QString::fromStdString(ComExtensao(escolhido.toStdString(), extensao.toStdString()));
        // Asked here, about the name written: "R1.txt" may be new while R1.Padrao exists.
        if (!QFileInfo::exists(nome) ||
            dialogos.Pergunta(pai, QStringLiteral("O arquivo %1 já existe.\nDeseja substituí-lo?")
                                       .arg(QFileInfo(nome).fileName())))
            return nome;
    }
}

void ExecutaTratador(Dialogos& dialogos, QWidget* pai, const std::function<void()>& tratador) {
    // Exceptions must stop here, as Qt does not support them passing through its event loop; what
    // the handler had done before the throw stays done.
    try {
        tratador();
    } catch (const std::exception& erro) {
        dialogos.MostraErro(pai, QString::fromUtf8(erro.what()));
    } catch (...) {
        // Something thrown that is not a std::exception carries no text to show.
        dialogos.MostraErro(pai, QStringLiteral("Erro desconhecido."));
    }
}
