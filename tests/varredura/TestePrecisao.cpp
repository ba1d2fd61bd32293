// --precisao dupla through the program: the same bytes on every vector path the processor has and
// with any number of threads, a seed of a sweep trained in the lanes gives what it gives alone,
// every result names its precision, and runs of one precision are neither resumed nor merged with
// runs of the other.

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "apoio/PastaTemporaria.h"
#include "learning/TreinoDuplo.h"
#include "lote/Argumentos.h"
#include "plataforma/TextoNumero.h"
#include "tests/lote/ApoioLote.h"

namespace {

// Drives the program through whole command lines in Pasta and judges it by its exit status, its
// output and the files it leaves. Each test first makes a reference run (one path and one thread,
// a seed on its own, an uninterrupted sweep, or a merge of current files), then compares other
// runs with it by exact equality, with no tolerance. Uma and Grade hold the shared command lines,
// which tests extend through Com. Grade is built from Uma, so Uma must stay declared before it:
// members are initialised in order of declaration.
class LotePrecisao : public ::testing::Test {
  protected:
    // The command lines name these files without a folder, so they have to be in Pasta before a
    // run starts. Parada.Treino serves the sweeps of Uma and Grade, and W1.Treino the single
    // training and the long sweep that gets interrupted.
    void SetUp() override {
        for (const char* nome : {"Parada.Treino", "W1.Treino", "Digitos.Padrao"})
            CopiaFixture(Pasta.Caminho, nome);
    }

    // 150 rounds that stop at 3 %, so runs end at different rounds and lanes take new runs
    // mid-way; 11 seeds, no multiple of a lane width.
    const std::vector<std::string> Uma = {
        "--precisao",    "dupla",     "experimento",    "--camadas",  "6",   "--treino",
        "Parada.Treino", "--padroes", "Digitos.Padrao", "--sementes", "1-11"};
    // The same with a second topology and a momentum that diverges.
    const std::vector<std::string> Grade =
        Com(Uma, {"--camadas", "6", "10-6", "--momento", "2,0.9"});

    PastaTemporaria Pasta;
};

// What a sweep or a sequence leaves behind.
struct Saidas {
    std::string Tabela;               // the text table, or the saved network
    // A curve keeps its order, since there the order of the lines is part of the result.
    std::vector<std::string> Linhas;  // the runs' JSON lines sorted, or the saved curve
    std::vector<std::string> Csv;     // the CSV of the runs, its rows sorted
};

// `linhas` with those from `inicio` on sorted: lines written as runs finish.
std::vector<std::string> Ordenadas(std::vector<std::string> linhas, std::size_t inicio = 0) {
    // The min keeps the start inside the vector: with `inicio` 1 and no lines, begin() + 1 would
    // be undefined behaviour. The vector is taken by value, so the caller's copy keeps its order.
    std::sort(linhas.begin() + static_cast<std::ptrdiff_t>(std::min(inicio, linhas.size())),
              linhas.end());
    return linhas;
}

}  // namespace

