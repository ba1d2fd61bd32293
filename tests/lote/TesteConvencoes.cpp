// What a command-line user expects of lumivarta-lote: --version, a load step that finds the file
// its save step wrote, "-" for standard input.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "apoio/PastaTemporaria.h"
#include "lote/Argumentos.h"
#include "lote/Manual.h"
#include "lote/Passos.h"
#include "tests/lote/ApoioLote.h"

namespace {

// The JSON objects of a run of `passos`, which must end with `status`; `entrada` is its standard
// input.
std::vector<ValorJson> PassosJson(const std::string& pasta, std::vector<std::string> passos,
                                  int status, const std::string& entrada = "/dev/null") {
    passos.insert(passos.begin(), "--json");
    const Execucao execucao = ExecutaLote(pasta, passos, {"LC_ALL=C"}, entrada);
    EXPECT_EQ(execucao.Status, status) << execucao.Saida << execucao.Erros;
    return LeLinhasJson(execucao.Saida);
}

TEST(Convencoes, VersaoDoProjeto) {
    PastaTemporaria pasta;
    const Execucao execucao = ExecutaLote(pasta.Caminho, {"--version"});
    EXPECT_EQ(execucao.Status, 0);
    EXPECT_EQ(execucao.Saida, "lumivarta-lote " LUMIVARTA_VERSAO "\n");
}

// The installed page is the one made from this very --help text, and lists every step and every
// option of it under its name.
TEST(Convencoes, ManualTemCadaPassoEOpcaoDaAjuda) {
    const std::string manual = LeBytes(LUMIVARTA_MANUAL_LOTE);
    EXPECT_EQ(manual, ManualDoTexto(TextoAjuda(), LUMIVARTA_VERSAO));
    const auto item = [](std::string_view nome) {
        std::string roff;
        for (const char c : nome) roff += c == '-' ? std::string("\\-") : std::string(1, c);
        return ".TP\n\\fB" + roff + "\\fR";
    };
    for (const DefinicaoPasso& definicao : TabelaPassos())
        EXPECT_NE(manual.find(item(definicao.Nome)), std::string::npos) << definicao.Nome;
    const std::string ajuda = TextoAjuda();
    int opcoes = 0;
    for (std::size_t linha = ajuda.find("\n  --"); linha != std::string::npos;
         linha = ajuda.find("\n  --", linha + 1), ++opcoes) {
        const std::string opcao = ajuda.substr(linha + 3, ajuda.find(' ', linha + 3) - linha - 3);
        EXPECT_NE(manual.find(item(opcao)), std::string::npos) << opcao;
    }
    EXPECT_GE(opcoes, 10);
}

// "salvar-rede R1" writes R1.Rede, so "carregar-rede R1" reads it; a file named R1 itself still
// comes first.
TEST(Convencoes, CarregarTentaOArquivoComAExtensaoDoPasso) {
    PastaTemporaria pasta;
    CopiaFixture(pasta.Caminho, "W1.Treino");
    CopiaFixture(pasta.Caminho, "Digitos.Padrao");
    ASSERT_EQ(ExecutaLote(pasta.Caminho, {"criar-rede", "Pela", "5", "salvar-rede", "R1",
                                          "criar-rede", "Propria", "3", "salvar-rede", "X"})
                  .Status,
              0);
    std::filesystem::copy_file(pasta / "X.Rede", pasta / "R2");
    std::filesystem::rename(pasta / "W1.Treino", pasta / "W1.txt");

    const std::vector<ValorJson> passos =
        PassosJson(pasta.Caminho, {"carregar-rede", "R1", "carregar-rede", "R2.Rede"}, 1);
    ASSERT_EQ(passos.size(), 2u);
    EXPECT_EQ(passos[0]["arquivo"].Texto, "R1.Rede");
    EXPECT_EQ(passos[0]["identificacao"].Texto, "Pela");
    // R2.Rede does not exist, and R2 is no fallback for it: the name is reported as given.
    EXPECT_EQ(passos[1]["arquivo"].Texto, "R2.Rede");
    EXPECT_NE(passos[1]["mensagem"].Texto.find("o arquivo ou a pasta não existe"),
              std::string::npos);

    const std::vector<ValorJson> lidos = PassosJson(
        pasta.Caminho,
        {"carregar-rede", "R2", "carregar-treino", "W1.txt", "carregar-padroes", "Digitos"}, 0);
    ASSERT_EQ(lidos.size(), 3u);
    EXPECT_EQ(lidos[0]["arquivo"].Texto, "R2");
    EXPECT_EQ(lidos[0]["identificacao"].Texto, "Propria");
    EXPECT_EQ(lidos[1]["arquivo"].Texto, "W1.txt");
    EXPECT_EQ(lidos[2]["arquivo"].Texto, "Digitos.Padrao");
}

TEST(Convencoes, TracoLeAEntradaPadrao) {
    PastaTemporaria pasta;
    CopiaFixture(pasta.Caminho, "W1.Treino");
    CopiaFixture(pasta.Caminho, "Digitos.Padrao");
    const std::vector<ValorJson> passos = PassosJson(
        pasta.Caminho,
        {"criar-rede", "R", "5", "carregar-treino", "W1.Treino", "carregar-padroes", "-"}, 0,
        pasta / "Digitos.Padrao");
    ASSERT_EQ(passos.size(), 3u);
    EXPECT_EQ(passos[2]["arquivo"].Texto, "-");
    EXPECT_TRUE(passos[2]["todos_associados"].Booleano);

    // A bad file from standard input is named "-", with its line.
    GravaBytes(pasta / "Ruim.Treino", "Identifica\xE7\xE3o do Treinamento: T\r\nN\xFAmero\r\n");
    const Execucao ruim =
        ExecutaLote(pasta.Caminho, {"criar-rede", "R", "5", "carregar-treino", "-"}, {"LC_ALL=C"},
                    pasta / "Ruim.Treino");
    EXPECT_EQ(ruim.Status, 1);
    EXPECT_NE(ruim.Erros.find("carregar-treino: Arquivo \"-\", linha 2: "), std::string::npos)
        << ruim.Erros;
}

// With a terminal as standard input the step would wait for typing with no sign of why.
TEST(Convencoes, TracoComTerminalNaEntradaERecusado) {
    PastaTemporaria pasta;
    const Execucao execucao = ExecutaLoteNoTerminal(pasta.Caminho, {"carregar-rede", "-"});
    EXPECT_EQ(execucao.Status, 1);
    EXPECT_NE(execucao.Saida.find("carregar-rede: A entrada padrão é um terminal; passe o arquivo "
                                  "por ela, como em \"lumivarta-lote carregar-rede - < R1.Rede\"."),
              std::string::npos)
        << execucao.Saida;
}

}  // namespace
