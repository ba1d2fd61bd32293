/*
 * Catches a file save halfway: a forked child rewrites a large file in a loop while the parent
 * repeatedly stops it, looks for a temporary file in the folder and lets it run on if there is
 * none.
 */
#include "apoio/GravacaoInterrompida.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "plataforma/ArquivoTexto.h"

namespace {

// Enough lines that writing them takes most of each round of the child's loop.
constexpr int NumLinhas = 40000;
const std::string Linha = "uma linha de um arquivo grande, para a gravacao demorar";

}  // namespace

// The 2 counts each line's ending: 40000 lines of 55 + 2 bytes make 2,280,000.
std::size_t TamanhoDaGravacao() { return NumLinhas * (Linha.size() + 2); }

pid_t IniciaGravacoesSeguidas(const std::string& nomeArquivo, void (*prepara)(),
                              bool (*continua)()) {
    const pid_t filho = ::fork();
    if (filho != 0) return filho;
    if (prepara) prepara();
    ArquivoSaida saida(nomeArquivo);
    for (int i = 0; i < NumLinhas; ++i) saida.EscreveLinha(Linha);
    while (!continua || continua()) saida.Salva();
    ::_exit(0);
}

bool ParaDuranteUmaGravacao(pid_t filho, const std::string& pasta) {
    for (int tentativa = 0; tentativa < 2000; ++tentativa) {
        ::kill(filho, SIGSTOP);
        int estado = 0;
        // WUNTRACED makes waitpid report a stopped child too, not just an ended one; a child that
        // has ended gives false here.
        if (::waitpid(filho, &estado, WUNTRACED) != filho || !WIFSTOPPED(estado)) return false;
        // The child stays stopped on a true return, so the caller must continue or kill it.
        if (!TemporariosEm(pasta).empty()) return true;
        ::kill(filho, SIGCONT);
        ::usleep(500);
    }
    return false;
}

std::vector<std::string> TemporariosEm(const std::string& pasta) {
    std::vector<std::string> nomes;
    for (const auto& entrada : std::filesystem::directory_iterator(pasta)) {
        const std::string nome = entrada.path().filename().string();
        if (nome.starts_with(".") && nome.find(".tmp-") != std::string::npos) nomes.push_back(nome);
    }
    return nomes;
}
