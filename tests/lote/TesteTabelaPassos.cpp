// The step table is the one list of steps: every row reaches --help, the README and the command
// line, so a new step cannot be left out of any of them.

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "apoio/PastaTemporaria.h"
#include "lote/Argumentos.h"
#include "lote/Passos.h"
#include "tests/lote/ApoioLote.h"

namespace {

// "criar-rede ID CAMADAS": the step as --help and the README name it.
std::string Cabeca(const DefinicaoPasso& definicao) {
    // Joins the name and its usage with a single space, the form that both tests below search for,
    // so a change of spacing here breaks the match in --help and in the README alike.
    std::string cabeca(definicao.Nome);
    // A step without arguments has an empty Uso and must get no trailing space, since the README
    // test puts a backquote right after the heading.
    if (!definicao.Uso.empty()) cabeca += " " + std::string(definicao.Uso);
    return cabeca;
}

// The lines of a step's help text, one "\n" between each two.
std::vector<std::string> LinhasDaAjuda(std::string_view texto) {
    // Reading by getline keeps a blank line in the middle of the text, but a final "\n" adds no
    // extra empty line and an empty text gives an empty vector.
    std::vector<std::string> linhas;
    std::istringstream entrada{std::string(texto)};
    for (std::string linha; std::getline(entrada, linha);) linhas.push_back(linha);
    return linhas;
}

// Splits at any run of whitespace, so repeated spaces give no empty words. Quotes mean nothing
// here: an Exemplo with a quoted argument holding a space would come out as two words.
std::vector<std::string> Palavras(std::string_view texto) {
    std::vector<std::string> palavras;
    std::istringstream entrada{std::string(texto)};
    for (std::string palavra; entrada >> palavra;) palavras.push_back(palavra);
    return palavras;
}

}  // namespace

// Walks the table and the printed help side by side. For each row it finds the heading, takes the
// description's column, rebuilds the block of lines the row should give and compares it line by
// line.
TEST(TabelaPassos, CadaLinhaDaTabelaEstaNaAjudaAlinhadaEComExemplo) {
    PastaTemporaria pasta;
    const Execucao execucao = ExecutaLote(pasta.Caminho, {"--help"});
    ASSERT_EQ(execucao.Status, 0);
    const std::vector<std::string> ajuda = Linhas(execucao.Saida);
    std::size_t coluna = 0;  // where every step's description begins, taken from the first
    std::size_t depois = 0;  // the steps come in the table's order
    for (const DefinicaoPasso& definicao : TabelaPassos()) {
        // The two spaces after the heading make the match whole: "  testar  " does not match a
        // line that begins with "  testar K".
        const std::string cabeca = "  " + Cabeca(definicao) + "  ";
        SCOPED_TRACE(cabeca);
        // Starting after the previous block enforces the order: a step printed too early is not
        // found, and the search runs off the end into the assertion below.
        std::size_t i = depois;
        while (i < ajuda.size() && ajuda[i].rfind(cabeca, 0) != 0) ++i;
        ASSERT_LT(i, ajuda.size()) << execucao.Saida;
        // Skips the padding after the heading. The result is a count of bytes, not of letters, so
        // an accented letter in a heading would move it away from the visible column.
        const std::size_t inicio = ajuda[i].find_first_not_of(' ', cabeca.size());
        ASSERT_NE(inicio, std::string::npos) << "passo sem descrição";
        if (coluna == 0) coluna = inicio;
        EXPECT_EQ(inicio, coluna);

        // The description's lines in the column, then the example.
        const std::string recuo(coluna, ' ');
        // The help text and then the example, both behind the same indent. The example is added
        // unconditionally, so the list is never empty and front() below is valid.
        std::vector<std::string> esperadas;
        for (const std::string& linha : LinhasDaAjuda(definicao.Ajuda))
            esperadas.push_back(recuo + linha);
        esperadas.push_back(recuo + "ex.: " + std::string(definicao.Exemplo));
        // The first description line shares its line with the heading, so its blank indent is
        // swapped for the text really printed there. That part then matches by construction, the
        // heading having been checked above.
        esperadas.front().replace(0, coluna, ajuda[i].substr(0, coluna));
        // Guards the indexing in the loop: a block cut short at the end of the help stops the test
        // instead of reading past the vector.
        ASSERT_LE(i + esperadas.size(), ajuda.size());
        for (std::size_t j = 0; j < esperadas.size(); ++j) EXPECT_EQ(ajuda[i + j], esperadas[j]);
        depois = i + esperadas.size();
    }
}

TEST(TabelaPassos, CadaLinhaDaTabelaEstaNaListaDePassosDoReadme) {
    const std::string readme = LeBytes(LUMIVARTA_README);
    const std::size_t secao = readme.find("## The command line");
    ASSERT_NE(secao, std::string::npos);
    // The section ends at the next level-two heading; a "### " heading does not match and stays
    // inside. When this is the last section, find gives npos and the huge count that results makes
    // substr run to the end of the text.
    const std::string linhaDeComando = readme.substr(secao, readme.find("\n## ", secao) - secao);
    std::size_t depois = 0;  // listed in the table's order
    for (const DefinicaoPasso& definicao : TabelaPassos()) {
        // The closing backquote does what the trailing spaces do for the help: a short heading
        // cannot match inside a longer one.
        const std::string citado = "`" + Cabeca(definicao) + "`";
        const std::size_t onde = linhaDeComando.find(citado, depois);
        EXPECT_NE(onde, std::string::npos)
            << citado << " falta no README, depois do passo anterior";
        // A step that is missing leaves the position where it was, so the following steps are
        // still looked for and reported on their own.
        if (onde != std::string::npos) depois = onde + citado.size();
    }
}

