// The window tests drive the real widgets; offscreen unless a display is asked for.

#include <gtest/gtest.h>

#include <QApplication>
#include <cstdio>

namespace {

QtMessageHandler AvisoPadrao = nullptr;

// The offscreen platform warns about every window feature it lacks; the rest is shown.
void FiltraAvisos(QtMsgType tipo, const QMessageLogContext& contexto, const QString& texto) {
    if (texto.startsWith(QLatin1String("This plugin does not support"))) return;
    if (AvisoPadrao)
        AvisoPadrao(tipo, contexto, texto);
    else
        std::fprintf(stderr, "%s\n", qUtf8Printable(texto));
}

}  // namespace

int main(int argc, char** argv) {
    // Test discovery runs this binary at build time without the tests' environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    AvisoPadrao = qInstallMessageHandler(FiltraAvisos);
    QApplication aplicacao(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
