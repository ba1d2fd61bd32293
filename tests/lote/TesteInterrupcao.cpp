#include <gtest/gtest.h>
#include <sys/wait.h>

#include <csignal>
#include <filesystem>

#include "apoio/GravacaoInterrompida.h"
#include "apoio/PastaTemporaria.h"
#include "lote/Interrupcao.h"

// The first signal asks the work to wind down, the second to abandon what runs; the process goes
// on after both. The third would end it, which the death test shows.
TEST(Interrupcao, PrimeiroEPedidoDepoisSegundoETerceiroEncerra) {
    Interrupcao::Instala();
    EXPECT_EQ(Interrupcao::Contagem(), 0);
    EXPECT_FALSE(Interrupcao::PrimeiroPedido().FoiPedido());
    std::raise(SIGINT);
    EXPECT_EQ(Interrupcao::Contagem(), 1);
    EXPECT_EQ(Interrupcao::UltimoSinal(), SIGINT);
    EXPECT_TRUE(Interrupcao::PrimeiroPedido().FoiPedido());
    EXPECT_FALSE(Interrupcao::SegundoPedido().FoiPedido());
    std::raise(SIGTERM);
    EXPECT_EQ(Interrupcao::UltimoSinal(), SIGTERM);
    EXPECT_TRUE(Interrupcao::SegundoPedido().FoiPedido());
    EXPECT_EXIT(
        {
            std::raise(SIGTERM);
            std::_Exit(0);
        },
        ::testing::KilledBySignal(SIGTERM), "");

    // Installing again starts the counts over, for a program that runs twice in one process.
    Interrupcao::Instala();
    EXPECT_EQ(Interrupcao::Contagem(), 0);
    EXPECT_FALSE(Interrupcao::PrimeiroPedido().FoiPedido());
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
}

namespace {

bool SemSinal() { return Interrupcao::Contagem() == 0; }

void InstalaComDoisSinais() {
    Interrupcao::Instala();
    std::raise(SIGINT);
    std::raise(SIGINT);
}

int Espera(pid_t filho) {
    int estado = 0;
    EXPECT_EQ(waitpid(filho, &estado, 0), filho);
    return estado;
}

}  // namespace

// The first signal is a request: a save under way finishes whole and leaves nothing beside it.
TEST(Interrupcao, PrimeiroSinalDeixaAGravacaoTerminar) {
    PastaTemporaria pasta;
    const pid_t filho = IniciaGravacoesSeguidas(
        pasta / "grande.Rede", [] { Interrupcao::Instala(); }, SemSinal);
    ASSERT_GT(filho, 0);
    ASSERT_TRUE(ParaDuranteUmaGravacao(filho, pasta.Caminho));
    kill(filho, SIGTERM);
    kill(filho, SIGCONT);
    const int estado = Espera(filho);
    EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0) << estado;
    EXPECT_EQ(TemporariosEm(pasta.Caminho), std::vector<std::string>());
    EXPECT_EQ(std::filesystem::file_size(pasta.Caminho / "grande.Rede"), TamanhoDaGravacao());
}

// The third signal ends the program at once, taking the new file of the save under way with it.
TEST(Interrupcao, TerceiroSinalRemoveOArquivoNovoDaGravacao) {
    PastaTemporaria pasta;
    const pid_t filho = IniciaGravacoesSeguidas(pasta / "grande.Rede", InstalaComDoisSinais);
    ASSERT_GT(filho, 0);
    ASSERT_TRUE(ParaDuranteUmaGravacao(filho, pasta.Caminho));
    kill(filho, SIGINT);
    kill(filho, SIGCONT);
    const int estado = Espera(filho);
    EXPECT_TRUE(WIFSIGNALED(estado) && WTERMSIG(estado) == SIGINT) << estado;
    EXPECT_EQ(TemporariosEm(pasta.Caminho), std::vector<std::string>());
}
