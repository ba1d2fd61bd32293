// experimento: one run per seed of every setting, in parallel (by default on the processors the
// process may run on), with results that do not depend on how many run at once and that match a
// single run of the same seed.

#include <gtest/gtest.h>
#include <sched.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "apoio/PastaTemporaria.h"
#include "plataforma/Erros.h"
#include "plataforma/Nucleos.h"
#include "plataforma/TextoNumero.h"
#include "tests/lote/ApoioLote.h"
#include "varredura/RegistroExecucao.h"

namespace {

// Each test gets its own fixture object, so its files live in a temporary folder of its own and no
// test sees what another wrote. The tests run the program through ExecutaLote with that folder and
// judge it by exit status, standard output, standard error and the files left behind.
class LoteExperimento : public ::testing::Test {
  protected:
    // The tests name these four files without a path, and the refusal test counts on exactly four
    // being here before a run. Adding a fixture means changing that count too.
    void SetUp() override {
        for (const char* nome : {"Curto.Treino", "Quatro.Treino", "Digitos.Padrao", "Tres.Padrao"})
            CopiaFixture(Pasta.Caminho, nome);
    }

    // Runs one setting, a hidden layer of 6, over the seeds 1 to 9 and 20: ten runs. The tests'
    // line counts and medians rest on that ten. The gap before 20 makes a seed differ from its
    // position plus one in the last run.
    Execucao Experimento(const std::string& treino, const std::string& paralelo,
                         const std::vector<std::string>& mais = {}) {
        std::vector<std::string> argumentos = {
            "experimento",    "--camadas",  "6",      "--treino",   treino,  "--padroes",
            "Digitos.Padrao", "--sementes", "1-9,20", "--paralelo", paralelo};
        // The extra arguments go after the command's own options, so "--json" is given here behind
        // "experimento", while other tests put it in front.
        argumentos.insert(argumentos.end(), mais.begin(), mais.end());
        return ExecutaLote(Pasta.Caminho, argumentos);
    }

    PastaTemporaria Pasta;
};

// More threads than the machine has cores still exercise the scheduling.
std::string TodosOsNucleos() {
    // hardware_concurrency may return 0 when the count is unknown; the maximum with 4 covers that
    // as well as small machines.
    return FormataInteiro(std::max(4u, std::thread::hardware_concurrency()));
}

}  // namespace

// Runs the same grid with one thread and with many, as text and as JSON. The text must match byte
// for byte; the JSON run lines may differ in order but not in content.
TEST_F(LoteExperimento, MesmasTabelasComUmOuTodosOsNucleos) {
    const Execucao sozinho = Experimento("Curto.Treino", "1");
    const Execucao juntos = Experimento("Curto.Treino", TodosOsNucleos());
    ASSERT_EQ(sozinho.Status, 0) << sozinho.Erros;
    ASSERT_EQ(juntos.Status, 0) << juntos.Erros;
    EXPECT_EQ(sozinho.Saida, juntos.Saida);
    EXPECT_EQ(sozinho.Erros, "");

    // The runs' lines come as the runs finish; the same lines, and the same table after them.
    std::vector<std::string> linhasSozinho =
        Linhas(Experimento("Curto.Treino", "1", {"--json"}).Saida);
    std::vector<std::string> linhasJuntos =
        Linhas(Experimento("Curto.Treino", TodosOsNucleos(), {"--json"}).Saida);
    // Ten run lines, then one line for the single setting and one for the summary.
    ASSERT_EQ(linhasSozinho.size(), 10u + 2u);
    ASSERT_EQ(linhasJuntos.size(), linhasSozinho.size());
    // The two closing lines are compared before the sort, which would mix them with the run lines
    // and hide a table written too early. The parentheses matter: with braces, std::vector would
    // deduce a vector of two iterators instead of a copy of the lines.
    EXPECT_EQ(std::vector(linhasSozinho.end() - 2, linhasSozinho.end()),
              std::vector(linhasJuntos.end() - 2, linhasJuntos.end()));
    std::sort(linhasSozinho.begin(), linhasSozinho.end());
    std::sort(linhasJuntos.begin(), linhasJuntos.end());
    EXPECT_EQ(linhasSozinho, linhasJuntos);

    // The text table: the grid, a header and one row for the one setting, then the summary.
    const std::vector<std::string> linhas = Linhas(sozinho.Saida);
    ASSERT_GE(linhas.size(), 3u) << sozinho.Saida;
    EXPECT_EQ(linhas[0],
              "Grade: 1 configuração, 10 sementes em cada; em todas: momento 0.9, aprendizado "
              "0.3, taxa de erro desativada, 40 rodadas pedidas, ruído 0.");
    // The lengths are bytes, not columns: "º" takes two bytes in UTF-8, so the heading's 13
    // columns are 14 bytes, while the row below has 13 of both.
    EXPECT_EQ(linhas[1].substr(0, 14), "Nº  Camadas  ");
    // 20-6-4 is the whole network; its middle number is the 6 given to --camadas. It is one
    // character shorter than "Camadas" and is aligned to the right, hence the third space before
    // it.
    EXPECT_EQ(linhas[2].substr(0, 13), " 1   20-6-4  ");
    EXPECT_EQ(linhas.back(), "Execuções: 10");
}

