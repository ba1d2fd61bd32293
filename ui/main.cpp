// The program entry: the application, the main window, the event loop.

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "plataforma/Temporarios.h"
#include "ui/Dialogos.h"
#include "ui/Logotipo.h"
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

}  // namespace

int main(int argc, char** argv) {
    // A signal that ends the window during a save leaves no new file beside the target.
    InstalaRemocaoDeTemporariosAoSinal();
    DialogosQt dialogos;
    AplicacaoLumivarta aplicacao(argc, argv, dialogos);
    QApplication::setApplicationName(TituloAplicacao);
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
