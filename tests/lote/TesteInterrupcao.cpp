#include <gtest/gtest.h>

#include <csignal>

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