// Collects one Saidas for each path and thread count, plus one for a single training on each path,
// and only then compares them with those of the scalar path. The format checks that follow look at
// the reference alone, which is enough once the others are equal to it.
TEST_F(LotePrecisao, CadaCaminhoECadaParaleloDaOsMesmosBytes) {
    const std::vector<std::string> sequencia = {"--precisao",
                                                "dupla",
                                                "--semente",
                                                "5",
                                                "criar-rede",
                                                "R",
                                                "10",
                                                "carregar-treino",
                                                "W1.Treino",
                                                "carregar-padroes",
                                                "Digitos.Padrao",
                                                "treinar",
                                                "salvar-rede",
                                                "R",
                                                "salvar-curva",
                                                "C"};
    // Keys look like "escalar --paralelo 8" or "escalar treinar"; the ending later tells which
    // reference an entry is compared with.
    std::map<std::string, Saidas> saidas;
    for (const CaminhoSimd caminho : CaminhosDisponiveis()) {
        const std::string nome = NomeDoCaminho(caminho);
        SCOPED_TRACE(nome);
        const std::vector<std::string> ambiente = {"LC_ALL=C", "LUMIVARTA_SIMD=" + nome};
        for (const char* paralelo : {"1", "8"}) {
            const Execucao tabela =
                ExecutaLote(Pasta.Caminho, Com(Grade, {"--paralelo", paralelo}), ambiente);
            ASSERT_EQ(tabela.Status, 0) << tabela.Erros;
            const Execucao json = ExecutaLote(
                Pasta.Caminho,
                Com(Com({"--json"}, Grade), {"--paralelo", paralelo, "--csv", "G.csv"}), ambiente);
            ASSERT_EQ(json.Status, 0) << json.Erros;
            // G.csv has the same name in every pass, so it is read here, before the next run
            // writes it again. Sorting the CSV from row 1 keeps its heading first. The text table
            // is stored as printed, so its order must not depend on which run finishes first.
            saidas[nome + " --paralelo " + paralelo] = {
                tabela.Saida, Ordenadas(Linhas(json.Saida)),
                Ordenadas(Linhas(LeBytes(Pasta / "G.csv")), 1)};
        }
        const Execucao treinar = ExecutaLote(Pasta.Caminho, sequencia, ambiente);
        ASSERT_EQ(treinar.Status, 0) << treinar.Erros;
        // A single training has no CSV of runs, so that field stays empty on both sides of the
        // comparison.
        saidas[nome + " treinar"] = {
            LeBytes(Pasta / "R.Rede"), Linhas(LeBytes(Pasta / "C.csv")), {}};
    }
    // at() throws when the key is missing, so the test fails rather than compare with an empty
    // entry if the scalar path was not among those run.
    const Saidas& grade = saidas.at("escalar --paralelo 1");
    const Saidas& treinar = saidas.at("escalar treinar");
    for (const auto& [nome, estas] : saidas) {
        const Saidas& esperadas = nome.ends_with("treinar") ? treinar : grade;
        EXPECT_EQ(estas.Tabela, esperadas.Tabela) << nome;
        EXPECT_EQ(estas.Linhas, esperadas.Linhas) << nome;
        EXPECT_EQ(estas.Csv, esperadas.Csv) << nome;
    }

    // Every result names its precision: the table's heading, each run's line, the summary, the
    // CSV's last column, the curve's label.
    EXPECT_EQ(
        grade.Tabela.rfind("Grade em precisão dupla: 4 configurações, 11 sementes em cada", 0), 0u)
        << grade.Tabela;
    // Two topologies times two momentums make 4 configurations, and 4 times 11 seeds make 44 runs.
    // The other 5 lines are not runs; those marked "configuracao" are exempt from the precision
    // check below.
    ASSERT_EQ(grade.Linhas.size(), 44u + 5u);
    for (const std::string& linha : grade.Linhas)
        if (linha.find("\"passo\":\"configuracao\"") == std::string::npos)
            EXPECT_NE(linha.find(",\"precisao\":\"dupla\""), std::string::npos) << linha;
    // One heading and 44 rows.
    ASSERT_EQ(grade.Csv.size(), 45u);
    EXPECT_TRUE(grade.Csv[0].ends_with(",acerto_teste,precisao")) << grade.Csv[0];
    for (std::size_t i = 1; i < grade.Csv.size(); ++i)
        EXPECT_TRUE(grade.Csv[i].ends_with(",dupla")) << grade.Csv[i];
    // Stops the test before Linhas[0] is read from an empty curve.
    ASSERT_FALSE(treinar.Linhas.empty());
    // (the curve's file is in the CSV dialect: UTF-8, LF)
    EXPECT_TRUE(treinar.Linhas[0].ends_with(" · precisão dupla")) << treinar.Linhas[0];
    // A double run's network is an ordinary network file: it loads and reads.
    const Execucao carrega = ExecutaLote(Pasta.Caminho, {"carregar-rede", "R.Rede"});
    EXPECT_EQ(carrega.Status, 0) << carrega.Erros;
}

