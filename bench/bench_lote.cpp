// experimento over 32 seeds of W1 (20-10-4, momentum 0.9, learning rate 0.1, 2000 rounds, the 16
// digits, no early stop) on one thread in both precisions: wall times, the time per network-round
// and the ratio with its target. Then a grid of 12 settings of W1 (20-8-4, 20-10-4 and 20-12-4;
// momentum 0.8 and 0.9; learning rate 0.05 and 0.1) with 32 seeds each, with one run at a time
// and with one per core: wall times, the ratio and whether the two tables are identical. Then the
// peak memory of a sweep of 10^4 runs and of 10^5 runs of a tiny workload (20-2-4, one round),
// which must stay flat as the runs grow.
//
// bench_lote [cores] [repetitions]: the parallel run uses `cores` (by default those the process
// may run on); each configuration is timed `repetitions` times (1 by default) and the fastest
// counts. Pinned to one core (taskset -c 13 bench_lote), the comparison of precisions is on one
// core.

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "apoio/PastaTemporaria.h"
#include "bench/Argumentos.h"
#include "plataforma/Nucleos.h"
#include "plataforma/TextoNumero.h"

extern char** environ;

namespace {

struct Medida {
    double Segundos = 0;  // wall time of the fastest repetition
    int64_t PicoKiB = 0;  // peak resident memory of the program, of the last repetition
    std::string Tabela;   // what the program wrote on standard output
};

// Runs lumivarta-lote once with `argumentos`, its standard output into `saida`; false on failure.
// `picoKiB` gets the program's peak resident memory.
bool Executa(const std::vector<std::string>& argumentos, const std::string& saida,
             int64_t& picoKiB) {
    std::vector<std::string> textos = argumentos;
    textos.insert(textos.begin(), LUMIVARTA_LOTE);
    std::vector<char*> argv;
    for (std::string& texto : textos) argv.push_back(texto.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t acoes;
    posix_spawn_file_actions_init(&acoes);
    posix_spawn_file_actions_addopen(&acoes, 1, saida.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t filho = 0;
    const int erro = posix_spawn(&filho, LUMIVARTA_LOTE, &acoes, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&acoes);
    int estado = 0;
    struct rusage uso {};
    const bool terminou = erro == 0 && wait4(filho, &estado, 0, &uso) == filho;
    picoKiB = uso.ru_maxrss;
    return terminou && WIFEXITED(estado) && WEXITSTATUS(estado) == 0;
}

Medida Mede(const std::vector<std::string>& argumentos, int repeticoes, const std::string& saida) {
    Medida medida;
    for (int r = 0; r < repeticoes; ++r) {
        const auto inicio = std::chrono::steady_clock::now();
        if (!Executa(argumentos, saida, medida.PicoKiB)) {
            std::fputs("bench_lote: lumivarta-lote falhou\n", stderr);
            std::exit(1);
        }
        const double segundos =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
        if (r == 0 || segundos < medida.Segundos) medida.Segundos = segundos;
    }
    medida.Tabela = LeBytes(saida);
    return medida;
}

std::vector<std::string> Experimento(const std::vector<std::string>& grade, int32_t paralelo) {
    const std::string fixtures = LUMIVARTA_FIXTURES;
    std::vector<std::string> argumentos = {"experimento",
                                           "--treino",
                                           fixtures + "/lote/W1.Treino",
                                           "--padroes",
                                           fixtures + "/lote/Digitos.Padrao",
                                           "--paralelo",
                                           FormataInteiro(paralelo)};
    argumentos.insert(argumentos.end(), grade.begin(), grade.end());
    return argumentos;
}

}  // namespace

int main(int argc, char** argv) {
    const int32_t nucleos = LeContagem(argc > 1 ? argv[1] : nullptr, NucleosDisponiveis());
    const int32_t repeticoes = LeContagem(argc > 2 ? argv[2] : nullptr, 1);
    const PastaTemporaria pasta;
    const std::string saida = pasta / "tabela";

    // The double lanes against the exact trainer, whole sweeps on one thread, the runs' tests
    // included; the target is the trainers' own (bench_treino).
    constexpr int32_t Sementes = 32, Rodadas = 2000;
    const std::vector<std::string> sementes = {"--camadas", "10", "--sementes", "1-32"};
    const Medida exata = Mede(Experimento(sementes, 1), repeticoes, saida);
    std::vector<std::string> emDupla = Experimento(sementes, 1);
    emDupla.insert(emDupla.begin(), {"--precisao", "dupla"});
    const Medida dupla = Mede(emDupla, repeticoes, saida);
    const double razaoPrecisoes = exata.Segundos / dupla.Segundos;
    const double metaPrecisoes = 8;
    const bool marcada = dupla.Tabela.rfind("Grade em precisão dupla:", 0) == 0;
    const auto porRodada = [&](const Medida& medida) {
        return FormataFixo(medida.Segundos * 1e6 / (Sementes * Rodadas), 2, '.') + " µs";
    };
    std::string texto =
        "experimento W1, 32 sementes, 2000 rodadas, --paralelo 1\n"
        "  exata: " +
        FormataFixo(exata.Segundos, 3, '.') + " s (" + porRodada(exata) + " por rede-rodada)\n" +
        "  dupla: " + FormataFixo(dupla.Segundos, 3, '.') + " s (" + porRodada(dupla) +
        " por rede-rodada)\n" + "  razão exata / dupla: " + FormataFixo(razaoPrecisoes, 2, '.') +
        " (meta: " + FormataFixo(metaPrecisoes, 1, '.') + "; " +
        (razaoPrecisoes >= metaPrecisoes ? "atingida" : "não atingida") + ")\n" +
        "  tabela da dupla marcada \"Grade em precisão dupla\": " + (marcada ? "sim" : "NÃO") +
        "\n";

    const std::vector<std::string> grade = {
        "--camadas",     "8",        "10",         "12",  "--momento", "0.8,0.9",
        "--aprendizado", "0.05,0.1", "--sementes", "1-32"};
    const Medida sozinho = Mede(Experimento(grade, 1), repeticoes, saida);
    const Medida juntos = Mede(Experimento(grade, nucleos), repeticoes, saida);

    const double razao = sozinho.Segundos / juntos.Segundos;
    const double meta = 0.6 * nucleos;
    const bool iguais = sozinho.Tabela == juntos.Tabela && !sozinho.Tabela.empty();
    texto +=
        "experimento W1, 12 configurações x 32 sementes, 2000 rodadas\n"
        "  --paralelo 1:  " +
        FormataFixo(sozinho.Segundos, 3, '.') + " s\n" + "  --paralelo " + FormataInteiro(nucleos) +
        ": " + FormataFixo(juntos.Segundos, 3, '.') + " s\n" +
        "  razão: " + FormataFixo(razao, 2, '.') + " (meta: " + FormataFixo(meta, 1, '.') +
        " = 0.6 x " + FormataInteiro(nucleos) + " núcleos; " +
        (razao >= meta ? "atingida" : "não atingida") + ")\n" +
        "  tabelas idênticas: " + (iguais ? "sim" : "NÃO") + "\n";

    // Each run's line goes to a file and each run's row to a CSV, as a long sweep writes them.
    texto += "memória de pico, 20-2-4, 1 rodada, --saida e --csv, --paralelo " +
             FormataInteiro(nucleos) + "\n";
    for (const char* sementes : {"1-10000", "1-100000"}) {
        const Medida memoria =
            Mede(Experimento({"--camadas", "2", "--rodadas", "1", "--sementes", sementes, "--saida",
                              pasta / "linhas.jsonl", "--csv", pasta / "linhas.csv"},
                             nucleos),
                 1, saida);
        std::remove((pasta / "linhas.jsonl").c_str());
        texto += "  " + std::string(sementes + 2) +
                 " execuções: " + FormataInteiro(memoria.PicoKiB) + " KiB (" +
                 FormataFixo(memoria.Segundos, 2, '.') + " s)\n";
    }
    std::fputs(texto.c_str(), stdout);
    return iguais && marcada ? 0 : 1;
}
