// Grids of settings: each run's result is that of its setting alone, shares run as separate
// processes merge into the table of the whole grid, an interrupted sweep keeps what finished and
// is resumed to the same table, and diverged runs are counted apart.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "apoio/PastaTemporaria.h"
#include "lote/Argumentos.h"
#include "plataforma/TextoNumero.h"
#include "tests/lote/ApoioLote.h"

namespace {

// The lines of the runs, in the order of their positions, and the rest after them.
std::vector<ValorJson> PorPosicao(std::vector<ValorJson> linhas) {
    // Parallel runs print their lines as they finish, so the tests sort before indexing. Run lines
    // come first, ordered by position; any two other lines compare as equal, and the stable sort
    // then leaves the settings' rows and the final summary in the order they were printed. A plain
    // sort could swap them.
    std::stable_sort(linhas.begin(), linhas.end(), [](const ValorJson& a, const ValorJson& b) {
        const bool execucaoA = a["passo"].Texto == "experimento";
        const bool execucaoB = b["passo"].Texto == "experimento";
        if (execucaoA != execucaoB) return execucaoA;
        return execucaoA && a["posicao"].Numero < b["posicao"].Numero;
    });
    return linhas;
}

// Gives each test its own temporary folder holding copies of the training and pattern files, where
// the program is run and the relative file names of the commands are found.
class LoteGrade : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* nome : {"Curto.Treino", "W1.Treino", "Digitos.Padrao"})
            CopiaFixture(Pasta.Caminho, nome);
    }

    // 2 topologies x 2 momenta x 3 seeds of the short parameters.
    const std::vector<std::string> Grade2x2 = {
        "experimento", "--camadas",      "6",          "8",
        "--momento",   "0.9,0.5",        "--treino",   "Curto.Treino",
        "--padroes",   "Digitos.Padrao", "--sementes", "1-3"};

    // GoogleTest builds a new fixture object for each test, so this folder is new each time. Two
    // tests write S.jsonl and one of them is refused when that file already exists, so sharing a
    // folder would tie them to their order.
    PastaTemporaria Pasta;
};

}  // namespace

