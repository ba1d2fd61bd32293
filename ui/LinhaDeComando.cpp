#include "ui/LinhaDeComando.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <cstring>

#include "ui/Ajuda.h"
#include "ui/Preferencias.h"
#include "ui/TituloAplicacao.h"

namespace {

const QString NomePrograma = QStringLiteral("lumivarta");

// The usage and the options; the manual page lumivarta.1 describes the same options.
const char* const TextoUso = R"(Uso: lumivarta [OPÇÃO...]
Abre a janela do Lumivarta, onde se criam, treinam e testam redes neurais perceptron de várias
camadas que reconhecem os dígitos hexadecimais desenhados numa grade de 4 x 5 células.

Opções:
  -h, --help                 mostra esta ajuda e termina
  -v, --version              mostra a versão e termina

Opções do Qt aceitas:
  -platform NOME[:OPÇÕES]    a plataforma de janelas (xcb, wayland, offscreen...)
  -platformpluginpath PASTA  a pasta dos plugins de plataforma
  -platformtheme TEMA        o tema da plataforma
  -plugin PLUGIN             carrega mais um plugin de entrada
  -display TELA              o servidor X e a tela a usar (plataforma xcb)
  -geometry GEOMETRIA        o mesmo que -qwindowgeometry (plataforma xcb)
  -qwindowgeometry GEOMETRIA a posição e o tamanho da janela principal (LxA+X+Y)
  -qwindowtitle TÍTULO       o título da janela principal
  -qwindowicon ÍCONE         o ícone da janela principal
  -style ESTILO              o estilo dos controles (Fusion, Windows...)
  -stylesheet ARQUIVO        uma folha de estilo para os controles
  -reverse                   dispõe os controles da direita para a esquerda
  -session SESSÃO            restaura a sessão dada do gerenciador de sessões
  -widgetcount               ao terminar, informa quantos controles restaram
)";

}  // namespace

PedidoLinha LePedido(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-h") == 0 || std::strcmp(argv[i], "--help") == 0)
            return PedidoLinha::Ajuda;
        if (std::strcmp(argv[i], "-v") == 0 || std::strcmp(argv[i], "--version") == 0)
            return PedidoLinha::Versao;
    }
    return PedidoLinha::Janela;
}

QString TextoAjuda() {
    const QString manual = PaginaManual();
    const QString configuracao = QSettings(NomeOrganizacao, TituloAplicacao).fileName();
    return QString::fromUtf8(TextoUso) + QStringLiteral("\nManual da ferramenta: ") +
           QDir::toNativeSeparators(manual) +
           (QFile::exists(manual) ? QString() : QStringLiteral(" (não encontrado)")) +
           QStringLiteral("\nPreferências guardadas em: ") +
           QDir::toNativeSeparators(configuracao) + QStringLiteral("\n");
}

QString TextoVersao() { return NomePrograma + QStringLiteral(" " LUMIVARTA_VERSAO "\n"); }

QString TextoRecusa(const QString& argumento) {
    return NomePrograma + QStringLiteral(": argumento desconhecido \"%1\".\n").arg(argumento) +
           QStringLiteral("Experimente 'lumivarta --help'.\n");
}
