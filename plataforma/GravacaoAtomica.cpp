#include "plataforma/GravacaoAtomica.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "plataforma/ErroSistema.h"
#include "plataforma/Erros.h"
#include "plataforma/Temporarios.h"

namespace {

// Links followed before giving up, as the system itself does (a link to itself never ends).
constexpr int MaximoLinks = 40;

[[noreturn]] void RecusaGravacao(const std::string& nomeArquivo, const std::string& motivo) {
    throw ErroArquivo(nomeArquivo, 0,
                      "Não foi possível gravar o arquivo \"" + nomeArquivo + "\": " + motivo + ".");
}

std::string Pasta(const std::string& caminho) {
    const auto barra = caminho.rfind('/');
    if (barra == std::string::npos) return ".";
    return barra == 0 ? "/" : caminho.substr(0, barra);
}

std::string NomeSemPasta(const std::string& caminho) {
    const auto barra = caminho.rfind('/');
    return barra == std::string::npos ? caminho : caminho.substr(barra + 1);
}

}  // namespace

int EscreveTudo(int descritor, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(descritor, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

std::string TipoDoArquivo(mode_t modo) {
    if (S_ISDIR(modo)) return "uma pasta";
    if (S_ISCHR(modo)) return "um dispositivo de caracteres";
    if (S_ISBLK(modo)) return "um dispositivo de blocos";
    if (S_ISFIFO(modo)) return "uma FIFO (um canal entre programas)";
    if (S_ISSOCK(modo)) return "um soquete";
    if (S_ISLNK(modo)) return "um link simbólico";
    return "um arquivo especial";
}

std::string DestinoDaGravacao(const std::string& nomeArquivo, struct stat* estado) {
    std::string atual = nomeArquivo;
    for (int link = 0; link <= MaximoLinks; ++link) {
        struct stat lido {};
        // Absent (or behind a part of the path that is not a folder): the file is made there, and
        // the write itself reports what is wrong with the path.
        if (::lstat(atual.c_str(), &lido) != 0) return atual;
        if (S_ISREG(lido.st_mode)) {
            if (estado) *estado = lido;
            return atual;
        }
        if (!S_ISLNK(lido.st_mode)) {
            // A folder keeps the words the system's own refusal has always had here.
            if (S_ISDIR(lido.st_mode)) RecusaGravacao(nomeArquivo, TextoDoErroDoSistema(EISDIR));
            RecusaGravacao(nomeArquivo,
                           (atual == nomeArquivo ? "o nome é de " : "o link leva a ") +
                               TipoDoArquivo(lido.st_mode) +
                               ", não a um arquivo comum; nada foi gravado nem substituído");
        }
        char alvo[PATH_MAX];
        const ssize_t tamanho = ::readlink(atual.c_str(), alvo, sizeof alvo - 1);
        if (tamanho < 0) RecusaGravacao(nomeArquivo, TextoDoErroDoSistema(errno));
        const std::string texto(alvo, static_cast<std::size_t>(tamanho));
        // A relative link is read from the link's own folder.
        atual = texto.starts_with('/') || atual.find('/') == std::string::npos
                    ? texto
                    : Pasta(atual) + "/" + texto;
    }
    RecusaGravacao(nomeArquivo, TextoDoErroDoSistema(ELOOP));
}

GravacaoAtomica::GravacaoAtomica(std::string nomeArquivo) : NomeArquivo(std::move(nomeArquivo)) {
    struct stat estado {};
    estado.st_mode = 0;
    Destino = DestinoDaGravacao(NomeArquivo, &estado);
    Temporario = std::make_unique<ArquivoTemporario>(Pasta(Destino), NomeSemPasta(Destino));
    if (Temporario->ObtemErro()) Recusa(Temporario->ObtemErro());
    // A replaced file keeps its permissions; a new one gets those of the user's umask.
    if (S_ISREG(estado.st_mode)) ::fchmod(Temporario->ObtemDescritor(), estado.st_mode & 07777);
}

GravacaoAtomica::~GravacaoAtomica() = default;

void GravacaoAtomica::Recusa(int codigo) const {
    RecusaGravacao(NomeArquivo, TextoDoErroDoSistema(codigo));
}

int GravacaoAtomica::ObtemDescritor() const { return Temporario->ObtemDescritor(); }

void GravacaoAtomica::Escreve(std::string_view bytes) {
    if (const int erro = EscreveTudo(Temporario->ObtemDescritor(), bytes)) Recusa(erro);
}

void GravacaoAtomica::PoeNoLugar(bool fecha) {
    if (::fsync(Temporario->ObtemDescritor()) != 0) Recusa(errno);
    // Closed before the rename: a close that fails (a full disk over the network) leaves the
    // target whole.
    if (fecha)
        if (const int erro = Temporario->Fecha()) Recusa(erro);
    // The target may have become something else since the new file was opened.
    struct stat estado {};
    if (::lstat(Destino.c_str(), &estado) == 0 && !S_ISREG(estado.st_mode))
        RecusaGravacao(NomeArquivo, "o nome passou a ser de " + TipoDoArquivo(estado.st_mode) +
                                        " durante a gravação; nada foi substituído");
    if (::rename(Temporario->ObtemNome().c_str(), Destino.c_str()) != 0) Recusa(errno);
    Temporario->Conserva();
    // The rename itself reaches the disk with the folder.
    const int pasta = ::open(Pasta(Destino).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (pasta >= 0) {
        ::fsync(pasta);
        ::close(pasta);
    }
}

void GravacaoAtomica::Conclui() { PoeNoLugar(true); }

int GravacaoAtomica::ConcluiMantendoAberto() {
    PoeNoLugar(false);
    return Temporario->Solta();
}

void GravaArquivo(const std::string& nomeArquivo, std::string_view bytes) {
    GravacaoAtomica gravacao(nomeArquivo);
    gravacao.Escreve(bytes);
    gravacao.Conclui();
}
