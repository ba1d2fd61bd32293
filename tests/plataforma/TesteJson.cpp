// The JSON writer always writes what the reader reads back, and the reader takes exactly JSON's
// grammar, refusing anything else with the column of the fault, nesting too deep included.

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "plataforma/Erros.h"
#include "plataforma/Json.h"
#include "plataforma/LeituraJson.h"

// Expected JSON is spelled out for single texts first; then one object filled by chained calls
// goes through Escreve and LeJson.
TEST(Json, TextosEscapadosENumerosVoltamComoForamEscritos) {
    struct Caso {
        const char* nome;
        std::string texto;
        std::string json;
    };
    const std::vector<Caso> casos = {
        {"aspas e barra", "a\"b\\c", "\"a\\\"b\\\\c\""},
        {"fins de linha e tabulação", "1\n2\r3\t", "\"1\\n2\\r3\\t\""},
        {"controles", std::string("\x01\x1b\x7f", 3), "\"\\u0001\\u001b\\u007f\""},
        {"UTF-8 fica", "Padrões ç €", "\"Padrões ç €\""},
        {"byte que não é UTF-8",
         "a\xff"
         "b",
         "\"a\\ufffdb\""},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        EXPECT_EQ(TextoJson(caso.texto), caso.json);
    }
    // JSON has no token for NaN or infinity, so both become null and the sign is lost.
    EXPECT_EQ(RealJson(std::numeric_limits<long double>::quiet_NaN()), "null");
    EXPECT_EQ(RealJson(-std::numeric_limits<long double>::infinity()), "null");

    ObjetoJson interno;
    interno.Inteiro("k", 1);
    ObjetoJson objeto;
    // The integer is -(2^53 + 1), which a double cannot hold: a detour through one would give
    // -9007199254740992 and fail the exact comparison below.
    objeto.Texto("arquivo", "R\"1\"\n.Rede")
        .Inteiro("n", -9007199254740993)
        .Real("erro", 0.000131561234567891L)
        .Booleano("sim", true)
        .Nulo("nada")
        .Textos("legendas", {"Nó 1", ""})
        .Inteiros("camadas", {20, 10, 4})
        .Reais("saidas", {0.5L, -1e-300L})
        .Objetos("padroes", {interno})
        .Linhas("matriz", {{1, 0}, {}});
    const ValorJson lido = LeJson(objeto.Escreve());
    EXPECT_EQ(lido["arquivo"].Texto, "R\"1\"\n.Rede");
    EXPECT_EQ(lido["n"].Numero, -9007199254740993.0L);
    EXPECT_EQ(lido["erro"].Numero, 0.000131561234567891L);
    EXPECT_TRUE(lido["sim"].Booleano);
    EXPECT_EQ(lido["nada"].Tipo, TipoJson::Nulo);
    EXPECT_EQ(lido["legendas"][1].Texto, "");
    EXPECT_EQ(lido["camadas"][2].Numero, 4);
    EXPECT_EQ(lido["saidas"][1].Numero, -1e-300L);
    EXPECT_EQ(lido["padroes"][0]["k"].Numero, 1);
    // An empty row must stay in its place as an empty list, neither dropped nor turned into null.
    EXPECT_EQ(lido["matriz"][1].Tipo, TipoJson::Lista);
    EXPECT_TRUE(lido["matriz"][1].Lista.empty());
}

TEST(LeituraJson, RecusaOQueNaoEJsonDizendoPorque) {
    struct Caso {
        const char* nome;
        std::string texto;
        std::string motivo;  // empty: accepted
    };
    const std::vector<Caso> casos = {
        {"espaços em volta", " \t{ \"a\" : [ 1 , -0.5e+2 , \"\\u00e7\\ud83d\\ude00\" ] }\r\n", ""},
        {"vazios", "[{},[],\"\"]", ""},
        {"zero à esquerda", "01", "texto depois do valor"},
        {"ponto sem dígitos", "1.", "esperava-se um dígito"},
        {"vírgula no fim da lista", "[1,]", "esperava-se um dígito"},
        {"vírgula no fim do objeto", "{\"a\":1,}", "esperava-se uma chave"},
        {"chave repetida", "{\"a\":1,\"a\":2}", "chave repetida"},
        {"palavra errada", "nul", "esperava-se null"},
        {"escape desconhecido", "\"\\x\"", "escape desconhecido"},
        {"substituto sem par", "\"\\ud800\"", "esperava-se \\u"},
        {"controle num texto", "\"a\tb\"", "caractere de controle num texto"},
        {"texto sem fim", "\"abc", "texto sem fim"},
        {"número grande demais", "1e99999", "número fora do alcance"},
        {"64 níveis", std::string(64, '[') + std::string(64, ']'), ""},
        {"65 níveis", std::string(65, '[') + std::string(65, ']'),
         "listas e objetos aninhados demais (mais de 64)"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        try {
            LeJson(caso.texto);
            // Reached only when LeJson did not throw, so a row with a reason fails here.
            EXPECT_EQ(caso.motivo, "") << "aceito";
        } catch (const ErroLumivarta& erro) {
            const std::string mensagem = erro.what();
            EXPECT_TRUE(mensagem.starts_with("JSON inválido na coluna ")) << mensagem;
            EXPECT_TRUE(mensagem.ends_with(": " + caso.motivo)) << mensagem;
            // Catches the opposite case: a row meant to be accepted that was refused.
            EXPECT_NE(caso.motivo, "") << mensagem;
        }
    }

    // Each level is a call of its own: a line of a million "[" is refused where it goes too deep,
    // not left to overflow the stack.
    try {
        LeJson(std::string(1000000, '['));
        ADD_FAILURE() << "aceito";
    } catch (const ErroLumivarta& erro) {
        // The table leaves the column open; here it is pinned to the first bracket past the 64
        // allowed.
        EXPECT_STREQ(erro.what(),
                     "JSON inválido na coluna 65: listas e objetos aninhados demais (mais de 64)");
    }
}
