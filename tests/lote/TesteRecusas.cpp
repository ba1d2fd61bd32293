// Refused steps, bad files and malformed command lines, each with its exit status, and
// --continuar leaving the state exactly as it was.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "apoio/PastaTemporaria.h"
#include "tests/lote/ApoioLote.h"

namespace {

// Fixture for the refusal tests. GoogleTest builds a new object for each test, so each one starts
// in its own folder holding just the three copied files. The checks that count files start from
// that 3, so adding a file here means changing those numbers too.
class LoteRecusas : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* nome : {"Curto.Treino", "Digitos.Padrao", "Tres.Padrao"})
            CopiaFixture(Pasta.Caminho, nome);
    }

    PastaTemporaria Pasta;
};

// The two starting command lines differ in how far the state gets: this one has a network but no
// training parameters, which is what the "sem parâmetros" cases need. The fixed seed makes the
// random weights repeat between runs.
const std::vector<std::string> Rede = {"--semente", "4", "criar-rede", "R", "6"};
// Goes one step further, with parameters loaded but no patterns, so a case can go on to load too
// few of them.
const std::vector<std::string> ComTreino = {
    "--semente", "4", "criar-rede", "R", "6", "carregar-treino", "Curto.Treino"};

}  // namespace

// Each case runs twice: once as text with extra steps after the refused one, and once with --json,
// where the refused step is the last one asked for.
TEST_F(LoteRecusas, CadaPassoRecusadoParaASequenciaComStatus1) {
    struct Caso {
        const char* nome;
        std::vector<std::string> passos;
        // A fragment, not the whole message: it is searched for both in standard error and in the
        // JSON field of the refused step.
        std::string mensagem;
    };
    const std::string arquitetura = "Defina a Arquitetura da Rede Primeiro";
    const std::string treinamento = "Defina o Treinamento da Rede Primeiro";
    const std::string associados = "Nem todos os padrões estão associados";
    const std::vector<Caso> casos = {
        {"treinar sem rede", {"treinar"}, arquitetura},
        {"classificar sem rede",
         {"classificar", "+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1"},
         arquitetura},
        {"testar sem rede", {"testar"}, arquitetura},
        {"salvar-rede sem rede", {"salvar-rede", "X"}, arquitetura},
        {"carregar-treino sem rede", {"carregar-treino", "Curto.Treino"}, arquitetura},
        // The refusal comes before the file is opened, as before the window's file dialog.
        {"carregar-treino sem rede, de arquivo que não existe",
         {"carregar-treino", "Nenhum.Treino"},
         arquitetura},
        {"carregar-padroes sem parâmetros, de arquivo que não existe",
         Com(Rede, {"carregar-padroes", "Nenhum.Padrao"}), treinamento},
        {"carregar-padroes sem parâmetros", Com(Rede, {"carregar-padroes", "Digitos.Padrao"}),
         treinamento},
        {"salvar-treino sem parâmetros", Com(Rede, {"salvar-treino", "X"}), treinamento},
        {"treinar sem parâmetros", Com(Rede, {"treinar"}), treinamento},
        {"treinar com padrões faltando",
         Com(ComTreino, {"carregar-padroes", "Tres.Padrao", "treinar"}), associados},
        {"testar com padrões faltando",
         Com(ComTreino, {"carregar-padroes", "Tres.Padrao", "testar"}), associados},
        {"salvar-padroes com padrões faltando",
         Com(ComTreino, {"carregar-padroes", "Tres.Padrao", "salvar-padroes", "X"}), associados},
        {"identificação vazia", {"criar-rede", "", "5"}, "Informe a identificação da rede."},
        {"arquivo que não existe", Com(Rede, {"carregar-treino", "Nenhum.Treino"}),
         "Nenhum.Treino"},
    };
    // All cases share one folder, so a file wrongly written by one case also fails the checks of
    // those after it.
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // A step after the refused one must not run: it would write Depois.Rede.
        const Execucao execucao =
            ExecutaLote(Pasta.Caminho,
                        Com(caso.passos, {"criar-rede", "Depois", "3", "salvar-rede", "Depois"}));
        EXPECT_EQ(execucao.Status, 1);
        EXPECT_NE(execucao.Erros.find(caso.mensagem), std::string::npos) << execucao.Erros;
        // rfind with position 0 can match only at the start, so this is a starts-with test: 0 when
        // the prefix opens the text, npos otherwise.
        EXPECT_EQ(execucao.Erros.rfind("lumivarta-lote: ", 0), 0u) << execucao.Erros;
        // An empty read stands for a file that was not written.
        EXPECT_TRUE(LeBytes(Pasta / "Depois.Rede").empty());
        EXPECT_TRUE(LeBytes(Pasta / "X.Rede").empty() && LeBytes(Pasta / "X.Treino").empty() &&
                    LeBytes(Pasta / "X.Padrao").empty());

        // No steps are added after the case's own, so the last JSON line has to belong to the
        // refused step.
        const Execucao json = ExecutaLote(Pasta.Caminho, Com({"--json"}, caso.passos));
        EXPECT_EQ(json.Status, 1);
        const std::vector<ValorJson> passos = LeLinhasJson(json.Saida);
        // back() on an empty vector is undefined, so the test stops here when there is no output.
        ASSERT_FALSE(passos.empty());
        EXPECT_TRUE(passos.back()["recusado"].Booleano);
        EXPECT_NE(passos.back()["mensagem"].Texto.find(caso.mensagem), std::string::npos);
        // Steps before the refused one must have been accepted. For "treinar com padrões faltando"
        // that is criar-rede, carregar-treino and carregar-padroes, with treinar as the refused
        // fourth. Writing i + 1 < size() avoids the unsigned wrap that size() - 1 would have on an
        // empty list.
        for (std::size_t i = 0; i + 1 < passos.size(); ++i)
            EXPECT_FALSE(passos[i]["recusado"].Booleano);
    }
}

