#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class GravacaoAtomica;

// A UTF-8 text file written one line at a time as results come. Its target is treated as every
// save treats one (GravacaoAtomica.h): a link is written through, and a target that is not a
// regular file is refused before anything is opened.
class ArquivoLinhas {
  public:
    enum class Modo {
        // Each line handed to the system at once after what the file holds, so that `tail -f`
        // shows it and an interruption loses none that was written. The file is held with an
        // exclusive lock from opening to closing: a second writer is refused at once.
        Acrescenta,
        // Into a new file beside it that replaces it only at Fecha: until then, and when Fecha is
        // never reached, the file is as it was.
        SubstituiAoFim
    };

    // Opens `nome` for writing. Throws ErroArquivo naming the file and the system's error, or
    // saying that another program holds it.
    ArquivoLinhas(std::string nome, Modo modo);
    // Closes the file; with SubstituiAoFim and no Fecha, removes the new file and leaves `nome`
    // as it was.
    ~ArquivoLinhas();
    ArquivoLinhas(const ArquivoLinhas&) = delete;
    ArquivoLinhas& operator=(const ArquivoLinhas&) = delete;

    // Writes `linha` and a line end. Throws ErroArquivo.
    void Escreve(std::string_view linha);
    // Closes the file (and with SubstituiAoFim puts it in place). Throws ErroArquivo.
    void Fecha();
    // SubstituiAoFim: puts what has been written in place now, as Fecha would, and goes on
    // writing the lines after it into the file in place. Throws ErroArquivo; the file is then as
    // it was.
    void PoeNoLugar();

    // Acrescenta: the bytes the file holds now. Throws ErroArquivo.
    int64_t Tamanho() const;
    // Acrescenta: cuts the file to its first `tamanho` bytes. Throws ErroArquivo.
    void Corta(int64_t tamanho);
    // Acrescenta: replaces the whole file, as a save does, by what `escreve` hands to the function
    // it is given, and goes on writing after it; the lock is held throughout. Throws ErroArquivo;
    // the file is then as it was.
    void Substitui(const std::function<void(const std::function<void(std::string_view)>&)>& escreve);
    // Acrescenta: why the file could not be locked where its file system keeps no locks (the
    // writing goes on without one); nothing when it is locked.
    const std::optional<std::string>& ObtemAvisoTrava() const { return AvisoTrava; }

  private:
    [[noreturn]] void Recusa(int codigo) const;
    // Takes the exclusive lock of `descritor`, which must still be the file named Destino.
    // False when the name has come to name another file since it was opened.
    bool Trava(int descritor);

    std::string Nome;                           // the file as the caller named it
    std::string Destino;                        // Acrescenta: the file written, links followed
    int Descritor = -1;                         // the file in place, open until Fecha
    std::unique_ptr<GravacaoAtomica> Gravacao;  // SubstituiAoFim: the new file, until Fecha
    std::optional<std::string> AvisoTrava;      // Acrescenta: why there is no lock, if there is none
};
