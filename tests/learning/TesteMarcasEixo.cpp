// The ticks of the error curve's axes: round steps, as many decimals as the step needs, the
// given separator and no grouping, powers of ten written as such on a logarithmic axis.

#include <gtest/gtest.h>

#include <cmath>

#include "learning/MarcasEixo.h"

namespace {

// Joins the tick texts with single spaces, so one string checks their number, order and decimals
// together; no ticks give an empty string.
std::string Textos(const std::vector<MarcaEixo>& marcas) {
    std::string textos;
    for (const MarcaEixo& marca : marcas) textos += (textos.empty() ? "" : " ") + marca.Texto;
    return textos;
}

// PassoMinimo is the smallest step allowed: 0 leaves it free, and 1 keeps an axis of rounds on
// whole numbers.
struct CasoLinear {
    const char* Nome;
    double Minimo, Maximo;
    int MaximoMarcas;
    double PassoMinimo;
    const char* Esperado;
};

const CasoLinear CasosLineares[] = {
    // A loaded network trained long: the errors are tiny, the ticks still differ.
    {"ErrosMinusculos", 0, 1.05e-5, 6, 0, "0,000000 0,000002 0,000004 0,000006 0,000008 0,000010"},
    {"UmAteUmVirgulaZeroCinco", 0, 1.0512, 6, 0, "0,0 0,2 0,4 0,6 0,8 1,0"},
    {"PassoDeCinco", 0, 0.26, 8, 0, "0,00 0,05 0,10 0,15 0,20 0,25"},
    {"FaixaQueNaoComecaEmZero", 0.7305, 0.7342, 5, 0, "0,731 0,732 0,733 0,734"},
    // Thousands are not grouped, as the progress hint writes rounds.
    {"RodadasSemSeparadorDeMilhar", 0, 300000, 7, 1, "0 50000 100000 150000 200000 250000 300000"},
    // Whole rounds: a deep zoom never writes a round with decimals.
    {"RodadasAproximadas", 10.2, 13.9, 20, 1, "11 12 13"},
    {"Negativos", -1, 1, 5, 0, "-1,0 -0,5 0,0 0,5 1,0"},
    {"FaixaVazia", 1, 1, 5, 0, ""},
    {"FaixaInvertida", 2, 1, 5, 0, ""},
};

// GoogleTest finds this by overload and shows the case's name on failure instead of the raw bytes
// of the struct.
void PrintTo(const CasoLinear& caso, std::ostream* saida) { *saida << caso.Nome; }

class MarcasLinearesTabela : public testing::TestWithParam<CasoLinear> {};

TEST_P(MarcasLinearesTabela, PassosRedondosEDecimaisDoPasso) {
    const CasoLinear& caso = GetParam();
    const std::vector<MarcaEixo> marcas =
        MarcasLineares(caso.Minimo, caso.Maximo, caso.MaximoMarcas, caso.PassoMinimo, ',');
    EXPECT_EQ(Textos(marcas), caso.Esperado);
    EXPECT_LE(marcas.size(), static_cast<std::size_t>(caso.MaximoMarcas));
    for (const MarcaEixo& marca : marcas) {
        // The slack absorbs the rounding of a tick that lies on an end of the range.
        EXPECT_GE(marca.Valor, caso.Minimo - 1e-12);
        EXPECT_LE(marca.Valor, caso.Maximo + 1e-12);
    }
}

// The case name becomes part of the test's name, so it must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Casos, MarcasLinearesTabela, testing::ValuesIn(CasosLineares),
                         [](const auto& info) { return std::string(info.param.Nome); });

TEST(MarcasEixo, OSeparadorEODado) {
    EXPECT_EQ(Textos(MarcasLineares(0, 1.0512, 6, 0, '.')), "0.0 0.2 0.4 0.6 0.8 1.0");
    // A character no locale would use shows that the separator is copied as given, not picked from
    // a known pair.
    EXPECT_EQ(Textos(MarcasLineares(0, 1.0512, 6, 0, '?')), "0?0 0?2 0?4 0?6 0?8 1?0");
}