// Every save refuses a name that names no file, which would write a hidden ".Rede".
TEST_F(LoteRecusas, GravacaoSemNomeDeArquivoERecusada) {
    // A real folder, so that "pasta/" and "pasta/.." lead to a place that exists and the refusal
    // can come only from the missing file name.
    std::filesystem::create_directory(Pasta / "pasta");
    // Network, parameters and the full set of patterns are all loaded, so each of the three saves
    // has what it needs and the name is the only reason left to refuse it.
    const std::vector<std::string> sessao =
        Com(ComTreino, {"carregar-padroes", "Digitos.Padrao", "--continuar"});
    for (const char* passo : {"salvar-rede", "salvar-treino", "salvar-padroes"}) {
        // An empty name, two that end in a folder and two that are nothing but an extension. With
        // three saves this makes 15 runs.
        for (const std::string nome : {"", "pasta/", "pasta/..", ".Rede", "pasta/.txt"}) {
            SCOPED_TRACE(std::string(passo) + " \"" + nome + "\"");
            const Execucao execucao = ExecutaLote(Pasta.Caminho, Com(sessao, {passo, nome}));
            EXPECT_EQ(execucao.Status, 1);
            EXPECT_NE(execucao.Erros.find(std::string(passo) + ": Informe o nome do arquivo"),
                      std::string::npos)
                << execucao.Erros;
            // The three fixture files plus the folder "pasta" make 4; a hidden file written beside
            // them would make 5.
            EXPECT_EQ(Pasta.ContaArquivos(), 4);
            EXPECT_TRUE(std::filesystem::is_empty(Pasta.Caminho / "pasta"));
        }
    }
}

