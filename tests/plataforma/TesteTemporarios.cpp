#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "apoio/GravacaoInterrompida.h"
#include "apoio/PastaTemporaria.h"
#include "plataforma/ArquivoTexto.h"
#include "plataforma/Temporarios.h"
#include "plataforma/TextoNumero.h"

namespace {

// A signal that ends the program in the middle of a save, with the handlers the window installs:
// the program dies of that signal, the new file goes with it, and the target is absent or whole.
TEST(Temporarios, SinalDuranteAGravacaoNaoDeixaOArquivoNovo) {
    for (const int sinal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(sinal));
        PastaTemporaria pasta;
        const pid_t filho =
            IniciaGravacoesSeguidas(pasta / "grande.Rede", InstalaRemocaoDeTemporariosAoSinal);
        ASSERT_GT(filho, 0);
        ASSERT_TRUE(ParaDuranteUmaGravacao(filho, pasta.Caminho));
        kill(filho, sinal);
        kill(filho, SIGCONT);
        int estado = 0;
        ASSERT_EQ(waitpid(filho, &estado, 0), filho);
        EXPECT_TRUE(WIFSIGNALED(estado) && WTERMSIG(estado) == sinal) << estado;
        EXPECT_EQ(TemporariosEm(pasta.Caminho), std::vector<std::string>());
        if (std::filesystem::exists(pasta.Caminho / "grande.Rede")) {
            EXPECT_EQ(std::filesystem::file_size(pasta.Caminho / "grande.Rede"),
                      TamanhoDaGravacao());
        }
    }
}

// A process id that surely no longer runs: a child that has exited and been waited for.
pid_t ProcessoTerminado() {
    const pid_t filho = fork();
    if (filho == 0) _exit(0);
    waitpid(filho, nullptr, 0);
    return filho;
}

// kill -9 cannot be caught: the next save of the same target removes what such a save left, and
// only that. A file of a process that still runs (here init) may be a save under way.
TEST(Temporarios, GravacaoRemoveOsArquivosNovosDeProcessosQueNaoRodamMais) {
    PastaTemporaria pasta;
    const std::string morto = FormataInteiro(ProcessoTerminado());
    const std::string abandonado = ".R1.Rede.tmp-" + morto + "-0";
    const std::vector<std::string> mantidos = {
        ".R1.Rede.tmp-1-3",              // init runs
        ".R2.Rede.tmp-" + morto + "-0",  // another target
        ".R1.Rede.tmp-" + morto + "-x",  // not a name a save makes
        ".R1.Rede.tmp-" + morto,
        "R1.Rede.tmp-" + morto + "-0",
    };
    GravaBytes(pasta / abandonado, "parcial");
    for (const std::string& nome : mantidos) GravaBytes(pasta / nome, "parcial");

    ArquivoSaida saida(pasta / "R1.Rede");
    saida.EscreveLinha("nova");
    saida.Salva();

    EXPECT_FALSE(std::filesystem::exists(pasta.Caminho / abandonado));
    for (const std::string& nome : mantidos)
        EXPECT_TRUE(std::filesystem::exists(pasta.Caminho / nome)) << nome;
    EXPECT_EQ(LeBytes(pasta / "R1.Rede"), "nova\r\n");
}

// In a folder shared between machines a process id means something only on the machine that made
// the file: a save removes the abandoned files of its own machine and never another machine's.
TEST(Temporarios, GravacaoSoRemoveOsArquivosNovosDeProcessosDestaMaquina) {
    PastaTemporaria pasta;
    char hospedeiro[256] = {};
    ASSERT_EQ(gethostname(hospedeiro, sizeof hospedeiro - 1), 0);
    const std::string morto = FormataInteiro(ProcessoTerminado());
    const std::string desta = ".R1.Rede.tmp-" + std::string(hospedeiro) + "-" + morto + "-0";
    const std::vector<std::string> mantidos = {
        ".R1.Rede.tmp-outra-maquina-" + morto + "-0",      // its process may run there
        ".R1.Rede.tmp-" + std::string(hospedeiro) + "-1-0",  // init runs
        ".R1.Rede.tmp--" + morto + "-0",                    // no machine: not a name saves make
    };
    GravaBytes(pasta / desta, "parcial");
    for (const std::string& nome : mantidos) GravaBytes(pasta / nome, "parcial");

    ArquivoSaida saida(pasta / "R1.Rede");
    saida.EscreveLinha("nova");
    saida.Salva();

    EXPECT_FALSE(std::filesystem::exists(pasta.Caminho / desta));
    for (const std::string& nome : mantidos)
        EXPECT_TRUE(std::filesystem::exists(pasta.Caminho / nome)) << nome;

    // A save under way carries this machine's name, after the target's.
    PastaTemporaria outra;
    const pid_t filho = IniciaGravacoesSeguidas(outra / "grande.Rede");
    ASSERT_TRUE(ParaDuranteUmaGravacao(filho, outra.Caminho));
    const std::vector<std::string> novos = TemporariosEm(outra.Caminho);
    const std::string novo = novos.empty() ? "" : novos.front();
    kill(filho, SIGKILL);
    waitpid(filho, nullptr, 0);
    EXPECT_EQ(novo.rfind(".grande.Rede.tmp-" + std::string(hospedeiro) + "-" + FormataInteiro(filho) +
                             "-",
                         0),
              0u)
        << novo;
}

}  // namespace
