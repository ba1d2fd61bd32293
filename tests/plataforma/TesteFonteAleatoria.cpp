#include <gtest/gtest.h>

#include "plataforma/FonteAleatoria.h"

// A source always knows its seed, and seeding it again restarts exactly the sequence a new source
// of that seed gives: so any weights drawn can be drawn again from the seed shown.
TEST(FonteAleatoria, SementeConhecidaESemearDeNovoRepeteASequencia) {
    FonteAleatoria sorteada;
    EXPECT_LE(sorteada.ObtemSemente(), 0x7FFFFFFFu) << "--semente must accept it";
    FonteAleatoria mesma(sorteada.ObtemSemente());
    for (int i = 0; i < 100; ++i) ASSERT_EQ(sorteada.Proximo(), mesma.Proximo()) << i;

    FonteAleatoria fixa(7);
    const long double primeira = fixa.Proximo();
    fixa.Proximo();
    fixa.Semeia(7);
    EXPECT_EQ(fixa.ObtemSemente(), 7u);
    EXPECT_EQ(fixa.Proximo(), primeira);
    fixa.Semeia(8);
    EXPECT_EQ(fixa.Proximo(), FonteAleatoria(8).Proximo());
}
