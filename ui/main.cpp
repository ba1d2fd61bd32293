// The program entry: the command line, the application, the main window, the event loop.

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstdio>

#include "plataforma/Temporarios.h"
#include "ui/Dialogos.h"
#include "ui/LinhaDeComando.h"
#include "ui/Logotipo.h"
#include "ui/Preferencias.h"
#include "ui/TituloAplicacao.h"
#include "ui/UnitFormPrincipal.h"

namespace {

// Every handler of the window reports its own errors; this catches what escapes an event
// elsewhere, so the program goes on after showing it.
class AplicacaoLumivarta : public QApplication {
  public:
    AplicacaoLumivarta(int& argc, char** argv, Dialogos& dialogos)
        : QApplication(argc, argv), Dialogo(dialogos) {}

    bool notify(QObject* receptor, QEvent* evento) override {
        try {
            return QApplication::notify(receptor, evento);
        } catch (const std::exception& erro) {
            Dialogo.MostraErro(activeWindow(), QString::fromUtf8(erro.what()));
        } catch (...) {
            Dialogo.MostraErro(activeWindow(), QStringLiteral("Erro desconhecido."));
        }
        return false;
    }

  private:
    Dialogos& Dialogo;
};

void DefineNomes() {
    QCoreApplication::setOrganizationName(NomeOrganizacao);
    QCoreApplication::setApplicationName(TituloAplicacao);
    QCoreApplication::setApplicationVersion(QStringLiteral(LUMIVARTA_VERSAO));
}

}  // namespace

int main(int argc, char** argv) {
    if (const PedidoLinha pedido = LePedido(argc, argv); pedido != PedidoLinha::Janela) {
        // Answered without a window, so also where no display is: the core application is
        // enough to find the manual beside the program.
        QCoreApplication nucleo(argc, argv);
        DefineNomes();
        std::fputs(qUtf8Printable(pedido == PedidoLinha::Ajuda ? TextoAjuda() : TextoVersao()),
                   stdout);
        return 0;
    }
    // Refused before the application object, which without a display would end the program.
    if (const std::optional<QString> recusado = ArgumentoRecusado(argc, argv)) {
        std::fputs(qUtf8Printable(TextoRecusa(*recusado)), stderr);
        return 2;
    }
    // A signal that ends the window during a save leaves no new file beside the target.
    InstalaRemocaoDeTemporariosAoSinal();
    DialogosQt dialogos;
    AplicacaoLumivarta aplicacao(argc, argv, dialogos);
    DefineNomes();
    // Qt has taken out of argv the options it knows; whatever is left is no option of ours (a
    // form of an option above that Qt does not take after all).
    if (argc > 1) {
        std::fputs(qUtf8Printable(TextoRecusa(QString::fromLocal8Bit(argv[1]))), stderr);
        return 2;
    }
    QGuiApplication::setDesktopFileName(QStringLiteral("lumivarta"));
    QApplication::setWindowIcon(QIcon(DesenhaLogotipo(QSize(64, 64))));
    // Qt's own texts (the file dialogs' columns, the edit boxes' context menu) in Portuguese,
    // where Qt's translations are installed.
    QTranslator traducaoQt;
    if (traducaoQt.load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"),
                        QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&traducaoQt);
    TFormPrincipal janela(dialogos, SeparadorDecimalDoSistema());
    janela.show();
    return QApplication::exec();
}