// Checks the runs of a parallel sweep against plain sequences with the same seeds, then recomputes
// the setting's medians and counts from the run lines and compares them with the ones reported.
TEST_F(LoteExperimento, CadaSementeDaOMesmoQueUmaSequenciaComAMesmaSemente) {
    const Execucao experimento = Experimento("Curto.Treino", TodosOsNucleos(), {"--json"});
    ASSERT_EQ(experimento.Status, 0) << experimento.Erros;
    std::vector<ValorJson> linhas = LeLinhasJson(experimento.Saida);
    ASSERT_EQ(linhas.size(), 12u);
    // Run lines arrive in order of completion, so they are put back in grid order by position. The
    // sort stops at the tenth line to leave the setting's line at index 10 and the summary at 11.
    std::sort(linhas.begin(), linhas.begin() + 10, [](const ValorJson& a, const ValorJson& b) {
        return a["posicao"].Numero < b["posicao"].Numero;
    });

    std::vector<double> erros, taxas;
    int todosCertos = 0;
    for (std::size_t i = 0; i < 10; ++i) {
        const ValorJson& execucao = linhas[i];
        EXPECT_EQ(execucao["passo"].Texto, "experimento");
        EXPECT_EQ(execucao["posicao"].Numero, i);
        // Positions 0 to 8 hold the seeds 1 to 9, and position 9 holds seed 20.
        EXPECT_EQ(execucao["semente"].Numero, i < 9 ? i + 1.0 : 20.0);
        EXPECT_EQ(execucao["rodadas"].Numero, 40);
        EXPECT_EQ(execucao["k"].Numero, 1);
        EXPECT_EQ(execucao["num_padroes"].Numero, 16);
        EXPECT_FALSE(execucao["divergiu"].Booleano);
        erros.push_back(static_cast<double>(execucao["erro_medio_valor"].Numero));
        taxas.push_back(static_cast<double>(execucao["taxa_acerto"].Numero));
        todosCertos += execucao["padroes_certos"].Numero == 16;
    }
    // The first and last seeds of the list are enough to tie both ends of the grid to a single
    // run; they sit at positions 0 and 9.
    for (const int semente : {1, 20}) {
        SCOPED_TRACE(semente);
        const Execucao sequencia =
            ExecutaLote(Pasta.Caminho, {"--json", "--semente", FormataInteiro(semente),
                                        "criar-rede", "X", "6", "carregar-treino", "Curto.Treino",
                                        "carregar-padroes", "Digitos.Padrao", "treinar", "testar"});
        ASSERT_EQ(sequencia.Status, 0) << sequencia.Erros;
        const std::vector<ValorJson> passos = LeLinhasJson(sequencia.Saida);
        // One line per step: criar-rede, carregar-treino, carregar-padroes, treinar, testar. Index
        // 3 is therefore the training and index 4 the test.
        ASSERT_EQ(passos.size(), 5u);
        const ValorJson& execucao = linhas[semente == 1 ? 0 : 9];
        // The error is compared as the text written, so each printed digit must agree; no
        // tolerance hides a difference between the sweep and the sequence.
        EXPECT_EQ(execucao["erro_medio"].Texto, passos[3]["erro_medio"].Texto);
        EXPECT_EQ(execucao["variantes_certas"].Numero, passos[4]["variantes_certas"].Numero);
        EXPECT_EQ(execucao["padroes_certos"].Numero, passos[4]["padroes_certos"].Numero);
    }
    // Different seeds give different networks.
    EXPECT_NE(linhas[0]["erro_medio"].Texto, linhas[1]["erro_medio"].Texto);

    const ValorJson& configuracao = linhas[10];
    EXPECT_EQ(configuracao["passo"].Texto, "configuracao");
    EXPECT_EQ(configuracao["execucoes"].Numero, 10);
    EXPECT_EQ(configuracao["todos_certos"].Numero, todosCertos);
    EXPECT_EQ(configuracao["mediana_rodadas"].Numero, 40);
    std::sort(erros.begin(), erros.end());
    std::sort(taxas.begin(), taxas.end());
    // With ten values the median is the mean of the fifth and sixth in order, indices 4 and 5,
    // which is why both lists are sorted first. The small tolerance allows for the values having
    // been narrowed to double here.
    EXPECT_NEAR(configuracao["mediana_erro_medio"].Numero, (erros[4] + erros[5]) / 2, 1e-14);
    EXPECT_NEAR(configuracao["mediana_taxa_acerto"].Numero, (taxas[4] + taxas[5]) / 2, 1e-14);
    const ValorJson& resumo = linhas[11];
    EXPECT_EQ(resumo["passo"].Texto, "resumo");
    EXPECT_EQ(resumo["execucoes"].Numero, 10);
    EXPECT_EQ(resumo["nao_rodaram"].Numero, 0);
    EXPECT_FALSE(resumo["interrompido"].Booleano);
}

