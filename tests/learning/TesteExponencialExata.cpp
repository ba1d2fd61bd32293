#include <gtest/gtest.h>

#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <random>
#include <vector>

#include "apoio/BitsReal.h"
#include "learning/ExponencialExata.h"

namespace {

struct Caso {
    const char* Nome;
    long double X;
};

void PrintTo(const Caso& c, std::ostream* saida) { *saida << c.Nome; }

constexpr long double Ln2 = 0xb.17217f7d1cf79acp-4L;

// Each finite argument is tried with its two neighbours as well.
const Caso Casos[] = {
    {"MaisZero", 0.0L},
    {"MenosZero", -0.0L},
    {"MenorSubnormal", LDBL_TRUE_MIN},
    {"MenosMenorSubnormal", -LDBL_TRUE_MIN},
    {"MenorNormal", LDBL_MIN},
    {"MenosMenorNormal", -LDBL_MIN},
    {"Maior", LDBL_MAX},
    {"MenosMaior", -LDBL_MAX},
    {"UltimoFinito", 0xb.17217f7d1cf79abp+10L},    // the next one gives +inf
    {"UltimoNormal", -0xb.16c8c671210eb2fp+10L},   // the next one gives a subnormal
    {"UltimoNaoNulo", -0xb.21dfe7f09e2baa9p+10L},  // the next one gives +0
    {"DoisA15", 0x1p15L},                          // from 2^15 on the result is 0 or infinite
    {"MenosDoisA15", -0x1p15L},
    {"UltimoUmPositivo", 0x1p-64L},   // above it e^x rounds up from 1
    {"UltimoUmNegativo", -0x1p-65L},  // below it e^x rounds down from 1
    {"Minusculo", 0x1p-67L},
    {"MenosMinusculo", -0x1p-67L},
    {"Infimo", 0x1p-200L},
    {"Um", 1.0L},
    {"MenosUm", -1.0L},
    {"Dois", 2.0L},
    {"Dez", 10.0L},
    {"MenosDez", -10.0L},
    {"Cem", 100.0L},
    {"MenosCem", -100.0L},
    {"Mil", 1000.0L},
    {"Mais11356", 11356.0L},
    {"Menos11355", -11355.0L},
    {"Meio", 0.5L},
    {"MenosMeio", -0.5L},
    {"UmEMeio", 1.5L},
    {"DoisEMeio", 2.5L},
    {"MenosDoisEMeio", -2.5L},
    {"Mais11356EMeio", 11356.5L},
    {"Ln2", Ln2},
    {"MenosLn2", -Ln2},
    {"Mais64Ln2", 64 * Ln2},
    {"Mais1000Ln2", 1000 * Ln2},
    {"Menos16000Ln2", -16000 * Ln2},
    {"MeioLn2", Ln2 / 2},  // x log2 e near a half: the nearest integer flips here
    {"MenosMeioLn2", -Ln2 / 2},
    {"Mais3EMeioLn2", 3.5L * Ln2},
    {"Menos100EMeioLn2", -100.5L * Ln2},
    {"MaisInfinito", HUGE_VALL},
    {"MenosInfinito", -HUGE_VALL},
    {"NaNSilencioso", Real(0x7fff, 0xc000000000000000)},
    {"MenosNaNSilencioso", Real(0xffff, 0xc000000000001234)},
    {"NaNSinalizador", Real(0x7fff, 0x8000000000000001)},
    {"MenosNaNSinalizador", Real(0xffff, 0xa5a5a5a5a5a5a5a5)},
    {"Pseudodesnormal", Real(0x0000, 0x8000000000000001)},  // integer bit set, exponent 0
    {"Innormal", Real(0x3fff, 0x4000000000000000)},         // integer bit clear, exponent not 0
    {"InnormalAbaixoDe2A15", Real(0xc00d, 0x4000000000000000)},
    {"InnormalAcimaDe2A15", Real(0x400e, 0x4000000000000000)},
    {"MenosInnormalAcimaDe2A15", Real(0xc00e, 0x0000000000000001)},
    {"PseudoInfinito", Real(0x7fff, 0x0000000000000000)},
    {"MenosPseudoInfinito", Real(0xffff, 0x0000000000000000)},
    {"PseudoNaN", Real(0xffff, 0x4000000000000000)},
};

class ExponencialExataCaso : public testing::TestWithParam<Caso> {};

TEST_P(ExponencialExataCaso, DaOsBitsDeExpl) {
    ASSERT_TRUE(ExponencialExataDisponivel());
    std::vector<long double> argumentos = {GetParam().X};
    if (std::isfinite(GetParam().X)) {
        argumentos.push_back(std::nextafter(GetParam().X, -HUGE_VALL));
        argumentos.push_back(std::nextafter(GetParam().X, HUGE_VALL));
    }
    for (const long double x : argumentos)
        EXPECT_EQ(BitsDe(ExponencialExata(x)), BitsDe(expl(x)))
            << "x = " << testing::PrintToString(BitsDe(x));
}

INSTANTIATE_TEST_SUITE_P(Bordas, ExponencialExataCaso, testing::ValuesIn(Casos),
                         [](const testing::TestParamInfo<Caso>& info) { return info.param.Nome; });

// A small sample of what bench_exponencial checks at length: the range the activation sees and
// every exponent where e^x is neither 1 nor 0 nor infinite.
TEST(ExponencialExata, DaOsBitsDeExplEmArgumentosAleatorios) {
    std::mt19937_64 gerador(12);
    int64_t diferencas = 0;
    for (int i = 0; i < 100000; ++i) {
        const long double ativacao = static_cast<int64_t>(gerador()) * 0x1p-63L * 100;
        const auto expoente = static_cast<uint16_t>(0x3fb0 + gerador() % (0x400e - 0x3fb0));
        const long double faixa =
            Real(expoente | (gerador() & 0x8000), gerador() | 0x8000000000000000);
        for (const long double x : {ativacao, faixa})
            if (!(BitsDe(ExponencialExata(x)) == BitsDe(expl(x)))) ++diferencas;
    }
    EXPECT_EQ(diferencas, 0);
}

#if defined(__x86_64__)

// Loads an x87 control word for the life of the object, then restores the previous one. The
// exception flags are cleared first, or unmasking one already raised would trap at once.
class ControleX87 {
  public:
    explicit ControleX87(uint16_t controle) {
        asm volatile("fnstcw %0" : "=m"(Anterior));
        asm volatile("fnclex\n\tfldcw %0" : : "m"(controle));
    }
    ~ControleX87() { asm volatile("fnclex\n\tfldcw %0" : : "m"(Anterior)); }

