#pragma once

#include <sys/stat.h>

#include <memory>
#include <string>
#include <string_view>

class ArquivoTemporario;

// Every file either program writes goes through here, so every output treats its target alike:
// - a symbolic link is written through to the file it names, which is replaced while the link
//   stays a link (a chain of links is followed to its end, also to a file not yet there);
// - a target that exists and is not a regular file (a folder, a device, a FIFO, a socket) is
//   refused with a message naming it, and nothing is opened or replaced.

// The file a write to `nomeArquivo` reaches: the name itself, or the end of its chain of links.
// When that file exists, `estado` gets its stat. Throws ErroArquivo naming `nomeArquivo` when it
// exists and is not a regular file, or when the chain cannot be followed.
std::string DestinoDaGravacao(const std::string& nomeArquivo, struct stat* estado = nullptr);

// A whole file written into a new file beside the one it replaces and put in place at once: the
// new file lives in the folder of the file replaced (so the rename stays on one disk), is forced
// to the disk and renamed over it, and the folder is forced after it. A replaced file keeps its
// permission bits; a new one gets those of the user's umask. Until Conclui the target is as it
// was; an object destroyed before Conclui removes its new file and leaves the target untouched.
class GravacaoAtomica {
  public:
    // Opens the new file for `nomeArquivo`. Throws ErroArquivo naming it and the system's error,
    // or refusing a target that is not a regular file.
    explicit GravacaoAtomica(std::string nomeArquivo);
    ~GravacaoAtomica();
    GravacaoAtomica(const GravacaoAtomica&) = delete;
    GravacaoAtomica& operator=(const GravacaoAtomica&) = delete;

    // Appends `bytes` to the new file. Throws ErroArquivo; the target stays as it was.
    void Escreve(std::string_view bytes);
    // Puts the new file in place of the target. Throws ErroArquivo; the target stays as it was.
    void Conclui();
    // The same, keeping the file open: the descriptor, now of the target, is the caller's to
    // close. Throws as Conclui.
    int ConcluiMantendoAberto();

    // The descriptor of the new file, for what must be done to it before it is in place (a lock).
    int ObtemDescritor() const;
    const std::string& ObtemNomeArquivo() const { return NomeArquivo; }

  private:
    [[noreturn]] void Recusa(int codigo) const;
    void PoeNoLugar(bool fecha);

    std::string NomeArquivo;                         // the target as the caller named it
    std::string Destino;                             // the file replaced: the end of its links
    std::unique_ptr<ArquivoTemporario> Temporario;   // the new file, until it is in place
};

// Writes all of `bytes` to `descritor`, going on after short writes and interruptions. Gives 0, or
// the system's error.
int EscreveTudo(int descritor, std::string_view bytes);

// Writes `bytes` as the whole file `nomeArquivo`, as GravacaoAtomica does.
void GravaArquivo(const std::string& nomeArquivo, std::string_view bytes);

// The Portuguese words for the kind of a file that is not a regular one: "uma pasta",
// "um dispositivo de caracteres", "uma FIFO", "um soquete"...
std::string TipoDoArquivo(mode_t modo);
