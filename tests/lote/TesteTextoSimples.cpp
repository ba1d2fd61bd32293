// A control character read from a file reaches the terminal escaped: a crafted identification
// cannot send escape sequences through the plain output.

#include <gtest/gtest.h>

#include <string>

#include "apoio/PastaTemporaria.h"
#include "apoio/RedeDeTeste.h"
#include "lote/TextoSimples.h"
#include "tests/lote/ApoioLote.h"

namespace {

TEST(SemControles, EscapaControlesEBytesSoltosEMantemOResto) {
    const struct {
        const char* Nome;
        std::string Texto;
        std::string Mostrado;
    } casos[] = {
        {"texto comum", "Rede \"Ação\" nº 1\n", "Rede \"Ação\" nº 1\n"},
        {"título da janela", "\x1B]0;x\x07", "\\x1B]0;x\\x07"},
        {"cor", "\x1B[31mR", "\\x1B[31mR"},
        {"retorno e tabulação", "a\rb\tc", "a\\x0Db\\x09c"},
        {"nulo e DEL", std::string("a\0b\x7F", 4), "a\\x00b\\x7F"},
        // U+009D, the Windows-1252 byte 0x9D read from a file, and the CSI U+009B.
        {"controles C1", "\xC2\x9D\xC2\x9B", "\\x9D\\x9B"},
        {"bytes que não são UTF-8", "a\xE7\xE3o\xFF", "a\\xE7\\xE3o\\xFF"},
    };
    for (const auto& caso : casos) EXPECT_EQ(SemControles(caso.Texto), caso.Mostrado) << caso.Nome;
}

// End to end: the identification of a crafted file, in the plain report and in a refusal.
TEST(SemControles, SaidaSimplesNaoLevaOsControlesDoArquivo) {
    PastaTemporaria pasta;
    CriaRedeDeTeste({3}, 1, "\x1B]0;tomado\x07\x1B[2J").Grava(pasta / "Estranha.Rede", ',');
    GravaBytes(pasta / "Estranho.Treino",
               "Identifica\xE7\xE3o do Treinamento: T\r\n"
               "N\xFAmero de Padr\xF5"
               "es: \x1B[5m\x9D\r\n");
    const Execucao execucao = ExecutaLote(
        pasta.Caminho,
        {"--continuar", "carregar-rede", "Estranha.Rede", "carregar-treino", "Estranho.Treino"});
    EXPECT_EQ(execucao.Status, 1);
    EXPECT_EQ(execucao.Saida,
              "Rede \"\\x1B]0;tomado\\x07\\x1B[2J\" carregada de Estranha.Rede: 20-3-4.\n");
    EXPECT_NE(execucao.Erros.find("encontrou-se \"\\x1B[5m\\x9D\""), std::string::npos)
        << execucao.Erros;
    for (const std::string& saida : {execucao.Saida, execucao.Erros})
        EXPECT_EQ(saida.find_first_of("\x1B\x07"), std::string::npos) << saida;

    // JSON keeps the text as read, escaped by JSON's own rules.
    const Execucao json = ExecutaLote(pasta.Caminho, {"--json", "carregar-rede", "Estranha.Rede"});
    EXPECT_EQ(LeLinhasJson(json.Saida).at(0)["identificacao"].Texto, "\x1B]0;tomado\x07\x1B[2J");
}

}  // namespace