  private:
    uint16_t Anterior = 0;  // the control word to restore
};

TEST(ExponencialExata, DisponivelSoComOControlePadrao) {
    EXPECT_TRUE(ExponencialExataDisponivel());
    struct Controle {
        const char* Nome;
        uint16_t Palavra;
    };
    const Controle outros[] = {
        {"para cima", 0x0B7F},
        {"para baixo", 0x077F},
        {"para zero", 0x0F7F},
        {"53 bits", 0x027F},
        {"24 bits", 0x007F},
        {"invalida desmascarada", 0x037E},
        {"estouro desmascarado", 0x0377},
    };
    for (const Controle& outro : outros) {
        ControleX87 controle(outro.Palavra);
        EXPECT_FALSE(ExponencialExataDisponivel()) << outro.Nome;
    }
    EXPECT_TRUE(ExponencialExataDisponivel());
}

TEST(ExponencialExata, EscolheExplForaDoArredondamentoAoMaisProximo) {
    const long double argumentos[] = {-0x1.2345p-3L, 0.75L, 3.25L, -37.1L, 700.2L, -11000.3L};
    for (const int modo : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
        ASSERT_EQ(std::fesetround(modo), 0);
        const FuncaoExponencial exponencial = EscolheExponencial();
        std::vector<Bits> escolhida, biblioteca;
        for (const long double x : argumentos) {
            escolhida.push_back(BitsDe(exponencial(x)));
            biblioteca.push_back(BitsDe(expl(x)));
        }
        std::fesetround(FE_TONEAREST);
        EXPECT_EQ(escolhida, biblioteca) << modo;
    }
    EXPECT_EQ(EscolheExponencial(), &ExponencialExata);
}

#endif

}  // namespace