TEST(TabelaPassos, NomesUnicosEOExemploDeCadaPassoEhUmaLinhaValida) {
    std::set<std::string_view> nomes;
    for (const DefinicaoPasso& definicao : TabelaPassos()) {
        SCOPED_TRACE(std::string(definicao.Nome));
        EXPECT_TRUE(nomes.insert(definicao.Nome).second);
        // Compares addresses, not contents: the lookup must return the row of the table itself.
        // Other tests here rely on this when they compare a Definicao pointer with AchaPasso's
        // result.
        EXPECT_EQ(AchaPasso(definicao.Nome), &definicao);
        // The example reads back as one or more uses of this very step, arguments and all.
        const LinhaDeComando linha = LeLinhaDeComando(Palavras(definicao.Exemplo), ',', 1);
        // Without this an example that read back as no steps would pass, because the loop below
        // would have nothing to compare.
        ASSERT_FALSE(linha.Passos.empty());
        for (const Passo& passo : linha.Passos)
            EXPECT_EQ(passo.Definicao->Nome, definicao.Nome) << definicao.Exemplo;
    }
    EXPECT_EQ(AchaPasso("voar"), nullptr);
    EXPECT_EQ(AchaPasso("experimento"), nullptr);  // a subcommand, not a step
}

// First the refusals, matched by their full text, then one accepted line that shows which words
// each step takes and which values it gets when none are given.
TEST(TabelaPassos, CadaLeitorTomaSoOsSeusArgumentos) {
    struct Caso {
        const char* nome;
        std::vector<std::string> argumentos;
        std::string recusa;  // the ErroUso's text
    };
    // "21" is taken as testar's number and refused for its range, while "x" is left over and
    // refused as an unknown step. The message therefore shows which reader handled the word.
    const std::vector<Caso> casos = {
        {"sem nada", {"criar-rede"}, "criar-rede precisa da identificação da rede e das camadas"},
        {"sem camadas",
         {"criar-rede", "R"},
         "criar-rede precisa das camadas ocultas (10 ou 20,7,3)"},
        {"uma opção não é o arquivo",
         {"carregar-rede", "--json"},
         "carregar-rede precisa do nome do arquivo"},
        {"salvar sem arquivo", {"salvar-padroes"}, "salvar-padroes precisa do nome do arquivo"},
        {"sem desenho", {"classificar"}, "classificar precisa do desenho (+1-1-1+1/...)"},
        {"K fora da faixa",
         {"testar", "21"},
         "o número de células trocadas de testar deve ir de 0 a 20, não 21"},
        // testar takes only digits as its K; anything else is the next step.
        {"K que não é número", {"testar", "x"}, "passo desconhecido: \"x\""},
        {"treinar não leva argumento", {"treinar", "R1"}, "passo desconhecido: \"R1\""},
        {"faixa invertida",
         {"testar", "5-2"},
         "a faixa de testar \"5-2\" está invertida: o primeiro número deve ser o menor"},
        {"faixa além de 20",
         {"testar", "0-21"},
         "o número de células trocadas de testar deve ir de 0 a 20, não 21"},
        {"gerar-teste sem M",
         {"gerar-teste", "2"},
         "gerar-teste precisa do número de variantes M de cada padrão"},
        {"amostras sem faixa",
         {"--amostras", "10", "testar", "3"},
         "--amostras só vale para testar com uma faixa de K, como testar 0-10"},
        {"ruído além de 20", {"--ruido", "21", "treinar"}, "--ruido deve ir de 0 a 20, não 21"},
        {"paciência zero",
         {"--paciencia", "0", "treinar"},
         "--paciencia deve ir de 1 a 2147483647, não 0"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        try {
            LeLinhaDeComando(caso.argumentos, ',', 1);
            // Not fatal, so the remaining cases still run after a line that was wrongly accepted.
            ADD_FAILURE() << "a linha foi aceita";
        } catch (const ErroUso& erro) {
            EXPECT_EQ(erro.what(), caso.recusa);
        }
    }

    // Six words make four steps: the first testar is followed by a step name and takes nothing,
    // while the other two take "0" and "2-10".
    const LinhaDeComando linha =
        LeLinhaDeComando({"testar", "treinar", "testar", "0", "testar", "2-10"}, ',', 1);
    ASSERT_EQ(linha.Passos.size(), 4u);
    // Without a number K is 1, and a KMaximo of -1 marks that no range was given.
    EXPECT_EQ(linha.Passos[0].K, 1);
    EXPECT_EQ(linha.Passos[0].KMaximo, -1);
    EXPECT_EQ(linha.Passos[1].Definicao, AchaPasso("treinar"));
    // An explicit 0 is kept and not mistaken for a missing number, which would give 1.
    EXPECT_EQ(linha.Passos[2].K, 0);
    EXPECT_EQ(linha.Passos[3].K, 2);
    EXPECT_EQ(linha.Passos[3].KMaximo, 10);
    // No --amostras was given, so this is the value a range gets by itself.
    EXPECT_EQ(linha.Passos[3].Amostras, 1000);
}