// Takes each run of the sweep, reads its seed from its own JSON line and trains that seed again as
// a plain sequence of steps. Training figures are compared with the "treinar" step and the counts
// of correct patterns with the "testar" step.
TEST_F(LotePrecisao, UmaSementeNasFaixasDaOQueDaSozinha) {
    const Execucao experimento = ExecutaLote(Pasta.Caminho, Com({"--json"}, Uma));
    ASSERT_EQ(experimento.Status, 0) << experimento.Erros;
    const std::vector<ValorJson> execucoes = LeLinhasJson(experimento.Saida);
    // The 11 runs come first and 2 closing lines follow, so the loop stops at 11.
    ASSERT_EQ(execucoes.size(), 11u + 2u);
    std::set<long double> rodadas;
    for (std::size_t i = 0; i < 11; ++i) {
        const ValorJson& execucao = execucoes[i];
        const std::string semente =
            FormataInteiro(static_cast<int64_t>(execucao["semente"].Numero));
        SCOPED_TRACE(semente);
        const Execucao sozinha =
            ExecutaLote(Pasta.Caminho, {"--json", "--precisao", "dupla", "--semente", semente,
                                        "criar-rede", "X", "6", "carregar-treino", "Parada.Treino",
                                        "carregar-padroes", "Digitos.Padrao", "treinar", "testar"});
        ASSERT_EQ(sozinha.Status, 0) << sozinha.Erros;
        const std::vector<ValorJson> passos = LeLinhasJson(sozinha.Saida);
        // One line for each step, in the order given: criar-rede, carregar-treino,
        // carregar-padroes, treinar, testar. Training is therefore at index 3 and testing at 4; a
        // step added before them would shift both.
        ASSERT_EQ(passos.size(), 5u);
        const ValorJson& treinar = passos[3];
        const ValorJson& testar = passos[4];
        EXPECT_EQ(treinar["precisao"].Texto, "dupla");
        EXPECT_EQ(execucao["rodadas"].Numero, treinar["rodadas"].Numero);
        EXPECT_EQ(execucao["taxa_alcancada"].Booleano, treinar["taxa_alcancada"].Booleano);
        // The mean error is compared both as the printed text and as the number, so neither a
        // rounding that hides a difference nor a change of format passes.
        EXPECT_EQ(execucao["erro_medio"].Texto, treinar["erro_medio"].Texto);
        EXPECT_EQ(execucao["erro_medio_valor"].Numero, treinar["erro_medio_valor"].Numero);
        EXPECT_EQ(execucao["padroes_certos"].Numero, testar["padroes_certos"].Numero);
        EXPECT_EQ(execucao["variantes_certas"].Numero, testar["variantes_certas"].Numero);
        rodadas.insert(execucao["rodadas"].Numero);
    }
    // Without this the test could pass with every run ending together, and a lane taking a new run
    // mid-way would go untested.
    EXPECT_GE(rodadas.size(), 3u);  // runs left their lanes at different rounds
}