TEST_F(LoteRecusas, ArquivoRuimNomeiaArquivoELinha) {
    // The bytes are Windows-1252, as in real files: \xe7 is ç and \xf5 is õ. The literal is split
    // before "es" because e is a hex digit and would otherwise be taken into the \xf5 escape.
    GravaBytes(Pasta / "Ruim.Treino",
               "Identifica\xe7\xe3o do Treinamento: R\r\nN\xfamero de Padr\xf5"
               "es: 16\r\n"
               "Momento: abc\r\nTaxa de Aprendizado: 0,1\r\nTaxa de Erro: 0\r\n"
               "N\xfamero de Rodadas: 10\r\n");
    const Execucao execucao =
        ExecutaLote(Pasta.Caminho, Com({"--json"}, Com(Rede, {"carregar-treino", "Ruim.Treino"})));
    EXPECT_EQ(execucao.Status, 1);
    const std::vector<ValorJson> passos = LeLinhasJson(execucao.Saida);
    // One object for criar-rede and one for the refused load; the indexing below needs both.
    ASSERT_EQ(passos.size(), 2u);
    const ValorJson& recusado = passos[1];
    EXPECT_EQ(recusado["passo"].Texto, "carregar-treino");
    EXPECT_TRUE(recusado["recusado"].Booleano);
    EXPECT_EQ(recusado["arquivo"].Texto, "Ruim.Treino");
    // Lines count from 1: identification, number of patterns, then "Momento: abc", whose value is
    // not a number. The well-formed lines after it do not change the line reported.
    EXPECT_EQ(recusado["linha"].Numero, 3);
    EXPECT_NE(recusado["mensagem"].Texto.find("Ruim.Treino"), std::string::npos);
}

// A malformed command line says why in one sentence and points to --help, with status 2.
TEST_F(LoteRecusas, LinhaDeComandoMalformadaDaStatus2EApontaAAjuda) {
    // Some cases are wrong in one detail only. The last drawing has rows of 3 and 5 cells, so its
    // total of 3 + 5 + 4 + 4 + 4 = 20 is right and only the row lengths give it away; the one
    // before it has 20 cells but ends in +2. In "carregar-rede --json" an option stands where the
    // file name should be.
    const std::vector<std::vector<std::string>> casos = {
        {},
        {"--json"},
        {"voar"},
        {"criar-rede", "R"},
        {"criar-rede", "R", "0"},
        {"criar-rede", "R", "21"},
        {"criar-rede", "R", "5,5,5,5,5"},
        {"criar-rede", "R", "5,"},
        {"criar-rede", "R", "dez"},
        {"carregar-rede"},
        {"carregar-rede", "--json"},
        {"classificar", "+1+1"},
        {"classificar", "+1+1+1+1/+1+1+1+1/+1+1+1+1/+1+1+1+1/+1+1+1+2"},
        {"classificar", "+1+1+1/+1+1+1+1+1/+1+1+1+1/+1+1+1+1/+1+1+1+1"},
        {"testar", "21"},
        {"testar", "x"},
        {"--separador", ";", "treinar"},
        {"--separador"},
        {"--semente", "-1", "treinar"},
        {"--semente", "x", "treinar"},
        {"--json=sim", "treinar"},
        {"--verboso", "treinar"},
        {"--paralelo", "2", "treinar"},
        {"experimento", "--camadas", "10", "--treino", "T", "--padroes", "P"},
        {"experimento", "--camadas", "10", "--treino", "T", "--padroes", "P", "--sementes", "5-1"},
        {"experimento", "--camadas", "10", "--treino", "T", "--padroes", "P", "--sementes", "1",
         "--paralelo", "0"},
        {"experimento", "--continuar", "--camadas", "10", "--treino", "T", "--padroes", "P",
         "--sementes", "1"},
        {"experimento", "treinar"},
    };
    for (const std::vector<std::string>& caso : casos) {
        // Joined only to label a failure; the program receives the separate arguments.
        std::string linha;
        for (const std::string& argumento : caso) linha += argumento + " ";
        SCOPED_TRACE(linha);
        const Execucao execucao = ExecutaLote(Pasta.Caminho, caso);
        EXPECT_EQ(execucao.Status, 2);
        // Standard output stays empty even for cases with --json: the fault is reported on
        // standard error alone and no JSON line is printed.
        EXPECT_EQ(execucao.Saida, "");
        // Starts with the full stop that closes the reason, so a message without one fails as
        // well.
        const std::string ajuda = ".\nExperimente 'lumivarta-lote --help'.\n";
        EXPECT_TRUE(execucao.Erros.starts_with("lumivarta-lote: ")) << execucao.Erros;
        EXPECT_TRUE(execucao.Erros.ends_with(ajuda)) << execucao.Erros;
        // Two newlines mean one line for the reason and one for the pointer to the help.
        EXPECT_EQ(std::count(execucao.Erros.begin(), execucao.Erros.end(), '\n'), 2)
            << execucao.Erros;
    }
    // Nothing ran, so nothing was written.
    EXPECT_EQ(Pasta.ContaArquivos(), 3);
}

