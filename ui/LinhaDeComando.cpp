#include "ui/LinhaDeComando.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <algorithm>
#include <cstring>
#include <iterator>

#include "ui/Ajuda.h"
#include "ui/Preferencias.h"
#include "ui/TituloAplicacao.h"

namespace {

const QString NomePrograma = QStringLiteral("lumivarta");

// The usage and the program's options; the manual page lumivarta.1 describes the same options.
const char* const TextoUso = R"(Uso: lumivarta [OPÇÃO...]
Abre a janela do Lumivarta, onde se criam, treinam e testam redes neurais perceptron de várias
camadas que reconhecem os dígitos hexadecimais desenhados numa grade de 4 x 5 células.

Opções:
  -h, --help                 mostra esta ajuda e termina
  -v, --version              mostra a versão e termina

Opções do Qt aceitas:
)";

// An option of Qt's that the program accepts: its name without the dash, the value it takes
// (none for a switch) and what it does.
struct OpcaoQt {
    const char* Nome;
    const char* Valor;
    const char* Descricao;
};

// Every Qt option the help lists and the command line accepts, in the help's order. Anything
// else is refused before the application object is made, so also where there is no display.
constexpr OpcaoQt OpcoesQt[] = {
    {"platform", "NOME[:OPÇÕES]", "a plataforma de janelas (xcb, wayland, offscreen...)"},
    {"platformpluginpath", "PASTA", "a pasta dos plugins de plataforma"},
    {"platformtheme", "TEMA", "o tema da plataforma"},
    {"plugin", "PLUGIN", "carrega mais um plugin de entrada"},
    {"display", "TELA", "o servidor X e a tela a usar (plataforma xcb)"},
    {"geometry", "GEOMETRIA", "o mesmo que -qwindowgeometry (plataforma xcb)"},
    {"qwindowgeometry", "GEOMETRIA", "a posição e o tamanho da janela principal (LxA+X+Y)"},
    {"qwindowtitle", "TÍTULO", "o título da janela principal"},
    {"qwindowicon", "ÍCONE", "o ícone da janela principal"},
    {"style", "ESTILO", "o estilo dos controles (Fusion, Windows...)"},
    {"stylesheet", "ARQUIVO", "uma folha de estilo para os controles"},
    {"reverse", nullptr, "dispõe os controles da direita para a esquerda"},
    {"session", "SESSÃO", "restaura a sessão dada do gerenciador de sessões"},
    {"widgetcount", nullptr, "ao terminar, informa quantos controles restaram"},
};

// The help's lines of the Qt options: the option and its value, then its description from the
// 30th column on.
QString TextoOpcoesQt() {
    QString texto;
    for (const OpcaoQt& opcao : OpcoesQt) {
        QString cabeca = QStringLiteral("-") + QString::fromUtf8(opcao.Nome);
        if (opcao.Valor) cabeca += QStringLiteral(" ") + QString::fromUtf8(opcao.Valor);
        texto += QStringLiteral("  ") + cabeca.leftJustified(26) + QStringLiteral(" ") +
                 QString::fromUtf8(opcao.Descricao) + QStringLiteral("\n");
    }
    return texto;
}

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

std::optional<QString> ArgumentoRecusado(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const QString argumento = QString::fromLocal8Bit(argv[i]);
        // Qt takes "--style" as "-style", and a value after "=" in the same argument.
        QString nome = argumento.startsWith(QStringLiteral("--")) ? argumento.mid(2)
                       : argumento.startsWith('-')                ? argumento.mid(1)
                                                                  : QString();
        const bool valorJunto = nome.contains('=');
        nome = nome.section('=', 0, 0);
        const auto opcao = std::find_if(std::begin(OpcoesQt), std::end(OpcoesQt),
                                        [&](const OpcaoQt& o) { return nome == o.Nome; });
        if (opcao == std::end(OpcoesQt)) return argumento;
        if (opcao->Valor && !valorJunto && ++i >= argc) return argumento;
    }
    return std::nullopt;
}

QString TextoAjuda() {
    const QString manual = PaginaManual();
    const QString configuracao = QSettings(NomeOrganizacao, TituloAplicacao).fileName();
    return QString::fromUtf8(TextoUso) + TextoOpcoesQt() + QStringLiteral("\nManual da ferramenta: ") +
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
