// The double trainer's e^x gives its edges, overflow, underflow and NaNs as listed, stays within
// 1 ulp of the correctly rounded result, and has the same bits on every path.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <ostream>
#include <random>
#include <vector>

#include "learning/TreinoDuplo.h"

namespace {

uint64_t BitsDe(double v) {
    uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

double DeBits(uint64_t b) {
    double v;
    std::memcpy(&v, &b, sizeof v);
    return v;
}

// The distance in ulps between two results of e^x (never negative, so their bits are ordered).
uint64_t Ulps(double a, double b) {
    return BitsDe(a) > BitsDe(b) ? BitsDe(a) - BitsDe(b) : BitsDe(b) - BitsDe(a);
}

// The correctly rounded e^x, but for the rare argument where 80 bits cannot tell.
double Referencia(double x) { return static_cast<double>(expl(static_cast<long double>(x))); }

constexpr double Infinito = std::numeric_limits<double>::infinity();

struct Caso {
    const char* Nome;
    double X;
    double Esperado;  // the bits expected; NaN: within 1 ulp of Referencia
};

void PrintTo(const Caso& c, std::ostream* saida) { *saida << c.Nome; }

const Caso Casos[] = {
    {"MaisZero", 0.0, 1.0},
    {"MenosZero", -0.0, 1.0},
    {"Infimo", 1e-300, 1.0},
    {"MenosInfimo", -1e-300, 1.0},
    {"Um", 1.0, NAN},
    {"MenosUm", -1.0, NAN},
    {"MeioLn2", 0.34657359027997264, NAN},  // the edge of the polynomial's interval
    {"Vinte", 20.0, NAN},
    {"MaiorFinito", 709.782712893384, NAN},              // below ln of the largest double
    {"PrimeiroInfinito", 709.78271289338408, Infinito},  // the next double
    {"Setecentos", 710.0, Infinito},
    {"Enorme", 1e308, Infinito},
    {"MaisInfinito", Infinito, Infinito},
    {"PertoDoMenorNormal", -708.39641853226408, NAN},
    {"Subnormal", -720.0, NAN},
    {"MenorSubnormal", -745.1332191019411, DBL_TRUE_MIN},
    {"ArredondaAZero", -745.1332191019412, 0.0},
    {"MenosSetecentosECinquenta", -750.0, 0.0},
    {"MenosEnorme", -1e308, 0.0},
    {"MenosInfinito", -Infinito, 0.0},
};

class ExponencialDuplaCasos : public ::testing::TestWithParam<Caso> {};

TEST_P(ExponencialDuplaCasos, DaOEsperado) {
    const Caso& caso = GetParam();
    const double y = ExponencialDupla(caso.X);
    if (std::isnan(caso.Esperado)) {
        EXPECT_LE(Ulps(y, Referencia(caso.X)), 1u) << y;
        EXPECT_TRUE(std::isfinite(y) && y > 0);
    } else {
        EXPECT_EQ(BitsDe(y), BitsDe(caso.Esperado)) << y;
    }
}

INSTANTIATE_TEST_SUITE_P(ExponencialDupla, ExponencialDuplaCasos, ::testing::ValuesIn(Casos),
                         [](const ::testing::TestParamInfo<Caso>& info) {
                             return std::string(info.param.Nome);
                         });

// A NaN comes back as itself, quieted, sign and payload kept.
TEST(ExponencialDupla, NaNVoltaComoEntrou) {
    const struct {
        uint64_t Entrada, Saida;
    } nans[] = {
        {0x7ff8000000000123, 0x7ff8000000000123},  // quiet, with a payload
        {0xfff8000000000000, 0xfff8000000000000},  // the processor's default NaN
        {0x7ff0000000000001, 0x7ff8000000000001},  // signalling
    };
    for (const auto& nan : nans)
        EXPECT_EQ(BitsDe(ExponencialDupla(DeBits(nan.Entrada))), nan.Saida)
            << std::hex << nan.Entrada;
}

std::vector<double> ArgumentosSorteados(double de, double ate, int32_t quantos) {
    std::mt19937_64 gerador(20261222);
    std::uniform_real_distribution<double> distribuicao(de, ate);
    std::vector<double> x(quantos);
    for (double& v : x) v = distribuicao(gerador);
    return x;
}

// Over the whole range where e^x is neither 0 nor infinite, subnormal results included.
TEST(ExponencialDupla, DentroDeUmUlp) {
    const std::vector<double> x = ArgumentosSorteados(-745.2, 709.79, 1000000);
    std::vector<double> y(x.size());
    CalculaExponencialDupla(CaminhoSimd::Escalar, x, y);
    uint64_t pior = 0;
    for (size_t i = 0; i < x.size(); ++i) pior = std::max(pior, Ulps(y[i], Referencia(x[i])));
    EXPECT_LE(pior, 1u);
}

// Every path, its lanes in every position (an odd count leaves a partial vector), gives the
// plain path's bits on the table, the NaNs and arguments past both ends.
TEST(ExponencialDupla, MesmosBitsEmTodosOsCaminhos) {
    std::vector<double> x = ArgumentosSorteados(-800, 800, 100001);
    for (const Caso& caso : Casos) x.push_back(caso.X);
    x.push_back(DeBits(0x7ff8000000000123));
    x.push_back(DeBits(0xfff8000000000000));
    std::vector<double> escalar(x.size()), vetor(x.size());
    CalculaExponencialDupla(CaminhoSimd::Escalar, x, escalar);
    for (const CaminhoSimd c : CaminhosDisponiveis()) {
        CalculaExponencialDupla(c, x, vetor);
        size_t diferentes = 0;
        for (size_t i = 0; i < x.size(); ++i) diferentes += BitsDe(vetor[i]) != BitsDe(escalar[i]);
        EXPECT_EQ(diferentes, 0u) << NomeDoCaminho(c);
    }
}

}  // namespace