TEST_F(LoteGrade, CadaExecucaoDaGradeEAMesmaDaSuaConfiguracaoSozinha) {
    // Three runs at a time, so that runs of different settings overlap and anything leaking from
    // one to another would show as a difference from the setting run alone.
    const Execucao grade =
        ExecutaLote(Pasta.Caminho, Com({"--json"}, Com(Grade2x2, {"--paralelo", "3"})));
    ASSERT_EQ(grade.Status, 0) << grade.Erros;
    const std::vector<ValorJson> linhas = PorPosicao(LeLinhasJson(grade.Saida));
    // 2 x 2 x 3 = 12 run lines, then 4 rows, one per setting, then 1 summary. The indexes used
    // below rest on this layout: runs at 0 to 11, rows at 12 to 15.
    ASSERT_EQ(linhas.size(), 12u + 4u + 1u);

    // Setting-major, seed-minor, the topologies varying slowest.
    const std::vector<std::tuple<std::string, std::string>> configuracoes = {
        {"6", "0.9"}, {"6", "0.5"}, {"8", "0.9"}, {"8", "0.5"}};
    for (std::size_t c = 0; c < configuracoes.size(); ++c) {
        const auto& [camadas, momento] = configuracoes[c];
        SCOPED_TRACE(camadas + " " + momento);
        const Execucao sozinha =
            ExecutaLote(Pasta.Caminho, {"--json", "experimento", "--camadas", camadas, "--momento",
                                        momento, "--treino", "Curto.Treino", "--padroes",
                                        "Digitos.Padrao", "--sementes", "1-3"});
        ASSERT_EQ(sozinha.Status, 0) << sozinha.Erros;
        const std::vector<ValorJson> execucoes = PorPosicao(LeLinhasJson(sozinha.Saida));
        ASSERT_EQ(execucoes.size(), 3u + 2u);
        for (std::size_t s = 0; s < 3; ++s) {
            // Three seeds per setting put seed s of setting c at 3 * c + s. For c = 2 and s = 1
            // that is position 7: configuration 3, topology 8 with momentum 0.9, seed 2. Positions
            // and indexes count from 0, configurations and seeds from 1.
            const ValorJson& daGrade = linhas[3 * c + s];
            const ValorJson& so = execucoes[s];
            EXPECT_EQ(daGrade["posicao"].Numero, 3 * c + s);
            EXPECT_EQ(daGrade["configuracao"].Numero, c + 1);
            EXPECT_EQ(daGrade["camadas"][0].Numero, so["camadas"][0].Numero);
            EXPECT_EQ(daGrade["momento"].Numero, so["momento"].Numero);
            EXPECT_EQ(daGrade["semente"].Numero, s + 1);
            for (const char* chave : {"semente", "rodadas", "erro_medio_valor", "padroes_certos",
                                      "variantes_certas", "taxa_acerto"})
                EXPECT_EQ(daGrade[chave].Numero, so[chave].Numero) << chave;
            // The error is also compared as printed text, so every digit shown must match. The
            // numbers above are compared exactly too, with no tolerance: a run has to be
            // reproducible, not just close.
            EXPECT_EQ(daGrade["erro_medio"].Texto, so["erro_medio"].Texto);
            EXPECT_NE(daGrade["grade"].Texto, so["grade"].Texto);  // another grid
        }
        // The setting's row of the grid is the single setting's only row.
        std::map<std::string, ValorJson> linhaDaGrade = linhas[12 + c].Objeto;
        std::map<std::string, ValorJson> linhaSozinha = execucoes[3].Objeto;
        EXPECT_EQ(linhaDaGrade["configuracao"].Numero, c + 1);
        for (const char* chave : {"execucoes", "todos_certos", "mediana_rodadas",
                                  "mediana_erro_medio", "mediana_taxa_acerto", "divergiram"})
            EXPECT_EQ(linhaDaGrade[chave].Numero, linhaSozinha[chave].Numero) << chave;
    }
    // Two different seeds or settings give different networks.
    EXPECT_NE(linhas[0]["erro_medio"].Texto, linhas[1]["erro_medio"].Texto);
    // Position 3 is seed 1 of configuration 2, so it differs from position 0 in momentum alone, as
    // position 1 differs in seed alone. Without these two checks, a program that ignored both
    // options could pass the comparisons above.
    EXPECT_NE(linhas[0]["erro_medio"].Texto, linhas[3]["erro_medio"].Texto);
}

