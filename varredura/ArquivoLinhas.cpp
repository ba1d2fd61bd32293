#include "varredura/ArquivoLinhas.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "plataforma/ErroSistema.h"
#include "plataforma/Erros.h"
#include "plataforma/GravacaoAtomica.h"

ArquivoLinhas::ArquivoLinhas(std::string nome, Modo modo) : Nome(std::move(nome)) {
    if (modo == Modo::SubstituiAoFim) {
        Gravacao = std::make_unique<GravacaoAtomica>(Nome);
        return;
    }
    // A name that comes to name another file between the opening and the lock (another program
    // has just replaced it) is opened again: the lock is always on the file the name names.
    for (int tentativa = 0;; ++tentativa) {
        Destino = DestinoDaGravacao(Nome);
        // Not blocked by a FIFO put there since: it is then refused below, unopened for writing.
        const int descritor = ::open(
            Destino.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
            0666);
        if (descritor < 0) Recusa(errno);
        struct stat estado {};
        if (::fstat(descritor, &estado) != 0 || !S_ISREG(estado.st_mode)) {
            ::close(descritor);
            DestinoDaGravacao(Nome);  // names what it has become
            Recusa(EINVAL);
        }
        ::fcntl(descritor, F_SETFL, O_APPEND);
        if (Trava(descritor)) {
            Descritor = descritor;
            return;
        }
        ::close(descritor);
        if (tentativa == 10) Recusa(EAGAIN);
    }
}

ArquivoLinhas::~ArquivoLinhas() {
    if (Descritor >= 0) ::close(Descritor);
}

void ArquivoLinhas::Recusa(int codigo) const {
    throw ErroArquivo(Nome, 0,
                      "Não foi possível gravar o arquivo \"" + Nome +
                          "\": " + TextoDoErroDoSistema(codigo) + ".");
}

bool ArquivoLinhas::Trava(int descritor) {
    // A lock of the open file, not of the process: no other descriptor of the same file that the
    // program opens and closes (to read it back) lets it go, and it ends with the program however
    // the program ends. Such locks are the byte-range locks NFS carries to its server, so they
    // hold between machines sharing the folder.
    struct flock trava {};
    trava.l_type = F_WRLCK;
    trava.l_whence = SEEK_SET;
    int resultado = ::fcntl(descritor, F_OFD_SETLK, &trava);
    if (resultado != 0 && errno == EINVAL) resultado = ::fcntl(descritor, F_SETLK, &trava);
    if (resultado != 0) {
        const int erro = errno;
        if (erro == EAGAIN || erro == EACCES) {
            ::close(descritor);
            throw ErroArquivo(Nome, 0,
                              "o arquivo \"" + Nome +
                                  "\" está sendo gravado agora por outro experimento, que o mantém "
                                  "travado (a mesma tarefa iniciada duas vezes?); espere que ele "
                                  "termine, ou dê outro arquivo");
        }
        AvisoTrava = "o arquivo \"" + Nome + "\" não pôde ser travado (" +
                     TextoDoErroDoSistema(erro) +
                     "): nada impede que outro experimento o grave ao mesmo tempo";
    }
    struct stat aberto {}, nomeado {};
    return ::fstat(descritor, &aberto) == 0 && ::stat(Destino.c_str(), &nomeado) == 0 &&
           aberto.st_dev == nomeado.st_dev && aberto.st_ino == nomeado.st_ino;
}

void ArquivoLinhas::Escreve(std::string_view linha) {
    std::string texto;
    texto.reserve(linha.size() + 1);
    texto.append(linha).push_back('\n');
    if (Gravacao) {
        Gravacao->Escreve(texto);
        return;
    }
    if (const int erro = EscreveTudo(Descritor, texto)) Recusa(erro);
}

void ArquivoLinhas::Fecha() {
    if (Gravacao) {
        const std::unique_ptr<GravacaoAtomica> gravacao = std::move(Gravacao);
        gravacao->Conclui();
        return;
    }
    if (Descritor < 0) return;
    const int descritor = Descritor;
    Descritor = -1;
    if (::close(descritor) != 0) Recusa(errno);
}

void ArquivoLinhas::PoeNoLugar() {
    if (!Gravacao) return;
    const std::unique_ptr<GravacaoAtomica> gravacao = std::move(Gravacao);
    Descritor = gravacao->ConcluiMantendoAberto();
    ::fcntl(Descritor, F_SETFL, O_APPEND);
}

int64_t ArquivoLinhas::Tamanho() const {
    struct stat estado {};
    if (::fstat(Descritor, &estado) != 0) Recusa(errno);
    return static_cast<int64_t>(estado.st_size);
}

void ArquivoLinhas::Corta(int64_t tamanho) {
    if (::ftruncate(Descritor, static_cast<off_t>(tamanho)) != 0) Recusa(errno);
}

void ArquivoLinhas::Substitui(
    const std::function<void(const std::function<void(std::string_view)>&)>& escreve) {
    GravacaoAtomica nova(Nome);
    // Locked before it takes the name, so no writer that opens the name after finds it free.
    struct flock trava {};
    trava.l_type = F_WRLCK;
    trava.l_whence = SEEK_SET;
    ::fcntl(nova.ObtemDescritor(), F_OFD_SETLK, &trava);
    escreve([&](std::string_view bytes) { nova.Escreve(bytes); });
    const int descritor = nova.ConcluiMantendoAberto();
    ::fcntl(descritor, F_SETFL, O_APPEND);
    ::close(Descritor);
    Descritor = descritor;
}
