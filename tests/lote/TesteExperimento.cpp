// experimento: one run per seed, in parallel, with results that do not depend on how many run at
// once and that match a single run of the same seed.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "apoio/PastaTemporaria.h"
#include "plataforma/TextoNumero.h"
#include "tests/lote/ApoioLote.h"

namespace {

// Google Test builds a new fixture object for each test, so each one works in its own folder with
// new copies of the four files.
class LoteExperimento : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* nome : {"Curto.Treino", "Quatro.Treino", "Digitos.Padrao", "Tres.Padrao"})
            CopiaFixture(Pasta.Caminho, nome);
    }

    // The seed list "1-9,20" stands for ten runs, seeds 1 to 9 and then 20, so the last run has
    // index 9. Options in `mais` go after the fixed arguments.
    Execucao Experimento(const std::string& treino, const std::string& paralelo,
                         const std::vector<std::string>& mais = {}) {
        std::vector<std::string> argumentos = {
            "experimento",    "--camadas",  "6",      "--treino",   treino,  "--padroes",
            "Digitos.Padrao", "--sementes", "1-9,20", "--paralelo", paralelo};
        argumentos.insert(argumentos.end(), mais.begin(), mais.end());
        return ExecutaLote(Pasta.Caminho, argumentos);
    }

    PastaTemporaria Pasta;
};

// More threads than the machine has cores still exercise the scheduling.
std::string TodosOsNucleos() {
    // hardware_concurrency may return 0 when the count is unknown; the maximum then gives 4. A
    // single core also gives 4, and 16 cores give 16. The literal is unsigned because std::max
    // needs both arguments of one type.
    return FormataInteiro(std::max(4u, std::thread::hardware_concurrency()));
}

}  // namespace

// Compares the whole output of a run with one thread against one with many, as text and as JSON,
// so a row printed in order of completion or a result touched by another thread would show up.
TEST_F(LoteExperimento, MesmasTabelasComUmOuTodosOsNucleos) {
    for (const std::vector<std::string>& formato :
         {std::vector<std::string>{}, std::vector<std::string>{"--json"}}) {
        const Execucao sozinho = Experimento("Curto.Treino", "1", formato);
        const Execucao juntos = Experimento("Curto.Treino", TodosOsNucleos(), formato);
        ASSERT_EQ(sozinho.Status, 0) << sozinho.Erros;
        ASSERT_EQ(juntos.Status, 0) << juntos.Erros;
        EXPECT_EQ(sozinho.Saida, juntos.Saida);
        EXPECT_EQ(sozinho.Erros, "");
    }
    // The text table: a header, one row per seed in the order given, four summary lines.
    const Execucao texto = Experimento("Curto.Treino", "3");
    std::vector<std::string> linhas;
    // The condition sets `fim` before the body and the step use it. Only lines closed by a newline
    // are collected; text after the last one would be left out.
    for (std::size_t inicio = 0, fim; (fim = texto.Saida.find('\n', inicio)) != std::string::npos;
         inicio = fim + 1)
        linhas.push_back(texto.Saida.substr(inicio, fim - inicio));
    ASSERT_EQ(linhas.size(), 1u + 10u + 4u) << texto.Saida;
    EXPECT_EQ(linhas[1].substr(0, 7), "      1");
    EXPECT_EQ(linhas[10].substr(0, 7), "     20");
    EXPECT_EQ(linhas[11], "Execuções: 10");
}