// Makes the full sweep first, interrupts a second one that saves to S.jsonl, then tries to resume
// that file in each precision. The 160 seeds are 5 groups of 32, so a signal during the first
// group leaves plenty that never starts.
TEST_F(LotePrecisao, InterrompidaGuardaExecucoesInteirasESoRetomaAMesmaPrecisao) {
    // Groups of 32 seeds on one thread: the first signal lets the runs in the lanes finish and
    // starts no more.
    const std::vector<std::string> longa = {
        "--precisao", "dupla",     "experimento",    "--camadas",  "10",    "--treino",
        "W1.Treino",  "--padroes", "Digitos.Padrao", "--sementes", "1-160", "--paralelo",
        "1"};
    const Execucao inteira = ExecutaLote(Pasta.Caminho, Com({"--json"}, longa));
    ASSERT_EQ(inteira.Status, 0) << inteira.Erros;
    // Indexed by "posicao", so a saved line finds its counterpart whatever order the runs were
    // written in.
    std::map<long double, std::string> daInteira;
    for (const std::string& linha : Linhas(inteira.Saida))
        if (linha.starts_with("{\"passo\":\"experimento\""))
            daInteira[LeLinhasJson(linha + "\n").front()["posicao"].Numero] = linha;

    ProcessoLote processo(Pasta.Caminho, Com(longa, {"--saida", "S.jsonl"}));
    // Waits for the first saved line, so the signal arrives when there is something to keep and,
    // with luck, much left to do.
    ASSERT_TRUE(EsperaAte([&] { return !LeBytes(Pasta / "S.jsonl").empty(); }));
    processo.Sinaliza(SIGINT);
    const Execucao interrompida = processo.Espera();
    // 130 is the shell convention for an end by SIGINT: 128 plus signal number 2.
    EXPECT_EQ(interrompida.Status, 130) << interrompida.Erros;
    const std::vector<std::string> guardadas = Linhas(LeBytes(Pasta / "S.jsonl"));
    ASSERT_LT(guardadas.size(), 160u) << "o sinal chegou tarde demais para interromper";
    // Whole lines are compared, so a run cut short would show. A position absent from the full
    // sweep makes operator[] insert an empty string, which also fails the comparison.
    for (const std::string& linha : guardadas)
        EXPECT_EQ(linha, daInteira[LeLinhasJson(linha + "\n").front()["posicao"].Numero]);
    // The count must agree with the file: with 32 lines saved, the program has to report 160 - 32
    // = 128 runs not made.
    EXPECT_NE(interrompida.Saida.find(
                  "Não rodaram: " + FormataInteiro(160 - static_cast<int64_t>(guardadas.size())) +
                  " (interrompido)"),
              std::string::npos)
        << interrompida.Saida;

    // The same grid in exact precision refuses the file, saying why; the double one completes it.
    std::vector<std::string> exata = longa;
    // Index 1 is the value that follows "--precisao"; the rest of the grid stays the same, so
    // precision is the only ground for refusal.
    exata[1] = "exata";
    const Execucao mistura = ExecutaLote(Pasta.Caminho, Com(exata, {"--retomar", "S.jsonl"}));
    EXPECT_EQ(mistura.Status, 1);
    EXPECT_NE(mistura.Erros.find("linha 1: a execução foi treinada em precisão dupla e esta grade "
                                 "é em precisão exata; --retomar não mistura precisões"),
              std::string::npos)
        << mistura.Erros;
    // Reads from and saves to the same S.jsonl, so resuming must not lose the runs already there.
    const Execucao retomada = ExecutaLote(
        Pasta.Caminho, Com(Com({"--json"}, longa), {"--retomar", "S.jsonl", "--saida", "S.jsonl"}));
    ASSERT_EQ(retomada.Status, 0) << retomada.Erros;
    const std::vector<std::string> daRetomada = Linhas(retomada.Saida);
    const std::vector<std::string> finais = Linhas(inteira.Saida);
    ASSERT_GE(daRetomada.size(), 5u);
    // Only the two closing lines are compared, and the size check above keeps end() - 2 valid for
    // the resumed output. The parentheses matter: braces would build a vector of two iterators
    // instead of one of strings.
    EXPECT_EQ(std::vector(daRetomada.end() - 2, daRetomada.end()),
              std::vector(finais.end() - 2, finais.end()));
}

TEST_F(LotePrecisao, JuntarNaoMisturaPrecisoesELinhasAntigasSaoExatas) {
    // Gives no --precisao, so these runs also exercise the default.
    const std::vector<std::string> exata = {"experimento",    "--camadas",     "6",
                                            "--treino",       "Parada.Treino", "--padroes",
                                            "Digitos.Padrao", "--sementes",    "1-4"};
    for (const char* parte : {"0", "1"})
        ASSERT_EQ(ExecutaLote(Pasta.Caminho, Com(exata, {"--parte", std::string(parte) + "/2",
                                                         "--saida", std::string("E") + parte}))
                      .Status,
                  0);
    // D1 is the same share as E1, in double. E0 and D1 would together cover the grid, which leaves
    // precision as the reason for refusing them.
    ASSERT_EQ(ExecutaLote(Pasta.Caminho, Com(Com({"--precisao", "dupla"}, exata),
                                             {"--parte", "1/2", "--saida", "D1"}))
                  .Status,
              0);
    // The precision is part of the grid's fingerprint.
    const ValorJson deExata = LeLinhasJson(LeBytes(Pasta / "E1")).front();
    const ValorJson deDupla = LeLinhasJson(LeBytes(Pasta / "D1")).front();
    EXPECT_NE(deExata["grade"].Texto, deDupla["grade"].Texto);
    const Execucao mistura = ExecutaLote(Pasta.Caminho, {"juntar", "E0", "D1"});
    EXPECT_EQ(mistura.Status, 1);
    EXPECT_NE(mistura.Erros.find("a execução foi treinada em precisão dupla e as de \"E0\", em "
                                 "precisão exata; juntar não mistura precisões"),
              std::string::npos)
        << mistura.Erros;

    // A line written before there was a choice has no "precisao": an exact run, of the same grid.
    const std::string semPrecisao = [&] {
        // Removes the field from every line: each pass erases the first match, 19 characters
        // counting the leading comma, until none is found. The comma goes too, so the line stays
        // valid JSON.
        std::string texto = LeBytes(Pasta / "E1");
        for (std::size_t i; (i = texto.find(",\"precisao\":\"exata\"")) != std::string::npos;)
            texto.erase(i, 19);
        return texto;
    }();
    // Guards the premise: if the field were written in another form, nothing would be erased and
    // the merge below would prove nothing about lines that lack it.
    ASSERT_EQ(semPrecisao.find("precisao"), std::string::npos);
    GravaBytes(Pasta / "Antiga", semPrecisao);
    const Execucao juntas = ExecutaLote(Pasta.Caminho, {"juntar", "E0", "E1"});
    const Execucao comAntiga = ExecutaLote(Pasta.Caminho, {"juntar", "E0", "Antiga"});
    ASSERT_EQ(comAntiga.Status, 0) << comAntiga.Erros;
    EXPECT_EQ(comAntiga.Saida, juntas.Saida);
    // rfind from position 0 is a test of the prefix. It also keeps the equality above from being
    // satisfied by two empty outputs, and shows that an exact grid's heading does not name a
    // precision.
    EXPECT_EQ(juntas.Saida.rfind("Grade: 1 configuração", 0), 0u) << juntas.Saida;
}