TEST_F(LoteExperimento, RecusaQuandoOsPadroesNaoCompletamOTreinamento) {
    const Execucao execucao = ExecutaLote(
        Pasta.Caminho, {"experimento", "--camadas", "3", "--treino", "Curto.Treino", "--padroes",
                        "Tres.Padrao", "--sementes", "1-3", "--saida", "S.jsonl"});
    EXPECT_EQ(execucao.Status, 1);
    EXPECT_EQ(execucao.Saida, "");
    EXPECT_NE(execucao.Erros.find("Nem todos os padrões estão associados"), std::string::npos)
        << execucao.Erros;
    // The four are the fixtures copied by SetUp; S.jsonl would have been the fifth.
    EXPECT_EQ(Pasta.ContaArquivos(), 4);  // refused before any file was written

    // With --json a refusal is reported on standard output, as a single object with "recusado" and
    // the message, and the exit status is still 1.
    const Execucao semArquivo = ExecutaLote(
        Pasta.Caminho, {"--json", "experimento", "--camadas", "3", "--treino", "Nenhum.Treino",
                        "--padroes", "Tres.Padrao", "--sementes", "1"});
    EXPECT_EQ(semArquivo.Status, 1);
    const std::vector<ValorJson> linhas = LeLinhasJson(semArquivo.Saida);
    ASSERT_EQ(linhas.size(), 1u);
    EXPECT_TRUE(linhas[0]["recusado"].Booleano);
    EXPECT_NE(linhas[0]["mensagem"].Texto.find("Nenhum.Treino"), std::string::npos);
}

