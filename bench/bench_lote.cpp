// experimento over 32 seeds of W1 (20-10-4, momentum 0.9, learning rate 0.1, 2000 rounds, the 16
// digits, no early stop), with one run at a time and with one per core: wall times, the ratio and
// whether the two tables are identical.
//
// bench_lote [cores] [repetitions]: the parallel run uses `cores` (all by default); each
// configuration is timed `repetitions` times (2 by default) and the fastest counts.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "apoio/PastaTemporaria.h"
#include "bench/Argumentos.h"
#include "plataforma/TextoNumero.h"

extern char** environ;

namespace {

struct Medida {
    double Segundos = 0;  // wall time of the fastest repetition
    std::string Tabela;   // what the program wrote on standard output
};

// Runs lumivarta-lote once with `argumentos`, its standard output into `saida`; false on failure.
bool Executa(const std::vector<std::string>& argumentos, const std::string& saida) {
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
    return erro == 0 && waitpid(filho, &estado, 0) == filho && WIFEXITED(estado) &&
           WEXITSTATUS(estado) == 0;
}

Medida Mede(int32_t paralelo, int repeticoes, const std::string& saida) {
    const std::string fixtures = LUMIVARTA_FIXTURES;
    const std::vector<std::string> argumentos = {"experimento",
                                                 "--camadas",
                                                 "10",
                                                 "--treino",
                                                 fixtures + "/lote/W1.Treino",
                                                 "--padroes",
                                                 fixtures + "/lote/Digitos.Padrao",
                                                 "--sementes",
                                                 "1-32",
                                                 "--paralelo",
                                                 FormataInteiro(paralelo)};
    Medida medida;
    for (int r = 0; r < repeticoes; ++r) {
        const auto inicio = std::chrono::steady_clock::now();
        if (!Executa(argumentos, saida)) {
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

}  // namespace

int main(int argc, char** argv) {
    const auto maquina = static_cast<int32_t>(std::max(1u, std::thread::hardware_concurrency()));
    const int32_t nucleos = LeContagem(argc > 1 ? argv[1] : nullptr, maquina);
    const int32_t repeticoes = LeContagem(argc > 2 ? argv[2] : nullptr, 2);
    const PastaTemporaria pasta;
    const std::string saida = pasta / "tabela";

    const Medida sozinho = Mede(1, repeticoes, saida);
    const Medida juntos = Mede(nucleos, repeticoes, saida);

    const double razao = sozinho.Segundos / juntos.Segundos;
    const double meta = 0.6 * nucleos;
    const bool iguais = sozinho.Tabela == juntos.Tabela && !sozinho.Tabela.empty();
    const std::string texto =
        "experimento W1, 32 sementes, 20-10-4, 2000 rodadas\n"
        "  --paralelo 1:  " +
        FormataFixo(sozinho.Segundos, 3, '.') + " s\n" + "  --paralelo " + FormataInteiro(nucleos) +
        ": " + FormataFixo(juntos.Segundos, 3, '.') + " s\n" +
        "  razão: " + FormataFixo(razao, 2, '.') + " (meta: " + FormataFixo(meta, 1, '.') +
        " = 0.6 x " + FormataInteiro(nucleos) + " núcleos; " +
        (razao >= meta ? "atingida" : "não atingida") + ")\n" +
        "  tabelas idênticas: " + (iguais ? "sim" : "NÃO") + "\n";
    std::fputs(texto.c_str(), stdout);
    return iguais ? 0 : 1;
}
