#include "ui/Dialogos.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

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
    return caixa.exec() == QMessageBox::Yes;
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
    dialogo.setDefaultSuffix(extensao.startsWith('.') ? extensao.mid(1) : extensao);
    RotulaDialogo(dialogo, QStringLiteral("Salvar em:"), QStringLiteral("Salvar como tipo:"),
                  QStringLiteral("&Salvar"));
    dialogo.selectFile(nomeProposto);
    return ArquivoAceito(dialogo);
}

QString DialogosQt::EscolheArquivoAbrir(QWidget* pai, const QString& filtro, const QString& pasta) {
    QFileDialog dialogo(pai, QStringLiteral("Abrir"), pasta, filtro);
    dialogo.setAcceptMode(QFileDialog::AcceptOpen);
    dialogo.setFileMode(QFileDialog::AnyFile);
    RotulaDialogo(dialogo, QStringLiteral("Examinar:"), QStringLiteral("Arquivos do tipo:"),
                  QStringLiteral("&Abrir"));
    return ArquivoAceito(dialogo);
}