TEST_F(LoteRecusas, MotivosDaLinhaDeComandoMalformada) {
    // Exact wording, where the test above checks only the shape. 99999999999 does not fit in 32
    // bits and still has to get the range message, while "sete" gets the one for text that is not
    // a number.
    const struct {
        std::vector<std::string> Argumentos;
        // Holds only the sentence; the program name before it and the help line after it are added
        // in the comparison.
        std::string Motivo;
    } casos[] = {
        {{"--semente", "-1", "treinar"}, "--semente deve ir de 0 a 2147483647, não -1."},
        {{"--semente", "99999999999", "treinar"},
         "--semente deve ir de 0 a 2147483647, não 99999999999."},
        {{"--semente", "sete", "treinar"},
         "--semente deve ser um número inteiro de 0 a 2147483647, não \"sete\"."},
        {{"experimento", "--camadas", "10", "--treino", "T", "--padroes", "P", "--sementes", "5-1"},
         "o intervalo de sementes \"5-1\" está invertido: o primeiro número deve ser o menor."},
        {{"voar"}, "passo desconhecido: \"voar\"."},
        {{"carregar-treino", "-", "carregar-padroes", "-"},
         "só um passo pode ler a entrada padrão (\"-\")."},
    };
    for (const auto& caso : casos) {
        const Execucao execucao = ExecutaLote(Pasta.Caminho, caso.Argumentos);
        EXPECT_EQ(execucao.Status, 2);
        EXPECT_EQ(execucao.Erros,
                  "lumivarta-lote: " + caso.Motivo + "\nExperimente 'lumivarta-lote --help'.\n");
    }
}

// The same 20 cells written without separators, with "/" and with ",". The seed in Rede gives all
// three runs the same weights, so equal output means the drawing was read the same way.
TEST_F(LoteRecusas, DesenhoComOuSemSeparadoresEntreAsLinhas) {
    const std::vector<std::string> desenhos = {
        "+1+1+1+1-1-1-1-1+1+1+1+1-1-1-1-1+1+1+1+1",
        "+1+1+1+1/-1-1-1-1/+1+1+1+1/-1-1-1-1/+1+1+1+1",
        "+1+1+1+1,-1-1-1-1,+1+1+1+1,-1-1-1-1,+1+1+1+1",
    };
    std::string primeira;
    for (const std::string& desenho : desenhos) {
        const Execucao execucao = ExecutaLote(Pasta.Caminho, Com(Rede, {"classificar", desenho}));
        ASSERT_EQ(execucao.Status, 0) << desenho << execucao.Erros;
        // The first run sets the reference and the later ones are compared with it.
        if (primeira.empty()) primeira = execucao.Saida;
        EXPECT_EQ(execucao.Saida, primeira) << desenho;
    }
}

