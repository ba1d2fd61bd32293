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

QString DialogosQt::EscolheArquivoSalvar(QWidget* pai, const QString& filtro,
                                         const QString& extensao, const QString& nomeProposto) {
    QFileDialog dialogo(pai, TituloAplicacao, nomeProposto, filtro);
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    dialogo.setFileMode(QFileDialog::AnyFile);
    dialogo.setDefaultSuffix(extensao.startsWith('.') ? extensao.mid(1) : extensao);
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty()) return {};
    return dialogo.selectedFiles().constFirst();
}

QString DialogosQt::EscolheArquivoAbrir(QWidget* pai, const QString& filtro) {
    QFileDialog dialogo(pai, TituloAplicacao, QString(), filtro);
    dialogo.setAcceptMode(QFileDialog::AcceptOpen);
    dialogo.setFileMode(QFileDialog::AnyFile);
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty()) return {};
    return dialogo.selectedFiles().constFirst();
}
