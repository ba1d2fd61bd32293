#pragma once

#include <cstdio>
#include <string>
#include <string_view>

// A UTF-8 text file written one line at a time as results come, each line handed to the system
// at once, so that `tail -f` shows it and an interruption loses none that was written.
class ArquivoLinhas {
  public:
    enum class Modo {
        Substitui,      // from an empty file
        Acrescenta,     // after what the file holds
        SubstituiAoFim  // into a file beside it that replaces it only at Fecha
    };

    // Opens `nome` for writing. Throws ErroArquivo naming the file and the system's error.
    ArquivoLinhas(std::string nome, Modo modo);
    // Closes the file; with SubstituiAoFim and no Fecha, removes the file beside it and leaves
    // `nome` as it was.
    ~ArquivoLinhas();
    ArquivoLinhas(const ArquivoLinhas&) = delete;
    ArquivoLinhas& operator=(const ArquivoLinhas&) = delete;

    // Writes `linha` and a line end and flushes them. Throws ErroArquivo.
    void Escreve(std::string_view linha);
    // Closes the file (and with SubstituiAoFim puts it in place). Throws ErroArquivo.
    void Fecha();

  private:
    [[noreturn]] void Recusa(int codigo) const;

    std::string Nome;     // the file as the caller named it
    std::string Escrito;  // the file actually written: Nome, or the one beside it
    std::FILE* Arquivo;   // open until Fecha
};