// The first part calls the parser directly, without starting the program: default, separate value,
// value after "=", then refusals compared by their full message. The last part needs the program,
// because the path comes from the environment.
TEST(LinhaDeComandoPrecisao, PrecisaoValeParaPassosEExperimentoComUmCaminhoConhecido) {
    EXPECT_EQ(LeLinhaDeComando({"treinar"}, ',', 1).Gerais.PrecisaoDoTreino, Precisao::Exata);
    EXPECT_EQ(LeLinhaDeComando({"--precisao", "dupla", "treinar"}, ',', 1).Gerais.PrecisaoDoTreino,
              Precisao::Dupla);
    EXPECT_EQ(LeLinhaDeComando({"--precisao=exata", "experimento", "--camadas", "6", "--treino",
                                "T", "--padroes", "P", "--sementes", "1"},
                               ',', 1)
                  .Gerais.PrecisaoDoTreino,
              Precisao::Exata);
    struct Caso {
        std::vector<std::string> Argumentos;
        std::string Recusa;
    };
    // The cases are a value in the wrong case, an option that does not apply to juntar, and one
    // that applies to experimento alone.
    for (const Caso& caso : std::vector<Caso>{
             {{"--precisao", "Dupla", "treinar"},
              "--precisao deve ser \"exata\" ou \"dupla\", não \"Dupla\""},
             {{"--precisao", "dupla", "juntar", "A"},
              "--precisao não vale para juntar: a precisão vem das execuções"},
             {{"--verboso", "treinar"}, "--verboso só vale para experimento"},
         }) {
        SCOPED_TRACE(caso.Recusa);
        try {
            LeLinhaDeComando(caso.Argumentos, ',', 1);
            // Reached only when no exception was thrown. An exception of another type is not
            // caught here and GoogleTest reports it as a failure.
            ADD_FAILURE() << "a linha foi aceita";
        } catch (const ErroUso& erro) {
            EXPECT_EQ(erro.what(), caso.Recusa);
        }
    }

    // An unknown path is refused before any step, and only when double runs would take it.
    const PastaTemporaria pasta;
    const Execucao recusada =
        ExecutaLote(pasta.Caminho, {"--precisao", "dupla", "criar-rede", "R", "3"},
                    {"LC_ALL=C", "LUMIVARTA_SIMD=neon"});
    EXPECT_EQ(recusada.Status, 2);
    // Empty standard output shows that criar-rede, which comes after the option, reported nothing
    // before the refusal.
    EXPECT_EQ(recusada.Saida, "");
    EXPECT_EQ(recusada.Erros.rfind("lumivarta-lote: LUMIVARTA_SIMD=neon não é um caminho "
                                   "conhecido: use escalar, sse2, avx2 ou avx512.\n",
                                   0),
              0u)
        << recusada.Erros;
    // The same environment with the default precision must succeed, since exact runs do not take
    // the path that the variable names.
    EXPECT_EQ(
        ExecutaLote(pasta.Caminho, {"criar-rede", "R", "3"}, {"LC_ALL=C", "LUMIVARTA_SIMD=neon"})
            .Status,
        0);
}
