// The tests' own environment and the file dialogs on screen: a dialog opens in the folder it is
// given, and what it remembers never reaches the settings of the user running the tests.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QSettings>
#include <QTimer>

#include "apoio/PastaTemporaria.h"
#include "tests/ui/Ambiente.h"
#include "tests/ui/JanelaTeste.h"
#include "ui/Dialogos.h"
#include "ui/Preferencias.h"

namespace {

// Answers the next file dialog with `arquivo` and records the folder it opened in.
class RespondeDialogo {
  public:
    explicit RespondeDialogo(const QString& arquivo) {
        Temporizador.setInterval(10);
        QObject::connect(&Temporizador, &QTimer::timeout, [this, arquivo] {
            auto* dialogo = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialogo) return;
            Pasta = dialogo->directory().absolutePath();
            AceitaArquivo(dialogo, arquivo);
        });
        Temporizador.start();
    }

    QString Pasta;  // where the dialog opened

  private:
    QTimer Temporizador;
};

TEST(DialogosNaTela, DialogoDeArquivoAbreNaPastaDada) {
    PastaTemporaria pasta;
    const QString dada = QString::fromStdString(pasta / "dada");
    ASSERT_TRUE(QDir().mkpath(dada));
    const QString escolhido = QDir(dada).filePath(QStringLiteral("R1.Rede"));
    DialogosQt dialogos;
    {
        RespondeDialogo resposta(escolhido);
        EXPECT_EQ(dialogos.EscolheArquivoAbrir(nullptr, "Arquivo de Rede (*.Rede)", dada),
                  escolhido);
        EXPECT_EQ(resposta.Pasta, dada);
    }
    RespondeDialogo resposta(escolhido);
    EXPECT_EQ(
        dialogos.EscolheArquivoSalvar(nullptr, "Arquivo de Rede (*.Rede)", ".Rede", "R1", dada),
        escolhido);
    EXPECT_EQ(resposta.Pasta, dada);
}

TEST(Ambiente, TestesNaoEscrevemAsConfiguracoesDoUsuario) {
    PastaTemporaria pasta;
    const QString arquivo = QString::fromStdString(pasta / "R1.Rede");
    {
        // Qt's file dialog keeps its history and last folder in the settings when it closes;
        // the program keeps its own folders and recent networks there.
        RespondeDialogo resposta(arquivo);
        DialogosQt().EscolheArquivoAbrir(nullptr, "Arquivo de Rede (*.Rede)",
                                         QString::fromStdString(pasta.Caminho.string()));
    }
    GuardaPastaDoTipo(QStringLiteral(".Rede"), arquivo);
    AcrescentaRedeRecente(arquivo);
    ASSERT_FALSE(PastaConfiguracaoDoUsuario().isEmpty());
    EXPECT_FALSE(QSettings(NomeOrganizacao, TituloAplicacao)
                     .fileName()
                     .startsWith(PastaConfiguracaoDoUsuario() + '/'));
    for (const QString& nome :
         {QStringLiteral("QtProject.conf"), NomeOrganizacao + '/' + TituloAplicacao + ".conf"}) {
        QFile configuracao(QDir(PastaConfiguracaoDoUsuario()).filePath(nome));
        if (!configuracao.open(QIODevice::ReadOnly)) continue;  // never written: as it should be
        EXPECT_FALSE(configuracao.readAll().contains(QFile::encodeName(pasta.Caminho.c_str())))
            << configuracao.fileName().toStdString();
    }
}

}  // namespace
