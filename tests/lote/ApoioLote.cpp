/*
 * Starts a program in a child process and hands its exit status and output back to a test as an
 * Execucao. The usual path forks with the three standard streams on files in a temporary folder,
 * then polls for the end, so a test can read the output or send a signal meanwhile. The terminal
 * variant forks on a pseudo-terminal and reads it until it closes. Both end in the same exec step.
 * The child's pid is the shared state: it is positive only while there is a child still to be
 * waited for.
 */
#include "tests/lote/ApoioLote.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "apoio/PastaTemporaria.h"

// POSIX leaves the declaration of this variable to the program that uses it.
extern char** environ;

namespace {

// The child's environment: `ambiente` plus the sanitizers' settings of this process, so a
// sanitized build checks the program as strictly as the tests.
std::vector<std::string> AmbienteDoFilho(const std::vector<std::string>& ambiente) {
    std::vector<std::string> variaveis = ambiente;
    for (char** v = environ; *v; ++v) {
        const std::string_view variavel(*v);
        for (const std::string_view prefixo : {"ASAN_", "UBSAN_", "LSAN_"})
            if (variavel.substr(0, prefixo.size()) == prefixo) variaveis.emplace_back(variavel);
    }
    return variaveis;
}

// Builds the array exec expects, closed by a null pointer. The pointers lead into `textos`, which
// must outlive the array and stay unchanged.
std::vector<char*> Ponteiros(std::vector<std::string>& textos) {
    std::vector<char*> ponteiros;
    for (std::string& texto : textos) ponteiros.push_back(texto.data());
    ponteiros.push_back(nullptr);
    return ponteiros;
}

// Runs in the child after fork: never returns. Without `outro`, the program is lumivarta-lote;
// with it, argumentos[0], looked for on the PATH of `ambiente`.
[[noreturn]] void ExecutaNoFilho(const std::string& pasta, std::vector<std::string> argumentos,
                                 std::vector<std::string> ambiente, bool outro = false) {
    if (!outro) argumentos.insert(argumentos.begin(), LUMIVARTA_LOTE);
    std::vector<char*> argv = Ponteiros(argumentos);
    std::vector<char*> envp = Ponteiros(ambiente);
    if (chdir(pasta.c_str()) == 0) {
        if (!outro) execve(LUMIVARTA_LOTE, argv.data(), envp.data());
        // execvp takes no environment: it searches the PATH of `environ` and passes that on, so
        // the child's own must be in place first.
        environ = envp.data();
        execvp(argv[0], argv.data());
    }
    // Reached only when chdir or exec failed. _exit skips the exit handlers and stdio buffers
    // copied from the test process, which exit would run and flush a second time.
    _exit(127);
}

// An exit with 3 gives 3; an end by a signal gives -1.
int StatusDe(int estado) { return WIFEXITED(estado) ? WEXITSTATUS(estado) : -1; }

}  // namespace

ProcessoLote::ProcessoLote(const std::string& pasta, const std::vector<std::string>& argumentos,
                           const std::vector<std::string>& ambiente, const std::string& entrada)
    : ProcessoLote(false, pasta, argumentos, ambiente, entrada) {}

ProcessoLote::ProcessoLote(OutroPrograma, const std::string& pasta,
                           const std::vector<std::string>& argumentos,
                           const std::vector<std::string>& ambiente, const std::string& entrada)
    : ProcessoLote(true, pasta, argumentos, ambiente, entrada) {}