TEST_F(LoteExperimento, ComMaisPadroesQueOTreinamentoAvisaUmaVez) {
    const std::string aviso =
        "O Arquivo escolhido contêm 16 padrão(ões), devido a configuração do treinamento, só "
        "serão utilizados 4 padrão(ões) do arquivo.";
    const Execucao execucao = Experimento("Quatro.Treino", "2");
    ASSERT_EQ(execucao.Status, 0) << execucao.Erros;
    // Comparing the whole of standard error proves the warning came once, not once for each of the
    // ten runs.
    EXPECT_EQ(execucao.Erros, "Aviso: " + aviso + "\n");
    const Execucao json = Experimento("Quatro.Treino", "2", {"--json"});
    const std::vector<ValorJson> linhas = LeLinhasJson(json.Saida);
    // The warning adds no line in JSON: there are still ten runs, a setting and a summary, and the
    // summary carries it in "aviso".
    ASSERT_EQ(linhas.size(), 12u);
    EXPECT_EQ(linhas[0]["num_padroes"].Numero, 4);
    EXPECT_EQ(linhas.back()["aviso"].Texto, aviso);
}

// A grid of noise levels read on a test set: each run is the sequence with the same seed and
// noise followed by testar-conjunto, the noise varies fastest, the table has its column and the
// test set's, and a line whose share is no share is refused when it is read back.
TEST_F(LoteExperimento, RuidoComoDimensaoEAcertoNoConjuntoDeTeste) {
    // The steps shared by the sequence that makes the test set and by those that repeat each run,
    // so that all of them start from the same network shape and files.
    const std::vector<std::string> prepara = {
        "criar-rede",    "X", "6", "carregar-treino", "Curto.Treino", "carregar-padroes",
        "Digitos.Padrao"};
    // The test set must exist before the sweep names it. It is saved as "T" and found below as
    // T.Teste, the name with its extension.
    ASSERT_EQ(ExecutaLote(Pasta.Caminho, Com(Com({"--semente", "3"}, prepara),
                                             {"gerar-teste", "2", "20", "salvar-teste", "T"}))
                  .Status,
              0);
    const std::vector<std::string> grade = {
        "experimento", "--camadas",      "6",          "--treino", "Curto.Treino",
        "--padroes",   "Digitos.Padrao", "--sementes", "1-2",      "--ruido",
        "0,2",         "--teste",        "T.Teste",    "--csv",    "g.csv"};
    const Execucao json = ExecutaLote(Pasta.Caminho, Com({"--json"}, grade));
    ASSERT_EQ(json.Status, 0) << json.Erros;
    std::vector<ValorJson> linhas = LeLinhasJson(json.Saida);
    // Two noise levels by two seeds make four runs; then come two settings and one summary.
    ASSERT_EQ(linhas.size(), 4u + 2u + 1u);
    std::sort(linhas.begin(), linhas.begin() + 4, [](const ValorJson& a, const ValorJson& b) {
        return a["posicao"].Numero < b["posicao"].Numero;
    });
    std::vector<double> acertos;
    for (std::size_t i = 0; i < 4; ++i) {
        const ValorJson& execucao = linhas[i];
        // Seeds run inside each setting: positions 0 and 1 are noise 0 with seeds 1 and 2,
        // positions 2 and 3 are noise 2 with the same seeds. Position 3 gives noise 2 and seed 2.
        const int ruido = i < 2 ? 0 : 2, semente = static_cast<int>(i % 2) + 1;
        SCOPED_TRACE(FormataInteiro(ruido) + " " + FormataInteiro(semente));
        EXPECT_EQ(execucao["ruido"].Numero, ruido);
        EXPECT_EQ(execucao["semente"].Numero, semente);
        const Execucao sequencia = ExecutaLote(
            Pasta.Caminho, Com(Com({"--json", "--semente", FormataInteiro(semente), "--ruido",
                                    FormataInteiro(ruido), "carregar-teste", "T"},
                                   prepara),
                               {"treinar", "testar-conjunto"}));
        ASSERT_EQ(sequencia.Status, 0) << sequencia.Erros;
        const std::vector<ValorJson> passos = LeLinhasJson(sequencia.Saida);
        // Loading the test set comes first here and adds a step, so training is at index 4 and
        // testar-conjunto at 5.
        ASSERT_EQ(passos.size(), 6u);
        EXPECT_EQ(execucao["erro_medio"].Texto, passos[4]["erro_medio"].Texto);
        EXPECT_EQ(execucao["acerto_teste"].Numero, passos[5]["acerto_teste"].Numero);
        acertos.push_back(static_cast<double>(execucao["acerto_teste"].Numero));
    }
    // Positions 0 and 2 share seed 1 and differ in noise alone, so equal errors would mean the
    // noise never reached the training.
    EXPECT_NE(linhas[0]["erro_medio"].Texto, linhas[2]["erro_medio"].Texto);
    EXPECT_EQ(linhas[4]["ruido"].Numero, 0);
    EXPECT_EQ(linhas[5]["ruido"].Numero, 2);
    // Two runs per setting, so the median is the mean of both.
    EXPECT_NEAR(linhas[5]["mediana_acerto_teste"].Numero, (acertos[2] + acertos[3]) / 2, 1e-15);
    EXPECT_TRUE(linhas[6].Tem("melhor_acerto_teste"));
    const std::vector<std::string> csv = Linhas(LeBytes(Pasta / "g.csv"));
    // A heading and one row for each of the four runs.
    ASSERT_EQ(csv.size(), 5u);
    EXPECT_NE(csv[0].find(",ruido,semente,"), std::string::npos) << csv[0];
    EXPECT_TRUE(csv[0].ends_with(",acerto_teste,precisao")) << csv[0];

    const std::vector<std::string> texto = Linhas(ExecutaLote(Pasta.Caminho, grade).Saida);
    ASSERT_GE(texto.size(), 2u);
    EXPECT_NE(texto[1].find("Ruído"), std::string::npos) << texto[1];
    EXPECT_NE(texto[1].find("Acerto de teste"), std::string::npos) << texto[1];

    // Without the test set: no column, a null share and another grid; --ruido 0 is no noise.
    const Execucao sem = ExecutaLote(
        Pasta.Caminho, {"--json", "experimento", "--camadas", "6", "--treino", "Curto.Treino",
                        "--padroes", "Digitos.Padrao", "--sementes", "1", "--ruido", "0"});
    const std::vector<ValorJson> semTeste = LeLinhasJson(sem.Saida);
    ASSERT_EQ(semTeste.size(), 3u);
    EXPECT_EQ(semTeste[0]["acerto_teste"].Tipo, TipoJson::Nulo);
    EXPECT_FALSE(semTeste[1].Tem("mediana_acerto_teste"));
    EXPECT_NE(semTeste[0]["grade"].Texto, linhas[0]["grade"].Texto);
    // Giving --ruido 0 and leaving it out must yield the same grid identifier.
    EXPECT_EQ(semTeste[0]["grade"].Texto,
              LeLinhasJson(ExecutaLote(Pasta.Caminho, {"--json", "experimento", "--camadas", "6",
                                                       "--treino", "Curto.Treino", "--padroes",
                                                       "Digitos.Padrao", "--sementes", "1"})
                               .Saida)[0]["grade"]
                  .Texto);

    // Spoils a real line instead of writing one by hand, so the share is its one bad field. The
    // replaced stretch runs from the key to the next comma or closing brace, where the number
    // ends; 1.5 lies outside 0 to 1.
    std::string linha = Linhas(json.Saida)[0];
    const std::size_t chave = linha.find("\"acerto_teste\":");
    ASSERT_NE(chave, std::string::npos);
    linha.replace(chave, linha.find_first_of(",}", chave) - chave, "\"acerto_teste\":1.5");
    GravaBytes(Pasta / "mal.jsonl", linha + "\n");
    try {
        // Reading must throw. ADD_FAILURE is reached only if the line was accepted, and the line
        // number in the error counts from 1.
        LeArquivoExecucoes(Pasta / "mal.jsonl", [](const ExecucaoLida&, int64_t) {});
        ADD_FAILURE() << "a linha foi aceita";
    } catch (const ErroArquivo& erro) {
        EXPECT_EQ(erro.Linha, 1);
        EXPECT_NE(
            std::string(erro.what()).find("\"acerto_teste\" deve ser null ou um número de 0 a 1"),
            std::string::npos)
            << erro.what();
    }
}