TEST_F(LoteGrade, QuatroPartesJuntadasDaoATabelaDaGradeInteira) {
    // The comma given to --separador is the decimal mark of the output, which is why the CSV row
    // checked below reads 0,9 while the command line says 0.9.
    const std::vector<std::string> texto =
        Com(Com({"--separador", ","}, Grade2x2), {"--csv", "G.csv"});
    const Execucao inteira = ExecutaLote(Pasta.Caminho, texto);
    ASSERT_EQ(inteira.Status, 0) << inteira.Erros;
    const Execucao inteiraJson = ExecutaLote(Pasta.Caminho, Com({"--json"}, Grade2x2));
    ASSERT_EQ(inteiraJson.Status, 0) << inteiraJson.Erros;

    // The four shares as a job array runs them: separate processes at the same time.
    std::vector<std::unique_ptr<ProcessoLote>> partes;
    for (int i = 0; i < 4; ++i)
        partes.push_back(std::make_unique<ProcessoLote>(
            Pasta.Caminho,
            Com(Grade2x2, {"--parte", FormataInteiro(i) + "/4", "--saida",
                           "parte-" + FormataInteiro(i) + ".jsonl", "--paralelo", "1"})));
    // Waiting starts after all four processes have been created; waiting inside the loop above
    // would run the shares one after another. Each share gets 12 / 4 = 3 runs.
    for (std::unique_ptr<ProcessoLote>& parte : partes) {
        const Execucao execucao = parte->Espera();
        ASSERT_EQ(execucao.Status, 0) << execucao.Erros;
        EXPECT_NE(execucao.Saida.find("Execuções: 3\n"), std::string::npos) << execucao.Saida;
    }
    // Named out of order on purpose: the merged table has to follow the positions inside the
    // lines, not the order of the files.
    const std::vector<std::string> arquivos = {"parte-2.jsonl", "parte-0.jsonl", "parte-3.jsonl",
                                               "parte-1.jsonl"};
    const Execucao juntas = ExecutaLote(
        Pasta.Caminho, Com(Com({"--separador", ",", "juntar"}, arquivos), {"--csv", "J.csv"}));
    ASSERT_EQ(juntas.Status, 0) << juntas.Erros;
    EXPECT_EQ(juntas.Saida, inteira.Saida);
    EXPECT_NE(juntas.Saida.find("Execuções: 12\n"), std::string::npos) << juntas.Saida;

    // A share with no runs (a grid cut into more shares than it has runs) adds nothing.
    GravaBytes(Pasta / "vazia.jsonl", "");
    const Execucao comVazia = ExecutaLote(
        Pasta.Caminho, Com(Com({"--separador", ",", "juntar"}, arquivos), {"vazia.jsonl"}));
    EXPECT_EQ(comVazia.Saida, inteira.Saida) << comVazia.Erros;

    // In JSON, the rows and the summary that follow the runs' lines.
    const Execucao juntasJson = ExecutaLote(Pasta.Caminho, Com({"--json", "juntar"}, arquivos));
    ASSERT_EQ(juntasJson.Status, 0) << juntasJson.Erros;
    const std::vector<std::string> linhas = Linhas(inteiraJson.Saida);
    // The 5 extra lines are the 4 settings' rows and the summary. This output is left unsorted, so
    // the loop below also relies on the sweep printing every run before its first row; juntar
    // prints that tail and not the runs.
    ASSERT_EQ(linhas.size(), 12u + 5u);
    std::string tabela;
    for (std::size_t i = 12; i < linhas.size(); ++i) tabela += linhas[i] + "\n";
    EXPECT_EQ(juntasJson.Saida, tabela);

    // The same CSV rows, in whatever order the runs came.
    std::vector<std::string> csvInteira = Linhas(LeBytes(Pasta / "G.csv"));
    std::vector<std::string> csvJuntas = Linhas(LeBytes(Pasta / "J.csv"));
    ASSERT_EQ(csvInteira.size(), 13u);
    EXPECT_EQ(csvInteira.front().substr(0, 28), "posicao;configuracao;camadas");
    EXPECT_EQ(csvJuntas.front(), csvInteira.front());
    // Sorting starts after the header, which must stay first. The order is that of text, so
    // position 10 comes before 2, which does no harm as both files are sorted alike. Position 0
    // still comes first, and the check of csvInteira[1] needs that.
    std::sort(csvInteira.begin() + 1, csvInteira.end());
    std::sort(csvJuntas.begin() + 1, csvJuntas.end());
    EXPECT_EQ(csvJuntas, csvInteira);
    EXPECT_EQ(csvInteira[1].substr(0, 22), "0;1;20-6-4;0,9;0,3;0;4") << csvInteira[1];

    // Refused, with the reason, and nothing written.
    const Execucao outra = ExecutaLote(
        Pasta.Caminho, {"experimento", "--camadas", "6", "--treino", "Curto.Treino", "--padroes",
                        "Digitos.Padrao", "--sementes", "1-3", "--saida", "outra.jsonl"});
    ASSERT_EQ(outra.Status, 0) << outra.Erros;
    struct Caso {
        const char* nome;
        std::vector<std::string> arquivos;
        std::string mensagem;
    };
    // In the first case the absent share 2/4 holds positions 2, 6 and 10, so 9 of 12 runs are
    // there and 3 are missing. The first, position 2, is in configuration 2 / 3 + 1 = 1 and is its
    // third seed. Messages are matched as parts of the error output, so a case may give just the
    // telling piece.
    const std::vector<Caso> casos = {
        {"parte faltando",
         {"parte-0.jsonl", "parte-1.jsonl", "parte-3.jsonl"},
         "faltam 3 das 12 execuções da grade, da parte 2/4 (toda); a primeira é a posição 2 "
         "(configuração 1, semente nº 3)"},
        {"parte repetida",
         {"parte-0.jsonl", "parte-1.jsonl", "parte-2.jsonl", "parte-3.jsonl", "parte-1.jsonl"},
         "Arquivo \"parte-1.jsonl\", linha 1: a posição"},
        {"grade misturada",
         {"parte-0.jsonl", "outra.jsonl"},
         "Arquivo \"outra.jsonl\", linha 1: a execução é de outra grade que a de "
         "\"parte-0.jsonl\""},
        {"não é de experimento",
         {"Curto.Treino"},
         "Arquivo \"Curto.Treino\", linha 1: JSON inválido"},
        {"arquivo que não existe", {"nenhum.jsonl"}, "nenhum.jsonl"},
        {"nenhuma execução",
         {"vazia.jsonl"},
         "nenhum dos arquivos tem execuções de um experimento"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Every case asks for a CSV, to show that the input is judged before the output file is
        // created. The name is the same for all, so a file left by one case would fail the later
        // ones too.
        const Execucao execucao =
            ExecutaLote(Pasta.Caminho, Com(Com({"juntar"}, caso.arquivos), {"--csv", "X.csv"}));
        EXPECT_EQ(execucao.Status, 1);
        EXPECT_EQ(execucao.Saida, "");
        EXPECT_NE(execucao.Erros.find(caso.mensagem), std::string::npos) << execucao.Erros;
        EXPECT_FALSE(std::filesystem::exists(Pasta / "X.csv"));
    }
    const Execucao repetida =
        ExecutaLote(Pasta.Caminho, {"juntar", "parte-0.jsonl", "parte-1.jsonl", "parte-1.jsonl"});
    EXPECT_NE(repetida.Erros.find("está repetida: já veio em \"parte-1.jsonl\", linha 1"),
              std::string::npos)
        << repetida.Erros;
}

TEST_F(LoteGrade, InterrompidoGuardaOQueTerminouERetomarCompletaAMesmaTabela) {
    const std::vector<std::string> grade = {
        "experimento",    "--camadas",  "10",   "--treino",  "W1.Treino", "--padroes",
        "Digitos.Padrao", "--sementes", "1-12", "--rodadas", "600"};
    // The uninterrupted sweep is the reference: the table printed after resuming must equal it
    // character for character.
    const Execucao inteira = ExecutaLote(Pasta.Caminho, grade);
    ASSERT_EQ(inteira.Status, 0) << inteira.Erros;

    ProcessoLote processo(Pasta.Caminho,
                          Com(Com({"--json"}, grade), {"--paralelo", "2", "--saida", "S.jsonl"}));
    // Two finished lines are awaited so that there is something to keep, while most of the 12 runs
    // are still to come. The check that fewer than 12 finished, further down, guards the other
    // end: a sweep that completed would prove nothing.
    ASSERT_TRUE(EsperaAte([&] { return Linhas(LeBytes(Pasta / "S.jsonl")).size() >= 2; }));
    processo.Sinaliza(SIGINT);
    const Execucao interrompida = processo.Espera();
    // 130 is 128 plus 2, the number of SIGINT, as shells report a process ended by that signal.
    EXPECT_EQ(interrompida.Status, 130) << interrompida.Erros;

    // Every finished run is in the file, whole, and in the table.
    const std::vector<ValorJson> guardadas = LeLinhasJson(LeBytes(Pasta / "S.jsonl"));
    const std::vector<ValorJson> saida = LeLinhasJson(interrompida.Saida);
    const std::size_t feitas = guardadas.size();
    ASSERT_GE(feitas, 2u);
    ASSERT_LT(feitas, 12u) << "o sinal chegou tarde demais para interromper";
    // The grid has a single setting, so the finished runs are followed by one row and one summary.
    // With 3 runs finished, the output has 5 lines and the summary is at index 4.
    ASSERT_EQ(saida.size(), feitas + 2);
    std::set<double> posicoes;
    for (std::size_t i = 0; i < feitas; ++i) {
        EXPECT_EQ(guardadas[i]["passo"].Texto, "experimento");
        // Neither list is sorted here: the output must give the runs in the very order in which
        // the file received them.
        EXPECT_EQ(saida[i]["posicao"].Numero, guardadas[i]["posicao"].Numero);
        posicoes.insert(static_cast<double>(guardadas[i]["posicao"].Numero));
    }
    // The set drops equal positions, so equal sizes mean that no run was written twice.
    EXPECT_EQ(posicoes.size(), feitas);
    EXPECT_EQ(saida[feitas]["execucoes"].Numero, feitas);
    const ValorJson& resumo = saida[feitas + 1];
    EXPECT_EQ(resumo["execucoes"].Numero, feitas);
    EXPECT_EQ(resumo["nao_rodaram"].Numero, 12 - feitas);
    EXPECT_TRUE(resumo["interrompido"].Booleano);

    // A new --saida over the file is refused; --retomar with it completes the grid, a line cut
    // off in its middle dropped.
    const Execucao sobrescreve = ExecutaLote(Pasta.Caminho, Com(grade, {"--saida", "S.jsonl"}));
    EXPECT_EQ(sobrescreve.Status, 1);
    EXPECT_NE(sobrescreve.Erros.find("já existe"), std::string::npos) << sobrescreve.Erros;
    const std::string antes = LeBytes(Pasta / "S.jsonl");
    // Imitates a process killed in the middle of a write: the last line is cut inside a key and
    // has no line end.
    GravaBytes(Pasta / "S.jsonl", antes + "{\"passo\":\"experimento\",\"rec");
    const Execucao retomada =
        ExecutaLote(Pasta.Caminho, Com(grade, {"--retomar", "S.jsonl", "--saida", "S.jsonl"}));
    ASSERT_EQ(retomada.Status, 0) << retomada.Erros;
    EXPECT_EQ(retomada.Saida, inteira.Saida);
    EXPECT_NE(retomada.Erros.find("incompleta"), std::string::npos) << retomada.Erros;
    EXPECT_NE(
        retomada.Erros.find(FormataInteiro(static_cast<int64_t>(feitas)) + " execuções retomadas"),
        std::string::npos)
        << retomada.Erros;
    const std::string depois = LeBytes(Pasta / "S.jsonl");
    // The finished lines must stay byte for byte at the start of the file, with the new runs after
    // them. Had the cut fragment stayed, the next line would be glued to it and the file would not
    // read back as 12 JSON lines.
    EXPECT_EQ(depois.substr(0, antes.size()), antes);
    EXPECT_EQ(LeLinhasJson(depois).size(), 12u);

    // Another grid is not resumed from it.
    const Execucao outra =
        ExecutaLote(Pasta.Caminho, {"experimento", "--camadas", "10", "--treino", "W1.Treino",
                                    "--padroes", "Digitos.Padrao", "--sementes", "1-13",
                                    "--rodadas", "600", "--retomar", "S.jsonl"});
    EXPECT_EQ(outra.Status, 1);
    EXPECT_NE(outra.Erros.find("Arquivo \"S.jsonl\", linha 1: a execução é de outra grade"),
              std::string::npos)
        << outra.Erros;
}

TEST_F(LoteGrade, SegundoSinalAbandonaAsQueRodam) {
    // Runs far longer than the test: only an abandoned run lets the program end soon.
    ProcessoLote processo(Pasta.Caminho,
                          {"experimento", "--camadas", "6", "--treino", "Curto.Treino", "--padroes",
                           "Digitos.Padrao", "--sementes", "1-4", "--rodadas", "100000000",
                           "--paralelo", "2", "--saida", "S.jsonl", "--csv", "S.csv"});
    // The CSV gets its header before any run ends, so its first bytes show that the sweep has
    // begun. The .jsonl file cannot serve as the sign, since it stays empty throughout this test.
    ASSERT_TRUE(EsperaAte([&] { return !LeBytes(Pasta / "S.csv").empty(); }));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // both runs are training
    processo.Sinaliza(SIGINT);
    // Keeps the two signals apart, so that the second arrives as a second request and not together
    // with the first.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    processo.Sinaliza(SIGTERM);
    const Execucao execucao = processo.Espera();
    // The status is still that of the first signal, 130, and not the 143 (128 + 15) that SIGTERM
    // would give.
    EXPECT_EQ(execucao.Status, 130) << execucao.Erros;
    EXPECT_EQ(LeBytes(Pasta / "S.jsonl"), "");
    EXPECT_EQ(Linhas(LeBytes(Pasta / "S.csv")).size(), 1u);
    // All 4 runs count as not run, including the two that had started: an abandoned run leaves no
    // line in either file, and the CSV keeps just its header.
    EXPECT_NE(execucao.Saida.find("Execuções: 0\nNão rodaram: 4 (interrompido)\n"),
              std::string::npos)
        << execucao.Saida;
}

TEST_F(LoteGrade, ExecucoesQueDivergemContamAParteEFicamForaDasMedianas) {
    // Momentum 1e300 drives every weight past the largest real: the error becomes NaN.
    const Execucao execucao =
        ExecutaLote(Pasta.Caminho, {"--json", "experimento", "--camadas", "6", "--momento",
                                    "0.9,1e300", "--treino", "Curto.Treino", "--padroes",
                                    "Digitos.Padrao", "--sementes", "1-3"});
    // Divergence is a result, not a failure, so the sweep still ends with status 0.
    ASSERT_EQ(execucao.Status, 0) << execucao.Erros;
    const std::vector<ValorJson> linhas = PorPosicao(LeLinhasJson(execucao.Saida));
    ASSERT_EQ(linhas.size(), 6u + 2u + 1u);
    // Positions 3 to 5 are the three seeds of the second momentum. JSON has no NaN, so the error's
    // value is written as null and divergiu tells why.
    for (std::size_t i = 3; i < 6; ++i) {
        EXPECT_TRUE(linhas[i]["divergiu"].Booleano);
        EXPECT_EQ(linhas[i]["erro_medio_valor"].Tipo, TipoJson::Nulo);
    }
    // After the 6 runs come the rows at 6 and 7 and the summary at 8. The second setting still
    // counts its 3 runs, but with all of them diverged there is nothing to take a median of, hence
    // null.
    const ValorJson& divergiu = linhas[7];
    EXPECT_EQ(divergiu["execucoes"].Numero, 3);
    EXPECT_EQ(divergiu["divergiram"].Numero, 3);
    EXPECT_EQ(divergiu["todos_certos"].Numero, 0);
    for (const char* chave : {"mediana_rodadas", "mediana_erro_medio", "mediana_taxa_acerto"})
        EXPECT_EQ(divergiu[chave].Tipo, TipoJson::Nulo) << chave;
    EXPECT_EQ(linhas[6]["divergiram"].Numero, 0);
    // The summary names the best setting by its configuration number, counted from 1. Here the
    // first one wins, and the setting that diverged does not enter as a rival with its missing
    // error.
    EXPECT_EQ(linhas[8]["melhor_erro_medio"].Numero, 1);
    EXPECT_EQ(linhas[8]["melhor_divergiram"].Numero, 1);
}

TEST(LinhaDeComandoGrade, ListasDeCadaParametro) {
    const LinhaDeComando linha =
        LeLinhaDeComando({"experimento",   "--camadas", "10",          "20",
                          "10-6",          "5,5",       "--momento",   "0,5;0.9",
                          "--aprendizado", "0.1,1",     "--taxa-erro", "5",
                          "--rodadas",     "500;2000",  "--ruido",     "0,1,2",
                          "--treino",      "T",         "--padroes",   "P",
                          "--sementes",    "1-3;7",     "--parte",     "2/5"},
                         ',', 4);
    const OpcoesExperimento& e = linha.Experimento;
    // Each argument of --camadas is one topology, and both "10-6" and "5,5" mean two layers. In
    // the lists of reals a semicolon splits first: "0,5;0.9" is 0.5 and 0.9, whereas in "0.1,1",
    // with no semicolon, the comma splits it into 0.1 and 1.
    EXPECT_EQ(e.Camadas, (std::vector<std::vector<int32_t>>{{10}, {20}, {10, 6}, {5, 5}}));
    EXPECT_EQ(e.Momentos, (std::vector<double>{0.5, 0.9}));
    EXPECT_EQ(e.Aprendizados, (std::vector<double>{0.1, 1}));
    EXPECT_EQ(e.TaxasErro, (std::vector<double>{5}));
    EXPECT_EQ(e.Rodadas, (std::vector<int32_t>{500, 2000}));
    EXPECT_EQ(e.Ruidos, (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(e.Sementes, (std::vector<uint32_t>{1, 2, 3, 7}));
    // Parte is optional and is dereferenced next, so the test must stop here if it is empty.
    ASSERT_TRUE(e.Parte);
    EXPECT_EQ(e.Parte->Indice, 2);
    EXPECT_EQ(e.Parte->Total, 5);

    struct Caso {
        std::vector<std::string> argumentos;
        std::string recusa;
    };
    // A complete, minimal command. The cases built on it add what is to be refused, so that the
    // message is about that and not about a missing option.
    const std::vector<std::string> base = {
        "experimento", "--camadas", "6", "--treino", "T", "--padroes", "P", "--sementes", "1"};
    // "0,5" alone could be one half or the list 0 and 5, so it is refused instead of guessed. An
    // empty item is reported as "", as in "5;;1" or after the dash of "5-". Shares count from 0,
    // so 4/4 is out of range. The last case asks for 11 topologies x 10 momenta x 10 learning
    // rates x 10000 seeds = 11000000 runs, over the limit of 10000000.
    const std::vector<Caso> casos = {
        {Com(base, {"--momento", "0,5"}),
         "--momento \"0,5\" é ambíguo: escreva 0.5 para um valor, e 0.5,0.9 ou 0,5;0,9 para uma "
         "lista"},
        {Com(base, {"--aprendizado", "0.1,-1"}),
         "cada item de --aprendizado deve ser um número real de 0 ou mais, não \"-1\""},
        {Com(base, {"--taxa-erro", "5;;1"}),
         "cada item de --taxa-erro deve ser um número real de 0 ou mais, não \"\""},
        {Com(base, {"--rodadas", "0"}), "cada item de --rodadas deve ir de 1 a 2147483647, não 0"},
        {Com(base, {"--parte", "4/4"}), "o I de --parte I/N deve ir de 0 a 3, não 4"},
        {Com(base, {"--parte", "1"}), "--parte deve ser I/N (como 0/4), não \"1\""},
        {Com(base, {"--camadas", "6", "5-"}),
         "o número de nós de cada camada deve ser um número inteiro de 1 a 20, não \"\""},
        {{"juntar"}, "juntar precisa dos arquivos"},
        {{"juntar", "A", "--saida", "B"}, "--saida não vale para juntar"},
        {{"treinar", "--csv", "B"}, "--csv só vale para experimento e juntar"},
        {Com(base, {"--ruido", "1,21"}), "--ruido deve ir de 0 a 20, não 21"},
        {{"juntar", "A", "--ruido", "1"}, "--ruido não vale para juntar"},
        {{"--ruido", "1,2", "treinar"},
         "uma lista em --ruido só vale para experimento; treinar usa um K"},
        {{"treinar", "--teste", "T"}, "--teste só vale para experimento"},
        {Com(base, {"--sementes", "1-10000", "--camadas", "1", "2", "3", "4", "5", "6", "7", "8",
                    "9", "10", "11", "--momento", "0;0.1;0.2;0.3;0.4;0.5;0.6;0.7;0.8;0.9",
                    "--aprendizado", "0.1,0.2,0.3,0.4,0.5,0.6,0.7,0.8,0.9,1"}),
         "a grade pede mais de 10000000 execuções (configurações vezes sementes)"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.recusa);
        try {
            LeLinhaDeComando(caso.argumentos, ',', 1);
            ADD_FAILURE() << "a linha foi aceita";
        } catch (const ErroUso& erro) {
            // The whole message is compared, not a part of it, so any change of wording in the
            // parser has to be made here as well. An exception of another type is not caught and
            // fails the test.
            EXPECT_EQ(erro.what(), caso.recusa);
        }
    }
}
