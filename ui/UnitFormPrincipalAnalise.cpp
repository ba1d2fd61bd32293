// What the network learned: the menu items of the weights window ("Rede") and of the robustness
// test ("Padrão"), and the word to both windows whenever the network changes.

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "ui/JanelaPesos.h"
#include "ui/JanelaRobustez.h"
#include "ui/UnitFormPrincipal.h"

// Extends menus that CriaMenu has already built, finding them by object name, so it must run after
// it. Each item gets a separator above it, and its clicks go through Liga like those of the other
// menus.
void TFormPrincipal::CriaMenuAnalise() {
    const auto item = [this](const char* menu, const char* nome, const QString& texto,
                             void (TFormPrincipal::*tratador)()) {
        auto* destino = menuBar()->findChild<QMenu*>(QString::fromLatin1(menu));
        destino->addSeparator();
        auto* acao = destino->addAction(texto);
        acao->setObjectName(QString::fromLatin1(nome));
        Liga(acao, &QAction::triggered, tratador);
        return acao;
    };
    MnuVerPesos = item("MnuRede", "MnuVerPesos", QStringLiteral("Ver Pesos"),
                       &TFormPrincipal::MnuVerPesosClick);
    MnuTesteRobustez = item("MnuPadrao", "MnuTesteRobustez", QStringLiteral("Teste de Robustez"),
                            &TFormPrincipal::MnuTesteRobustezClick);
}

void TFormPrincipal::MnuVerPesosClick() {
    // Created on first use and then kept, so later clicks show the same window. It receives a
    // function instead of a pointer because loading or identifying a network can replace the
    // current one; the result is const and null before the first network.
    if (!FormPesos)
        FormPesos = new JanelaPesos(
            Dialogo, *AjudaJanela, Separador,
            [this] { return static_cast<const Rede*>(SessaoAtual.ObtemRede()); }, this);
    FormPesos->Mostra();
}

void TFormPrincipal::MnuTesteRobustezClick() {
    if (!FormRobustez)
        FormRobustez = new JanelaRobustez(
            Dialogo, *AjudaJanela, Separador,
            [this] { return static_cast<const Rede*>(SessaoAtual.ObtemRede()); }, this);
    FormRobustez->Mostra();
}

void TFormPrincipal::AtualizaAnalises() {
    // Either pointer stays null until its menu item is first chosen.
    if (FormPesos) FormPesos->MostraRedeAtual();
    if (FormRobustez) FormRobustez->RedeMudou();
}
