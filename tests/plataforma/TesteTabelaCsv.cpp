// The one CSV dialect: UTF-8 without a byte-order mark, LF, ';' under a decimal comma and ','
// under a point, quotes only where a cell needs them.

#include <gtest/gtest.h>

#include <vector>

#include "apoio/PastaTemporaria.h"
#include "plataforma/Erros.h"
#include "plataforma/TabelaCsv.h"
#include "plataforma/Utf8.h"

namespace {

struct Caso {
    const char* Nome;
    std::vector<std::string> Celulas;
    char SeparadorDecimal;
    const char* Linha;
};

const Caso Casos[] = {
    {"VirgulaDecimalSeparaPorPontoEVirgula", {"Rodada", "0,25", ""}, ',', "Rodada;0,25;"},
    {"PontoDecimalSeparaPorVirgula", {"Rodada", "0.25", ""}, '.', "Rodada,0.25,"},
    // A comma is no cell separator under a decimal comma: no quotes for it.
    {"SoOSeparadorDaTabelaPedeAspas", {"a,b", "c;d"}, ',', "a,b;\"c;d\""},
    {"SoOSeparadorDaTabelaPedeAspasNoPonto", {"a,b", "c;d"}, '.', "\"a,b\",c;d"},
    {"AspasDobradas", {"dito \"assim\""}, ',', "\"dito \"\"assim\"\"\""},
    {"UmaCelulaVazia", {""}, ',', ""},
    {"Nenhuma", {}, ',', ""},
};

void PrintTo(const Caso& caso, std::ostream* saida) { *saida << caso.Nome; }

class LinhaCsvTabela : public testing::TestWithParam<Caso> {};

TEST_P(LinhaCsvTabela, CelulasSeparadasEAspasOndePrecisa) {
    const Caso& caso = GetParam();
    EXPECT_EQ(MontaLinhaCsv(caso.Celulas, caso.SeparadorDecimal), caso.Linha);
}

INSTANTIATE_TEST_SUITE_P(Casos, LinhaCsvTabela, testing::ValuesIn(Casos),
                         [](const auto& info) { return std::string(info.param.Nome); });

// What a data tool reads: the file's bytes are the UTF-8 text itself, accents and the middle dot
// included, with one LF after each row and nothing before the first.
TEST(TabelaCsv, GravaUtf8SemMarcaComLfQueSeLeDeVoltaComoUtf8) {
    PastaTemporaria pasta;
    TabelaCsv tabela(pasta / "t.csv", ',');
    tabela.EscreveLinha({"Padrão", "20-10-4 · momento 0,9"});
    tabela.EscreveLinha({"1", "0,125"});
    tabela.Salva();
    const std::string bytes = LeBytes(pasta / "t.csv");
    EXPECT_EQ(bytes, "Padr\xC3\xA3o;20-10-4 \xC2\xB7 momento 0,9\n1;0,125\n");
    EXPECT_FALSE(bytes.starts_with("\xEF\xBB\xBF"));
    std::u32string lido;
    for (std::size_t pos = 0; pos < bytes.size();) {
        const CaractereUtf8 c = DecodificaUtf8(bytes, pos);
        ASSERT_NE(c.Tamanho, 0u) << "not UTF-8 at byte " << pos;
        lido += c.Codigo;
        pos += c.Tamanho;
    }
    EXPECT_EQ(lido, U"Padrão;20-10-4 · momento 0,9\n1;0,125\n");
}

TEST(TabelaCsv, CelulaComQuebraDeLinhaERecusadaENadaSeGrava) {
    PastaTemporaria pasta;
    TabelaCsv tabela(pasta / "t.csv", '.');
    tabela.EscreveLinha({"a"});
    try {
        tabela.EscreveLinha({"b\nc"});
        FAIL() << "the row was taken";
    } catch (const ErroArquivo& erro) {
        EXPECT_EQ(erro.Linha, 2);
    }
    EXPECT_EQ(pasta.ContaArquivos(), 0);
}

}  // namespace
