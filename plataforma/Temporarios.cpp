#include "plataforma/Temporarios.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <optional>
#include <string_view>

#include "plataforma/TextoNumero.h"

namespace {

// Saves that may be under way at once in one process; a save beyond them still removes its file
// when it ends, and the sweep of files of ended processes covers it after a signal.
constexpr int NumVagas = 16;

enum EstadoVaga : int { Livre, Escrevendo, Pendente };

// One pending file's name, readable by a signal handler once Estado says Pendente.
struct Vaga {
    std::atomic<int> Estado{Livre};
    char Nome[PATH_MAX];
};
static_assert(std::atomic<int>::is_always_lock_free);

Vaga Vagas[NumVagas];

// ".<base>.tmp-": every new file of one target begins so; a long name is cut to leave room for
// the host's name, the process id and the counter within the 255 bytes of a name.
std::string Prefixo(const std::string& base) { return "." + base.substr(0, 150) + ".tmp-"; }

// This machine's name as the new files carry it: at most 64 bytes, without "/", never empty.
const std::string& NomeDoHospedeiro() {
    static const std::string nome = [] {
        char texto[256] = {};
        if (::gethostname(texto, sizeof texto - 1) != 0 || texto[0] == '\0') return std::string("?");
        std::string lido(texto, ::strnlen(texto, 64));
        for (char& c : lido)
            if (c == '/') c = '_';
        return lido;
    }();
    return nome;
}

bool SoDigitos(std::string_view texto) {
    return !texto.empty() && texto.size() <= 10 &&
           texto.find_first_not_of("0123456789") == std::string_view::npos;
}

// Who made a new file: its machine (empty for a name of the older form "<prefixo><pid>-<n>",
// which named no machine) and its process id. Nothing for a name of neither form.
struct Autor {
    std::string_view Hospedeiro;
    pid_t Processo = 0;
};

std::optional<Autor> AutorDoNome(std::string_view nome, std::string_view prefixo) {
    if (!nome.starts_with(prefixo)) return std::nullopt;
    nome.remove_prefix(prefixo.size());
    // "<host>-<pid>-<n>": read from the right, since a host's name may hold "-".
    const std::size_t ultimo = nome.rfind('-');
    if (ultimo == std::string_view::npos || !SoDigitos(nome.substr(ultimo + 1)))
        return std::nullopt;
    const std::string_view antes = nome.substr(0, ultimo);
    const std::size_t penultimo = antes.rfind('-');
    Autor autor;
    const std::string_view processo =
        penultimo == std::string_view::npos ? antes : antes.substr(penultimo + 1);
    if (!SoDigitos(processo) || processo.size() > 9) return std::nullopt;
    if (penultimo != std::string_view::npos) {
        autor.Hospedeiro = antes.substr(0, penultimo);
        if (autor.Hospedeiro.empty()) return std::nullopt;
    }
    for (const char c : processo) autor.Processo = autor.Processo * 10 + (c - '0');
    return autor;
}

// A save killed beyond any handler (kill -9, a power cut) leaves its file; the next save of the
// same target on the same machine removes it once its process has gone. A process that still
// runs may be saving; and a file of another machine (a folder shared over the network) is that
// machine's to judge, since its process ids mean nothing here. A name of the older form, without
// a machine, is judged here as it always was.
void RemoveAbandonados(const std::string& pasta, const std::string& prefixo) {
    DIR* diretorio = ::opendir(pasta.c_str());
    if (!diretorio) return;
    while (const dirent* entrada = ::readdir(diretorio)) {
        const std::optional<Autor> autor = AutorDoNome(entrada->d_name, prefixo);
        if (!autor || autor->Processo <= 0) continue;
        if (!autor->Hospedeiro.empty() && autor->Hospedeiro != NomeDoHospedeiro()) continue;
        if (autor->Processo == ::getpid()) continue;
        if (::kill(autor->Processo, 0) != 0 && errno == ESRCH)
            ::unlinkat(::dirfd(diretorio), entrada->d_name, 0);
    }
    ::closedir(diretorio);
}

extern "C" void RemoveEEncerra(int sinal) {
    RemoveTemporariosPendentes();
    std::signal(sinal, SIG_DFL);
    std::raise(sinal);
}

}  // namespace

ArquivoTemporario::ArquivoTemporario(const std::string& pasta, const std::string& base) {
    const std::string prefixo = Prefixo(base);
    RemoveAbandonados(pasta, prefixo);
    static std::atomic<unsigned> contador{0};
    const std::string inicio =
        pasta + "/" + prefixo + NomeDoHospedeiro() + "-" + FormataInteiro(::getpid()) + "-";
    for (int tentativa = 0;; ++tentativa) {
        Nome = inicio + FormataInteiro(contador++);
        // Registered before it exists, so no signal finds it created and unknown.
        Registra();
        Descritor = ::open(Nome.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (Descritor >= 0) return;
        const int erro = errno;
        Libera();  // the name, if taken, is another file's
        Nome.clear();
        if (erro != EEXIST || tentativa >= 100) {
            Erro = erro;
            return;
        }
    }
}

ArquivoTemporario::~ArquivoTemporario() {
    if (Descritor >= 0) ::close(Descritor);
    if (!Nome.empty()) ::unlink(Nome.c_str());
    Libera();
}

int ArquivoTemporario::Fecha() {
    const int resultado = ::close(Descritor);
    Descritor = -1;
    return resultado == 0 ? 0 : errno;
}

int ArquivoTemporario::Solta() {
    const int descritor = Descritor;
    Descritor = -1;
    return descritor;
}

void ArquivoTemporario::Conserva() {
    Libera();
    Nome.clear();
}

void ArquivoTemporario::Registra() {
    if (Nome.size() >= PATH_MAX) return;
    for (int i = 0; i < NumVagas; ++i) {
        int livre = Livre;
        if (!Vagas[i].Estado.compare_exchange_strong(livre, Escrevendo, std::memory_order_acquire))
            continue;
        std::memcpy(Vagas[i].Nome, Nome.c_str(), Nome.size() + 1);
        Vagas[i].Estado.store(Pendente, std::memory_order_release);
        Vaga = i;
        return;
    }
}

void ArquivoTemporario::Libera() {
    if (Vaga < 0) return;
    Vagas[Vaga].Estado.store(Livre, std::memory_order_release);
    Vaga = -1;
}

void RemoveTemporariosPendentes() {
    for (Vaga& vaga : Vagas)
        if (vaga.Estado.load(std::memory_order_acquire) == Pendente) ::unlink(vaga.Nome);
}

void InstalaRemocaoDeTemporariosAoSinal() {
    struct sigaction acao = {};
    acao.sa_handler = RemoveEEncerra;
    sigemptyset(&acao.sa_mask);
    for (const int sinal : {SIGINT, SIGTERM, SIGHUP}) sigaction(sinal, &acao, nullptr);
}