TEST_F(LoteExperimento, SemParaleloRodaNosProcessadoresDaMascara) {
    cpu_set_t mascara;
    CPU_ZERO(&mascara);
    ASSERT_EQ(sched_getaffinity(0, sizeof mascara, &mascara), 0);
    // As under taskset -c 0-3: the first four processors of this test's mask, or all it has.
    cpu_set_t quatro;
    CPU_ZERO(&quatro);
    int escolhidos = 0;
    // Takes the lowest processors that are set in the mask, which need not be numbered from 0: a
    // mask of 1, 3, 5, 7 and 9 gives 1, 3, 5 and 7.
    for (int cpu = 0; cpu < CPU_SETSIZE && escolhidos < 4; ++cpu)
        if (CPU_ISSET(cpu, &mascara)) {
            CPU_SET(cpu, &quatro);
            ++escolhidos;
        }
    // A processor quota lowers the expected count too, rounded down but not below one: with four
    // processors, a quota of 2.5 gives 2 threads and 0.5 gives 1. Without a quota the mask alone
    // decides.
    const std::optional<double> cota = CotaDoCgroup();
    const int esperados =
        cota ? std::max(1, std::min(escolhidos, static_cast<int>(std::floor(*cota)))) : escolhidos;
    // The child inherits the mask of the thread that starts it: a thread of its own.
    Execucao execucao;
    // sched_setaffinity with 0 changes the calling thread alone, so the test's main thread keeps
    // its full mask for later tests. The join comes before execucao is read, which also makes the
    // capture by reference sound.
    std::thread([&] {
        if (sched_setaffinity(0, sizeof quatro, &quatro) == 0)
            execucao = ExecutaLote(Pasta.Caminho, {"experimento", "--camadas", "6", "--treino",
                                                   "Curto.Treino", "--padroes", "Digitos.Padrao",
                                                   "--sementes", "1-9,20", "--verboso"});
    }).join();
    ASSERT_EQ(execucao.Status, 0) << execucao.Erros;
    // The message uses the singular for one thread, as on a machine or quota that allows just one.
    EXPECT_EQ(execucao.Erros, "experimento: 10 execuções em " + FormataInteiro(esperados) +
                                  (esperados == 1 ? " thread.\n" : " threads.\n"));

    // In double precision it also names the path and the groups a thread takes.
    const Execucao dupla = ExecutaLote(
        Pasta.Caminho,
        {"--precisao", "dupla", "experimento", "--camadas", "6", "--treino", "Curto.Treino",
         "--padroes", "Digitos.Padrao", "--sementes", "1-9,20", "--paralelo", "1", "--verboso"},
        {"LC_ALL=C", "LUMIVARTA_SIMD=sse2"});
    ASSERT_EQ(dupla.Status, 0) << dupla.Erros;
    // The thread count and the sse2 path are fixed by the arguments and the environment setting
    // above, so this text does not vary with the processor's best instruction set.
    EXPECT_EQ(dupla.Erros,
              "experimento: 10 execuções em 1 thread, em precisão dupla no caminho sse2 (2 "
              "faixas), em grupos de até 8.\n");
}
