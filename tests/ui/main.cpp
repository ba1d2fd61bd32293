// The window tests drive the real widgets; offscreen unless a display is asked for.

#include <gtest/gtest.h>

#include <QApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>

#include "tests/ui/Ambiente.h"

namespace {

QtMessageHandler AvisoPadrao = nullptr;
QString ConfiguracaoDoUsuario;

// The offscreen platform warns about every window feature it lacks; the rest is shown.
void FiltraAvisos(QtMsgType tipo, const QMessageLogContext& contexto, const QString& texto) {
    if (texto.startsWith(QLatin1String("This plugin does not support"))) return;
    if (AvisoPadrao)
        AvisoPadrao(tipo, contexto, texto);
    else
        std::fprintf(stderr, "%s\n", qUtf8Printable(texto));
}

}  // namespace

const QString& PastaConfiguracaoDoUsuario() { return ConfiguracaoDoUsuario; }

int main(int argc, char** argv) {
    // Test discovery runs this binary at build time without the tests' environment. A binary
    // built with LUMIVARTA_TELAS has the screens that file describes.
#ifdef LUMIVARTA_TELAS
    const char* plataforma = "offscreen:configfile=" LUMIVARTA_TELAS;
#else
    const char* plataforma = "offscreen";
#endif
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", plataforma);
    // The file dialogs' history and the program's own settings of a test run stay in a folder
    // of the run, removed at its end: the user's settings are never read or written.
    ConfiguracaoDoUsuario = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    QTemporaryDir pastaDoTeste;
    if (!pastaDoTeste.isValid()) {
        std::fprintf(stderr, "Não foi possível criar a pasta temporária dos testes.\n");
        return 1;
    }
    // The runtime folder must be private to the user, as a new temporary folder is.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(pastaDoTeste.path()));
    for (const char* variavel :
         {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        qputenv(variavel, QFile::encodeName(pastaDoTeste.filePath(QString::fromLatin1(variavel))));
    AvisoPadrao = qInstallMessageHandler(FiltraAvisos);
    QApplication aplicacao(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