TEST(MarcasEixo, ValorDaMarcaEOMaisProximoDoTexto) {
    // 3 x 0,1 in doubles is 0.30000000000000004; the tick stands at 0.3.
    const std::vector<MarcaEixo> marcas = MarcasLineares(0, 1, 11, 0, ',');
    ASSERT_EQ(marcas.size(), 11u);
    EXPECT_EQ(marcas[3].Valor, 0.3);
    EXPECT_EQ(marcas[7].Valor, 0.7);
}

struct CasoLog {
    const char* Nome;
    double Minimo, Maximo;  // log10 of the ends
    int MaximoMarcas;
    const char* Esperado;
};

// Decades are skipped evenly when too many fit: -30.5 to 0.2 holds 31 whole exponents, every
// second one would make 16 ticks, and every third makes 11, within the limit of 12. Exponents 0
// and 1 are written plainly as 1 and 10.
const CasoLog CasosLog[] = {
    {"ErrosDeDezAMenosCincoAUm", -5, 0, 8, "10⁻⁵ 10⁻⁴ 10⁻³ 10⁻² 10⁻¹ 1"},
    {"RodadasDeUmAUmMilhao", 0, 6, 8, "1 10 10² 10³ 10⁴ 10⁵ 10⁶"},
    {"DecadaSimSalteiaNao", -12, 0, 7, "10⁻¹² 10⁻¹⁰ 10⁻⁸ 10⁻⁶ 10⁻⁴ 10⁻² 1"},
    {"MuitasDecadasDeTresEmTres", -30.5, 0.2, 12,
     "10⁻³⁰ 10⁻²⁷ 10⁻²⁴ 10⁻²¹ 10⁻¹⁸ 10⁻¹⁵ 10⁻¹² 10⁻⁹ 10⁻⁶ 10⁻³ 1"},
    // Zoomed within a decade: the values' own round ticks, at their logarithms.
    {"DentroDeUmaDecada", std::log10(0.0019), std::log10(0.0089), 4, "0,002 0,004 0,006 0,008"},
    {"FaixaVazia", -2, -2, 5, ""},
};

void PrintTo(const CasoLog& caso, std::ostream* saida) { *saida << caso.Nome; }

class MarcasLogTabela : public testing::TestWithParam<CasoLog> {};

TEST_P(MarcasLogTabela, PotenciasDeDezEscritasComoTais) {
    const CasoLog& caso = GetParam();
    const std::vector<MarcaEixo> marcas =
        MarcasLogaritmicas(caso.Minimo, caso.Maximo, caso.MaximoMarcas, ',');
    EXPECT_EQ(Textos(marcas), caso.Esperado);
    EXPECT_LE(marcas.size(), static_cast<std::size_t>(caso.MaximoMarcas));
    for (const MarcaEixo& marca : marcas) {
        // Tick values are logarithms, like the ends of the range, so both sides compare without
        // conversion.
        EXPECT_GE(marca.Valor, caso.Minimo - 1e-9);
        EXPECT_LE(marca.Valor, caso.Maximo + 1e-9);
    }
}

INSTANTIATE_TEST_SUITE_P(Casos, MarcasLogTabela, testing::ValuesIn(CasosLog),
                         [](const auto& info) { return std::string(info.param.Nome); });

// The ends are not whole exponents, so the ticks must start at the first one inside, -3, and not
// at -3.2. The values are compared exactly, with no slack.
TEST(MarcasEixo, PotenciaDeDezFicaNoSeuExpoente) {
    const std::vector<MarcaEixo> marcas = MarcasLogaritmicas(-3.2, -0.5, 5, ',');
    ASSERT_EQ(Textos(marcas), "10⁻³ 10⁻² 10⁻¹");
    EXPECT_EQ(marcas[0].Valor, -3);
    EXPECT_EQ(marcas[2].Valor, -1);
}

TEST(MarcasEixo, LeituraComQuatroAlgarismos) {
    // Rounding is to four significant digits, not four decimals: 123456 becomes 123500 and stays
    // plain, while 1.23456e-5 goes to exponent form.
    const std::pair<double, const char*> casos[] = {{0.0123456, "0,01235"},
                                                    {1.23456e-5, "1,235E-5"},
                                                    {0.5, "0,5"},
                                                    {123456, "123500"},
                                                    {0, "0"},
                                                    {-0.333333, "-0,3333"}};
    for (const auto& [valor, texto] : casos) EXPECT_EQ(TextoLeitura(valor, ','), texto) << valor;
}

}  // namespace