// Saving after each refused step or bad file gives the same bytes as saving before them.
TEST_F(LoteRecusas, ContinuarMantemOEstadoComoEstava) {
    // Every drawing inverted, and pattern 5 with a row of odd length: had the file been applied
    // up to its fault, slots 0 to 4 would now hold other drawings.
    std::string ruim = LeBytes(Pasta / "Digitos.Padrao");
    // Only a sign followed by 1 is a cell, so other hyphens or plus signs in the file stay as they
    // are. Changing the sign leaves the 1 alone, so "+1-1" becomes "-1+1".
    for (std::size_t i = 0; i + 1 < ruim.size(); ++i)
        if ((ruim[i] == '+' || ruim[i] == '-') && ruim[i + 1] == '1')
            ruim[i] = ruim[i] == '+' ? '-' : '+';
    // Takes one digit out of the first "+1" after the title of pattern 5: a row such as "+1-1-1+1"
    // drops from 8 characters to 7. If either text were missing from the fixture, replace would
    // get npos and throw.
    ruim.replace(ruim.find("+1", ruim.find("Padrao 5")), 2, "+");
    GravaBytes(Pasta / "Ruim.Padrao", ruim);
    // A separate run writes a valid network file, which is then cut in half to make the damaged
    // one.
    const Execucao inicio = ExecutaLote(Pasta.Caminho, Com(Rede, {"salvar-rede", "Inteira"}));
    ASSERT_EQ(inicio.Status, 0) << inicio.Erros;
    const std::string inteira = LeBytes(Pasta / "Inteira.Rede");
    GravaBytes(Pasta / "Ruim.Rede", inteira.substr(0, inteira.size() / 2));
    GravaBytes(Pasta / "Ruim.Treino", "s\xf3 uma linha\r\n");

    // These names are saved twice, as A before the refusals and as B after them; the comparison at
    // the end rests on nothing but refused steps lying in between.
    const std::vector<std::string> antes = {"salvar-rede",    "A", "salvar-treino", "A",
                                            "salvar-padroes", "A"};
    // Six steps: three damaged files, an empty identification, one with a line break in it, and a
    // file that does not exist.
    const std::vector<std::string> recusados = {"carregar-padroes",
                                                "Ruim.Padrao",
                                                "carregar-rede",
                                                "Ruim.Rede",
                                                "carregar-treino",
                                                "Ruim.Treino",
                                                "criar-rede",
                                                "",
                                                "5",
                                                "criar-rede",
                                                "Outra\nlinha",
                                                "5",
                                                "carregar-rede",
                                                "Nenhuma.Rede"};
    // The new network comes after the saves to B, so it cannot affect them; it is there to show
    // that the run reaches its last step.
    const std::vector<std::string> depois = {
        "salvar-rede", "B", "salvar-treino", "B", "salvar-padroes", "B", "criar-rede", "Nova", "2"};
    const Execucao execucao =
        ExecutaLote(Pasta.Caminho, Com(Com(Com(Com({"--continuar", "--json"}, ComTreino),
                                               {"carregar-padroes", "Digitos.Padrao", "treinar"}),
                                           Com(antes, recusados)),
                                       depois));

    // --continuar lets the run go on but does not hide the refusals: the status is still 1.
    EXPECT_EQ(execucao.Status, 1) << execucao.Erros;
    const std::vector<ValorJson> passos = LeLinhasJson(execucao.Saida);
    // In order: 4 steps to build and train, 3 saves to A, 6 refused and 4 afterwards, 17 in all.
    // The refused ones are therefore indexes 7 to 12, and adding a step to any list shifts that
    // range.
    ASSERT_EQ(passos.size(), 4u + 3u + 6u + 4u);
    for (std::size_t i = 0; i < passos.size(); ++i)
        EXPECT_EQ(passos[i]["recusado"].Booleano, i >= 7 && i < 13) << "passo " << i;
    EXPECT_EQ(passos.back()["passo"].Texto, "criar-rede");  // the run went on to the end
    for (const char* extensao : {".Rede", ".Treino", ".Padrao"}) {
        const std::string a = LeBytes(Pasta / (std::string("A") + extensao));
        // Without this, two missing files would both read as empty and compare as equal.
        EXPECT_FALSE(a.empty()) << extensao;
        EXPECT_EQ(a, LeBytes(Pasta / (std::string("B") + extensao))) << extensao;
    }
}
