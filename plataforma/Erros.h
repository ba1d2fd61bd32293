#pragma once

#include <stdexcept>
#include <string>

// Every failure the core reports: a Portuguese text meant to be shown to the user as it is.
class ErroLumivarta : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// An operation asked of the model while what it needs is missing (no connection, no training set,
// a slot outside the set). The window never reaches these; the command line can.
class ErroPrecondicao : public ErroLumivarta {
  public:
    using ErroLumivarta::ErroLumivarta;
};

// A file that cannot be read or written, or whose contents are not what its format allows. The
// text names the file and, for contents, the line; what() is the whole message.
class ErroArquivo : public ErroLumivarta {
  public:
    ErroArquivo(std::string nomeArquivo, int linha, const std::string& mensagem)
        : ErroLumivarta(mensagem), NomeArquivo(std::move(nomeArquivo)), Linha(linha) {}

    const std::string NomeArquivo;  // the file as the caller named it
    const int Linha;                // 1-based line of the fault, 0 when it is the whole file
};

// A text that should hold a number and does not.
class ErroConversao : public ErroLumivarta {
  public:
    using ErroLumivarta::ErroLumivarta;
};