ProcessoLote::ProcessoLote(bool outro, const std::string& pasta,
                           const std::vector<std::string>& argumentos,
                           const std::vector<std::string>& ambiente, const std::string& entrada) {
    const std::string saida = Capturas / "saida", erros = Capturas / "erros";
    std::vector<std::string> variaveis = AmbienteDoFilho(ambiente);
    Filho = fork();
    if (Filho == 0) {
        // The files are opened before ExecutaNoFilho changes folder, so a relative `entrada` is
        // looked up from the test's folder, not from `pasta`.
        const int fdSaida = open(saida.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int fdErros = open(erros.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int fdEntrada = open(entrada.c_str(), O_RDONLY);
        if (fdSaida < 0 || fdErros < 0 || fdEntrada < 0) _exit(127);
        dup2(fdEntrada, 0);
        dup2(fdSaida, 1);
        dup2(fdErros, 2);
        ExecutaNoFilho(pasta, argumentos, std::move(variaveis), outro);
    }
}

ProcessoLote::~ProcessoLote() { Mata(); }

void ProcessoLote::Mata() {
    // Covers a failed fork as well as a child already waited for. kill with -1 would signal every
    // process the test may reach.
    if (Filho <= 0) return;
    kill(Filho, SIGKILL);
    waitpid(Filho, nullptr, 0);
    Filho = -1;
}

std::string ProcessoLote::SaidaAteAgora() const { return LeBytes(Capturas / "saida"); }

void ProcessoLote::Sinaliza(int sinal) const {
    if (Filho > 0) kill(Filho, sinal);
}

// Can collect the program once: a second call finds no child, fails the test and gives Status -1.
// After a timeout the output written until then is still returned.
Execucao ProcessoLote::Espera() {
    Execucao execucao;
    // With WNOHANG, waitpid gives 0 while the child runs, so the polling goes on; it fills
    // `estado` when it reaps the child.
    int estado = 0;
    // A program that does not end in five minutes is killed: the test fails instead of hanging.
    if (Filho > 0 && EsperaAte([&] { return waitpid(Filho, &estado, WNOHANG) == Filho; }, 300)) {
        execucao.Status = StatusDe(estado);
        // Once reaped, the pid may be given to another process, so neither Sinaliza nor the
        // destructor may use it again.
        Filho = -1;
    } else {
        ADD_FAILURE() << "o programa não terminou em cinco minutos";
        Mata();
    }
    execucao.Saida = SaidaAteAgora();
    execucao.Erros = LeBytes(Capturas / "erros");
    return execucao;
}

Execucao ExecutaLote(const std::string& pasta, const std::vector<std::string>& argumentos,
                     const std::vector<std::string>& ambiente, const std::string& entrada) {
    return ProcessoLote(pasta, argumentos, ambiente, entrada).Espera();
}

Execucao ExecutaPrograma(const std::string& pasta, const std::vector<std::string>& argumentos,
                         const std::vector<std::string>& ambiente, const std::string& entrada) {
    return ProcessoLote(OutroPrograma{}, pasta, argumentos, ambiente, entrada).Espera();
}

// Checks the condition before the clock, so it is tried at least once, even with `segundos` 0.
bool EsperaAte(const std::function<bool()>& condicao, int segundos) {
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(segundos);
    while (!condicao()) {
        if (std::chrono::steady_clock::now() > limite) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

Execucao ExecutaLoteInterrompido(const std::string& pasta,
                                 const std::vector<std::string>& argumentos,
                                 const std::string& marca) {
    // If `marca` does not appear within the default 60 seconds, no signal is sent and Espera still
    // waits for the program to end.
    ProcessoLote processo(pasta, argumentos);
    if (EsperaAte([&] { return processo.SaidaAteAgora().find(marca) != std::string::npos; })) {
        // A moment for the step after the mark to begin: the signal is meant for it.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        processo.Sinaliza(SIGINT);
    }
    return processo.Espera();
}

Execucao ExecutaLoteNoTerminal(const std::string& pasta,
                               const std::vector<std::string>& argumentos) {
    std::vector<std::string> variaveis = AmbienteDoFilho({"LC_ALL=C", "TERM=dumb"});
    int mestre = -1;
    const pid_t filho = forkpty(&mestre, nullptr, nullptr, nullptr);
    // ExecutaNoFilho does not return, so what follows runs in the test process alone.
    if (filho == 0) ExecutaNoFilho(pasta, argumentos, std::move(variaveis));
    Execucao execucao;
    if (filho < 0) return execucao;
    char bloco[4096];
    // Reads to the end before waiting: a child whose output filled the terminal's buffer would
    // block, and waitpid with it.
    for (;;) {
        const ssize_t lidos = read(mestre, bloco, sizeof bloco);
        if (lidos <= 0) break;  // EIO once the child has closed the terminal
        execucao.Saida.append(bloco, static_cast<std::size_t>(lidos));
    }
    close(mestre);
    int estado = 0;
    if (waitpid(filho, &estado, 0) == filho) execucao.Status = StatusDe(estado);
    return execucao;
}

std::vector<std::string> Com(std::vector<std::string> argumentos,
                             const std::vector<std::string>& mais) {
    // `argumentos` is a copy, so a shared list passed in stays as it was and calls can be nested.
    argumentos.insert(argumentos.end(), mais.begin(), mais.end());
    return argumentos;
}

// "a\n\nb" gives "a" and "": empty lines count, and the unfinished "b" is left out.
std::vector<std::string> Linhas(const std::string& texto) {
    std::vector<std::string> linhas;
    for (std::size_t inicio = 0, fim; (fim = texto.find('\n', inicio)) != std::string::npos;
         inicio = fim + 1)
        linhas.push_back(texto.substr(inicio, fim - inicio));
    return linhas;
}

// Replaces a file of the same name in `pasta`; a copy that fails throws.
void CopiaFixture(const std::string& pasta, const std::string& nome) {
    std::filesystem::copy_file(std::string(LUMIVARTA_FIXTURES) + "/lote/" + nome,
                               std::filesystem::path(pasta) / nome,
                               std::filesystem::copy_options::overwrite_existing);
}
