#include "plataforma/Temporarios.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>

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

// ".<base>.tmp-": every new file of one target begins so; a long name is cut to leave room.
std::string Prefixo(const std::string& base) { return "." + base.substr(0, 200) + ".tmp-"; }

// The process id of a name "<prefixo><pid>-<n>", or 0 when the name is not of that form.
pid_t ProcessoDoNome(std::string_view nome, std::string_view prefixo) {
    if (!nome.starts_with(prefixo)) return 0;
    nome.remove_prefix(prefixo.size());
    const std::size_t traco = nome.find('-');
    if (traco == 0 || traco == std::string_view::npos || traco > 9 || traco + 1 == nome.size())
        return 0;
    if (nome.find_first_not_of("0123456789", traco + 1) != std::string_view::npos) return 0;
    pid_t processo = 0;
    for (std::size_t i = 0; i < traco; ++i) {
        if (nome[i] < '0' || nome[i] > '9') return 0;
        processo = processo * 10 + (nome[i] - '0');
    }
    return processo;
}

// A save killed beyond any handler (kill -9, a power cut) leaves its file; the next save of the
// same target removes it once its process has gone. A process that still runs may be saving.
void RemoveAbandonados(const std::string& pasta, const std::string& prefixo) {
    DIR* diretorio = ::opendir(pasta.c_str());
    if (!diretorio) return;
    while (const dirent* entrada = ::readdir(diretorio)) {
        const pid_t processo = ProcessoDoNome(entrada->d_name, prefixo);
        if (processo <= 0 || processo == ::getpid()) continue;
        if (::kill(processo, 0) != 0 && errno == ESRCH)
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
    const std::string inicio = pasta + "/" + prefixo + FormataInteiro(::getpid()) + "-";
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
