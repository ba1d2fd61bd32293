/*
 * Checks the conversions between numbers and text in both directions, and the choice of decimal
 * separator from the environment. The writers take the separator as an argument, while LeReal
 * accepts a comma or a point in any text, so neither direction is told of a locale. Tables of rows
 * drive the parameterised tests, and a random round trip ties FormataGeral to LeReal. The last
 * test changes the process's environment variables, and a guard object puts them back after each
 * row.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "plataforma/Erros.h"
#include "plataforma/TextoNumero.h"

namespace {

// The rows pin the general format: 15 significant digits, trailing zeros cut, no sign on zero.
// Rounding comes before the choice of notation: 999999999999999.9 rounds to 1E15 and turns
// scientific, while 0.00009999999999999999 rounds up to 0.0001 and stays fixed. Nome ends up in
// the test's name, so it must be unique and hold only letters, digits or underscores.
struct CasoGeral {
    const char* Nome;
    long double Valor;
    const char* Texto;  // with '?' where the separator goes
};

// '?' stands for the separator, so each row is checked under ',', '.' and a separator that no
// locale has: the separator comes only from the argument.
const CasoGeral CasosGerais[] = {
    {"Zero", 0.0L, "0"},
    {"ZeroNegativo", -0.0L, "0"},
    {"Um", 1.0L, "1"},
    {"Meio", 0.5L, "0?5"},
    {"DecimoLongo", 0.1L, "0?1"},
    {"TresDecimosDouble", static_cast<long double>(0.3), "0?3"},
    {"Negativo", -0.25L, "-0?25"},
    {"UmTerco", 1.0L / 3, "0?333333333333333"},
    {"DoisTercosArredonda", 2.0L / 3, "0?666666666666667"},
    {"QuinzeDigitos", 123456789012345.0L, "123456789012345"},
    {"LimiteInferiorFixo", 0.0001L, "0?0001"},
    {"AbaixoDoLimiteArredondaParaOLimite", 0.00009999999999999999L, "0?0001"},
    {"CientificoPequeno", 0.00001L, "1E-5"},
    {"CientificoComDecimais", 0.00001234L, "1?234E-5"},
    {"CientificoNegativo", -0.00001234L, "-1?234E-5"},
    {"CemTrilhoesFixo", 1e14L, "100000000000000"},
    {"MaiorFixo", 999999999999999.0L, "999999999999999"},
    {"ArredondaParaCientifico", 999999999999999.9L, "1E15"},
    {"QuatrilhaoCientifico", 1e15L, "1E15"},
    {"GrandeCientifico", 1e20L, "1E20"},
    {"GrandeComDecimais", 12345678901234567.0L, "1?23456789012346E16"},
    {"ExpoenteDeTresDigitos", 1.5e-300L, "1?5E-300"},
    {"QuaseUmArredonda", 0.999999999999999949L, "1"},
    {"Pi", 3.14159265358979323846L, "3?14159265358979"},
    {"Sigmoide", 0.7310585786300049L, "0?731058578630005"},
    {"ZerosFinaisCortados", 100.5L, "100?5"},
    {"ForaDoAlcanceDoDouble", 1e4000L, "1E4000"},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CasoGeral; without it a failure would show the row as raw bytes.
void PrintTo(const CasoGeral& caso, std::ostream* saida) { *saida << caso.Nome; }

class FormataGeralTeste : public ::testing::TestWithParam<CasoGeral> {};

// With '?' as the separator the replacement changes nothing, and the row's text is expected as it
// stands.
TEST_P(FormataGeralTeste, EscreveComOSeparadorDado) {
    for (const char separador : {',', '.', '?'}) {
        std::string esperado = GetParam().Texto;
        for (char& c : esperado)
            if (c == '?') c = separador;
        EXPECT_EQ(FormataGeral(GetParam().Valor, separador), esperado) << "separador " << separador;
    }
}

INSTANTIATE_TEST_SUITE_P(Casos, FormataGeralTeste, ::testing::ValuesIn(CasosGerais),
                         [](const auto& info) { return std::string(info.param.Nome); });

// These words are for display only: LeReal refuses NAN and INF, so they do not read back.
TEST(FormataGeral, EscreveValoresNaoFinitosSemFalhar) {
    EXPECT_EQ(FormataGeral(std::numeric_limits<long double>::quiet_NaN(), ','), "NAN");
    EXPECT_EQ(FormataGeral(std::numeric_limits<long double>::infinity(), ','), "INF");
    EXPECT_EQ(FormataGeral(-std::numeric_limits<long double>::infinity(), ','), "-INF");
}

// The values that the file readers meet: any text FormataGeral writes reads back to a value
// that FormataGeral writes the same way, under either separator.
TEST(FormataGeral, TextoLidoDeVoltaEscreveOMesmoTexto) {
    // The fixed seed gives the same values on each run with the same library, so a failure can be
    // repeated.
    std::mt19937_64 gerador(7);
    std::uniform_real_distribution<double> mantissa(-1, 1);
    // Exponents from -40 to 40 reach both the fixed and the scientific notation.
    std::uniform_int_distribution<int> expoente(-40, 40);
    for (int i = 0; i < 20000; ++i) {
        const long double valor = mantissa(gerador) * std::pow(10.0L, expoente(gerador));
        for (const char separador : {',', '.'}) {
            const std::string texto = FormataGeral(valor, separador);
            // Texts are compared, not values, because 15 digits cannot carry all of a long double.
            ASSERT_EQ(FormataGeral(LeReal(texto), separador), texto) << texto;
            // Rounding to 15 digits errs by at most half a unit of the last one. That weighs most
            // when the number starts with 1: 0.000000000000005 against 1 is the 5e-15 allowed
            // here.
            ASSERT_LE(std::fabs(LeReal(texto) - valor), 5e-15L * std::fabs(valor)) << texto;
        }
    }
}

// Valor is a long double literal, so the comparison is not limited to the precision of a double.
struct CasoReal {
    const char* Nome;
    const char* Texto;
    long double Valor;
};

// The range is judged on the whole value, not on the exponent as written: 0,00001E4937 is 1E4932
// and still fits. At the other end 3,6E-4951 lies below the smallest normal number of the 80-bit
// format and must keep its value, while 1E-99999 becomes 0 without an error.
const CasoReal CasosReais[] = {
    {"Virgula", "0,3", 0.3L},
    {"Ponto", "0.3", 0.3L},
    {"Inteiro", "500", 500.0L},
    {"SinalMais", "+2,5", 2.5L},
    {"SinalMenos", "-2.5", -2.5L},
    {"ExpoenteNegativo", "1,234E-5", 1.234e-5L},
    {"ExpoenteMinusculoComSinal", "1.5e+3", 1500.0L},
    {"SemParteInteira", ",5", 0.5L},
    {"SemDecimais", "5.", 5.0L},
    {"ZerosAEsquerda", "000012", 12.0L},
    {"ZeroNegativo", "-0", 0.0L},
    {"QuinzeDigitos", "0,333333333333333", 0.333333333333333L},
    {"MuitosDigitos", "3.14159265358979323846264338327950288", 3.14159265358979323846L},
    {"ExpoenteEnorme", "0,00001E4937", 1e4932L},
    {"AbaixoDoMenorNormal", "3,6E-4951", 3.6e-4951L},
    {"MuitoPequenoViraZero", "1E-99999", 0.0L},
};

// Prints the text being read, since the row's name is already in the test's name.
void PrintTo(const CasoReal& caso, std::ostream* saida) { *saida << caso.Texto; }

class LeRealTeste : public ::testing::TestWithParam<CasoReal> {};

TEST_P(LeRealTeste, LeOValor) {
    const long double lido = LeReal(GetParam().Texto);
    // The match is exact, with no tolerance. The row "-0" passes whichever sign the zero has, as
    // -0.0 equals 0.0.
    EXPECT_EQ(lido, GetParam().Valor) << GetParam().Texto;
}

INSTANTIATE_TEST_SUITE_P(Casos, LeRealTeste, ::testing::ValuesIn(CasosReais),
                         [](const auto& info) { return std::string(info.param.Nome); });

// The whole text must be the number: spaces around it are refused, and so are the forms strtold
// would take, such as 0x10, inf and nan. The last entry is a no-break space before a 1, split in
// two literals so that the 1 is not read as part of the hex escape.
TEST(LeReal, RecusaTextoQueNaoEUmNumeroInteiro) {
    for (const char* texto : {"",
                              " ",
                              "+",
                              "-",
                              ",",
                              "1,2,3",
                              "1.2.3",
                              "1,2.3",
                              "1 ",
                              " 1",
                              "1e",
                              "1E+",
                              "E5",
                              "--1",
                              "+-1",
                              "1?5",
                              "0x10",
                              "inf",
                              "INF",
                              "nan",
                              "NAN",
                              "infinity",
                              "1e5.5",
                              "1 000",
                              "١",
                              "1E2x",
                              "\xc2\xa0"
                              "1"}) {
        EXPECT_THROW(LeReal(texto), ErroConversao) << '"' << texto << '"';
    }
}

// Too large is an error and not infinity, unlike too small, which reads as 0.
TEST(LeReal, RecusaValorGrandeDemaisNomeandoOTexto) {
    try {
        LeReal("1E5000");
        FAIL() << "1E5000 foi aceito";
    } catch (const ErroConversao& erro) {
        EXPECT_NE(std::string(erro.what()).find("1E5000"), std::string::npos) << erro.what();
    }
}

// Both ends of the range are tried with their first neighbour outside: 2147483647 is read and
// 2147483648 refused. A separator or an exponent is refused even where the value is whole, as in
// 1.0 and 1e3.
TEST(LeInteiro, LeSinalEAlcanceDe32Bits) {
    EXPECT_EQ(LeInteiro("0"), 0);
    EXPECT_EQ(LeInteiro("+1"), 1);
    EXPECT_EQ(LeInteiro("-1"), -1);
    EXPECT_EQ(LeInteiro("05"), 5);
    EXPECT_EQ(LeInteiro("2147483647"), 2147483647);
    EXPECT_EQ(LeInteiro("-2147483648"), std::numeric_limits<int32_t>::min());
    for (const char* texto : {"", "+", "-", "  ", " 1", "1 ", "+-1", "1,0", "1.0", "1e3",
                              "2147483648", "-2147483649", "99999999999999999999999", "0x1"})
        EXPECT_THROW(LeInteiro(texto), ErroConversao) << '"' << texto << '"';
}

// Unlike FormataGeral, trailing zeros are kept up to the number of places asked for. In the last
// case nine digits before the point and nine after it make 18, so the remaining five of the 14
// places are zeros.
TEST(FormataFixo, EscreveCasasDecimaisComOSeparadorDado) {
    EXPECT_EQ(FormataFixo(0.25L, 14, ','), "0,25000000000000");
    EXPECT_EQ(FormataFixo(0.25L, 14, '?'), "0?25000000000000");
    EXPECT_EQ(FormataFixo(-0.0L, 2, ','), "0,00");
    EXPECT_EQ(FormataFixo(2.5L, 0, ','), "2");  // rounds half to even, as the C library does
    // Digits past the 18th significant one are written as zeros.
    EXPECT_EQ(FormataFixo(123456789.123456789123L, 14, '.'), "123456789.12345678900000");
}

// Asked for more decimals than 18 significant digits, a value below 1 keeps its leading zeros.
TEST(FormataFixo, ValorMenorQueUmComMuitasCasas) {
    // Four leading zeros, the digits 125 and 23 more zeros make the 30 places.
    EXPECT_EQ(FormataFixo(1.25e-5L, 30, ','), "0,000012500000000000000000000000");
    EXPECT_EQ(FormataFixo(-0.5L, 20, '.'), "-0.50000000000000000000");
}

// The number of places and the separator have no effect on these words.
TEST(FormataFixo, EscreveValoresNaoFinitosSemFalhar) {
    EXPECT_EQ(FormataFixo(std::numeric_limits<long double>::quiet_NaN(), 14, ','), "NAN");
    EXPECT_EQ(FormataFixo(-std::numeric_limits<long double>::infinity(), 14, ','), "-INF");
}

// Sets the three variables for one test and puts back what was there.
class Ambiente {
  public:
    // A null argument removes the variable, while "" sets it to an empty text; the table below
    // uses both. The environment belongs to the whole process, so no other thread should read it
    // while an object of this class is being made or destroyed.
    Ambiente(const char* lcAll, const char* lcNumeric, const char* lang) {
        Define("LC_ALL", lcAll);
        Define("LC_NUMERIC", lcNumeric);
        Define("LANG", lang);
    }
    ~Ambiente() {
        for (const auto& [nome, valor] : Antigos) {
            // An empty optional means the variable did not exist, so it is removed again and not
            // left set to an empty text.
            if (valor)
                setenv(nome.c_str(), valor->c_str(), 1);
            else
                unsetenv(nome.c_str());
        }
    }

  private:
    void Define(const char* nome, const char* valor) {
        const char* antigo = std::getenv(nome);
        // The old value is copied before setenv or unsetenv runs, since either may invalidate the
        // pointer getenv returned.
        Antigos.emplace_back(nome, antigo ? std::optional<std::string>(antigo) : std::nullopt);
        if (valor)
            setenv(nome, valor, 1);
        else
            unsetenv(nome);
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> Antigos;
};

TEST(SeparadorDoAmbiente, SegueAsVariaveisDoAmbiente) {
    struct Caso {
        const char* LcAll;
        const char* LcNumeric;
        const char* Lang;
        char Separador;
    };
    // LC_ALL comes before LC_NUMERIC, and that before LANG. An empty LC_ALL counts as not set, so
    // its row falls to pt_PT and a comma. The region matters as well as the language: de_DE gives
    // a comma, de_CH a point. With nothing set the answer is a point.
    const Caso casos[] = {
        {nullptr, nullptr, "pt_BR.UTF-8", ','},
        {nullptr, nullptr, "en_US.UTF-8", '.'},
        {nullptr, nullptr, "de_DE.UTF-8", ','},
        {nullptr, nullptr, "de_CH.UTF-8", '.'},
        {nullptr, nullptr, "C", '.'},
        {nullptr, nullptr, nullptr, '.'},
        {"en_US.UTF-8", nullptr, "pt_BR", '.'},
        {"", "pt_PT.UTF-8", "en_GB", ','},
        {nullptr, "C.UTF-8", "pt_BR.UTF-8", '.'},
        {nullptr, nullptr, "fr_FR@euro", ','},
    };
    for (const Caso& caso : casos) {
        // The object needs a name to live until the end of the loop body; a temporary would
        // restore the variables before SeparadorDoAmbiente reads them.
        Ambiente ambiente(caso.LcAll, caso.LcNumeric, caso.Lang);
        EXPECT_EQ(SeparadorDoAmbiente(), caso.Separador)
            << (caso.LcAll ? caso.LcAll : "-") << " " << (caso.LcNumeric ? caso.LcNumeric : "-")
            << " " << (caso.Lang ? caso.Lang : "-");
    }
}

}  // namespace