TEST_F(LoteExperimento, CadaSementeDaOMesmoQueUmaSequenciaComAMesmaSemente) {
    const Execucao experimento = Experimento("Curto.Treino", TodosOsNucleos(), {"--json"});
    ASSERT_EQ(experimento.Status, 0) << experimento.Erros;
    const std::vector<ValorJson> linhas = LeLinhasJson(experimento.Saida);
    // Ten seed lines and the summary, which comes last at index 10.
    ASSERT_EQ(linhas.size(), 11u);

    std::vector<double> erros, taxas;
    int todosCertos = 0;
    for (std::size_t i = 0; i < 10; ++i) {
        const ValorJson& execucao = linhas[i];
        EXPECT_EQ(execucao["passo"].Texto, "experimento");
        EXPECT_EQ(execucao["semente"].Numero, i < 9 ? i + 1.0 : 20.0);
        EXPECT_EQ(execucao["rodadas"].Numero, 40);
        EXPECT_EQ(execucao["k"].Numero, 1);
        EXPECT_EQ(execucao["padroes"].Lista.size(), 16u);
        erros.push_back(execucao["erro_medio_valor"].Numero);
        taxas.push_back(execucao["taxa_acerto"].Numero);
        todosCertos += execucao["padroes_certos"].Numero == 16;
    }
    // The first and the last seed are checked, one from the range and one listed by itself.
    for (const int semente : {1, 20}) {
        SCOPED_TRACE(semente);
        const Execucao sequencia =
            ExecutaLote(Pasta.Caminho, {"--json", "--semente", FormataInteiro(semente),
                                        "criar-rede", "X", "6", "carregar-treino", "Curto.Treino",
                                        "carregar-padroes", "Digitos.Padrao", "treinar", "testar"});
        ASSERT_EQ(sequencia.Status, 0) << sequencia.Erros;
        const std::vector<ValorJson> passos = LeLinhasJson(sequencia.Saida);
        ASSERT_EQ(passos.size(), 5u);
        // Seed 1 is at index 0 and seed 20 at index 9. In the sequence, index 3 is treinar, which
        // gives the error, and index 4 is testar, which gives the hits.
        const ValorJson& execucao = linhas[semente == 1 ? 0 : 9];
        EXPECT_EQ(execucao["erro_medio"].Texto, passos[3]["erro_medio"].Texto);
        EXPECT_EQ(execucao["variantes_certas"].Numero, passos[4]["variantes_certas"].Numero);
        EXPECT_EQ(execucao["padroes_certos"].Numero, passos[4]["padroes_certos"].Numero);
    }
    // Different seeds give different networks.
    EXPECT_NE(linhas[0]["erro_medio"].Texto, linhas[1]["erro_medio"].Texto);

    const ValorJson& resumo = linhas[10];
    EXPECT_EQ(resumo["passo"].Texto, "resumo");
    EXPECT_EQ(resumo["execucoes"].Numero, 10);
    EXPECT_EQ(resumo["todos_certos"].Numero, todosCertos);
    // Sorting drops the link between position and seed, so it comes after the per-seed checks.
    // With ten values the median is the mean of the fifth and sixth, indices 4 and 5; the two
    // lists are sorted separately, so their medians may come from different runs.
    std::sort(erros.begin(), erros.end());
    std::sort(taxas.begin(), taxas.end());
    EXPECT_NEAR(resumo["mediana_erro_medio"].Numero, (erros[4] + erros[5]) / 2, 1e-14);
    EXPECT_NEAR(resumo["mediana_taxa_acerto"].Numero, (taxas[4] + taxas[5]) / 2, 1e-14);
}

// Without --json a refusal leaves standard output empty and puts the message on the error output.
TEST_F(LoteExperimento, RecusaQuandoOsPadroesNaoCompletamOTreinamento) {
    const Execucao execucao =
        ExecutaLote(Pasta.Caminho, {"experimento", "--camadas", "3", "--treino", "Curto.Treino",
                                    "--padroes", "Tres.Padrao", "--sementes", "1-3"});
    EXPECT_EQ(execucao.Status, 1);
    EXPECT_EQ(execucao.Saida, "");
    EXPECT_NE(execucao.Erros.find("Nem todos os padrões estão associados"), std::string::npos)
        << execucao.Erros;

    // With --json the refusal is instead a single JSON object on standard output, and the message
    // names the file that could not be loaded.
    const Execucao semArquivo = ExecutaLote(
        Pasta.Caminho, {"--json", "experimento", "--camadas", "3", "--treino", "Nenhum.Treino",
                        "--padroes", "Tres.Padrao", "--sementes", "1"});
    EXPECT_EQ(semArquivo.Status, 1);
    const std::vector<ValorJson> linhas = LeLinhasJson(semArquivo.Saida);
    ASSERT_EQ(linhas.size(), 1u);
    EXPECT_TRUE(linhas[0]["recusado"].Booleano);
    EXPECT_NE(linhas[0]["mensagem"].Texto.find("Nenhum.Treino"), std::string::npos);
}

// Ten seeds run on two threads, yet the error output must equal one warning exactly; a warning per
// run would repeat it.
TEST_F(LoteExperimento, ComMaisPadroesQueOTreinamentoAvisaUmaVez) {
    const Execucao execucao = Experimento("Quatro.Treino", "2");
    ASSERT_EQ(execucao.Status, 0) << execucao.Erros;
    EXPECT_EQ(execucao.Erros,
              "Aviso: O Arquivo escolhido contêm 16 padrão(ões), devido a configuração do "
              "treinamento, só serão utilizados 4 padrão(ões) do arquivo.\n");
    // Hits are counted out of the 4 patterns used, not the 16 in the file.
    EXPECT_NE(execucao.Saida.find(" de 4  "), std::string::npos) << execucao.Saida;
}
