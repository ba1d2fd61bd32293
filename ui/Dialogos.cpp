#include "ui/Dialogos.h"

#include <QFileDialog>
#include <QFileInfo>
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

// The file the user accepted in `dialogo`, or empty; `pasta` becomes its folder.
QString ArquivoAceito(QFileDialog& dialogo, QString& pasta) {
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty()) return {};
    const QString nome = dialogo.selectedFiles().constFirst();
    pasta = QFileInfo(nome).absolutePath();
    return nome;
}

}  // namespace

QString DialogosQt::EscolheArquivoSalvar(QWidget* pai, const QString& filtro,
                                         const QString& extensao, const QString& nomeProposto) {
    QFileDialog dialogo(pai, QStringLiteral("Salvar como"), Pasta, filtro);
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    dialogo.setFileMode(QFileDialog::AnyFile);
    dialogo.setOption(QFileDialog::DontConfirmOverwrite);
    dialogo.setDefaultSuffix(extensao.startsWith('.') ? extensao.mid(1) : extensao);
    dialogo.selectFile(nomeProposto);
    return ArquivoAceito(dialogo, Pasta);
}

QString DialogosQt::EscolheArquivoAbrir(QWidget* pai, const QString& filtro) {
    QFileDialog dialogo(pai, QStringLiteral("Abrir"), Pasta, filtro);
    dialogo.setAcceptMode(QFileDialog::AcceptOpen);
    dialogo.setFileMode(QFileDialog::AnyFile);
    return ArquivoAceito(dialogo, Pasta);
}
