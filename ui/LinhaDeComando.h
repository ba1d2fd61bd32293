#pragma once

// The program's command line: its own two options, read before any window opens, and the
// refusal of whatever is left once Qt has taken the options it knows.

#include <QString>
#include <optional>

// What the command line asks for.
enum class PedidoLinha { Janela, Ajuda, Versao };

// -h or --help asks for the help, -v or --version for the version (the first one given wins);
// anything else leaves the window to open.
PedidoLinha LePedido(int argc, char** argv);

// The first argument that is neither one of the program's options nor a Qt option the help lists
// (with its value), or nothing: read before the application object, which needs a display.
std::optional<QString> ArgumentoRecusado(int argc, char** argv);

// The text of --help: the usage, the program's options, the Qt options it accepts and where
// the manual and the settings are. Needs the application object, for the manual's folder.
QString TextoAjuda();
// The text of --version.
QString TextoVersao();
// The refusal of `argumento`, an argument neither the program nor Qt knows.
QString TextoRecusa(const QString& argumento);
