// Every file lumivarta-lote writes treats its target alike: a link is written through to the file
// it names and stays a link; a FIFO, a folder or a device is refused with its name and left as it
// was. The CSV of experimento replaces its file only once the sweep's checks have passed, an empty
// file name is refused, and a --saida file has one writer at a time.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "apoio/PastaTemporaria.h"
#include "lote/Argumentos.h"
#include "plataforma/TextoNumero.h"
#include "tests/lote/ApoioLote.h"

namespace {

namespace fs = std::filesystem;

// One seed of the short parameters: a sweep of one run that takes a moment.
const std::vector<std::string> Experimento = {"experimento",    "--camadas",  "3",
                                              "--treino",       "Curto.Treino", "--padroes",
                                              "Digitos.Padrao", "--sementes", "1-2"};

class Saidas : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* nome : {"Curto.Treino", "Digitos.Padrao"})
            CopiaFixture(Pasta.Caminho, nome);
        const Execucao parte =
            ExecutaLote(Pasta.Caminho, Com(Experimento, {"--saida", "parte.jsonl"}));
        ASSERT_EQ(parte.Status, 0) << parte.Erros;
    }

    PastaTemporaria Pasta;
};

// An output of lumivarta-lote: its command line writing to `alvo`.
struct Saida {
    const char* Nome;
    const char* Extensao;  // of the target, which the save steps force
    std::vector<std::string> (*Argumentos)(const std::string& alvo);
};

const Saida TodasAsSaidas[] = {
    {"experimento --saida", ".jsonl",
     [](const std::string& alvo) { return Com(Experimento, {"--saida", alvo}); }},
    {"experimento --csv", ".csv",
     [](const std::string& alvo) { return Com(Experimento, {"--csv", alvo}); }},
    {"juntar --csv", ".csv",
     [](const std::string& alvo) {
         return std::vector<std::string>{"juntar", "parte.jsonl", "--csv", alvo};
     }},
    {"salvar-curva", ".csv",
     [](const std::string& alvo) {
         return std::vector<std::string>{"criar-rede",       "R",     "3",       "carregar-treino",
                                         "Curto.Treino",     "carregar-padroes", "Digitos.Padrao",
                                         "treinar",          "salvar-curva", alvo};
     }},
    {"salvar-rede", ".Rede",
     [](const std::string& alvo) {
         return std::vector<std::string>{"criar-rede", "R", "3", "salvar-rede", alvo};
     }},
};

TEST_F(Saidas, LinkEGravadoNoArquivoQueNomeiaEContinuaLink) {
    fs::create_directory(Pasta.Caminho / "dados");
    for (const Saida& saida : TodasAsSaidas) {
        SCOPED_TRACE(saida.Nome);
        const std::string real = std::string("dados/real") + saida.Extensao;
        const std::string link = std::string("link") + saida.Extensao;
        fs::remove(Pasta.Caminho / real);
        fs::remove(Pasta.Caminho / link);
        fs::create_symlink(real, Pasta.Caminho / link);
        const Execucao execucao = ExecutaLote(Pasta.Caminho, saida.Argumentos(link));
        EXPECT_EQ(execucao.Status, 0) << execucao.Erros;
        EXPECT_TRUE(fs::is_symlink(Pasta.Caminho / link));
        EXPECT_GT(fs::file_size(Pasta.Caminho / real), 0u);
    }
}

TEST_F(Saidas, AlvoQueNaoEArquivoComumERecusadoComONomeENadaMuda) {
    struct Especial {
        const char* Nome;
        bool (*Cria)(const std::string& caminho);
        const char* Tipo;  // as the refusal names it
    };
    const Especial especiais[] = {
        {"FIFO", [](const std::string& c) { return mkfifo(c.c_str(), 0644) == 0; }, "FIFO"},
        {"pasta", [](const std::string& c) { return fs::create_directory(c); }, "pasta"},
        // The numbers of /dev/full: a file renamed over it would replace the device.
        {"dispositivo",
         [](const std::string& c) { return mknod(c.c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0; },
         "dispositivo de caracteres"},
    };
    for (const Especial& especial : especiais) {
        if (std::string(especial.Nome) == "dispositivo" && geteuid() != 0) {
            std::printf("linha \"dispositivo\" pulada: só o root cria um dispositivo (mknod)\n");
            continue;
        }
        int numero = 0;
        for (const Saida& saida : TodasAsSaidas) {
            SCOPED_TRACE(std::string(especial.Nome) + ", " + saida.Nome);
            const std::string alvo = std::string("alvo-") + especial.Nome +
                                     FormataInteiro(++numero) + saida.Extensao;
            ASSERT_TRUE(especial.Cria(Pasta / alvo));
            struct stat antes {};
            ASSERT_EQ(lstat((Pasta / alvo).c_str(), &antes), 0);
            // A FIFO would hold a plain open for ever: the refusal must come at once.
            ProcessoLote processo(Pasta.Caminho, saida.Argumentos(alvo));
            const auto inicio = std::chrono::steady_clock::now();
            const Execucao execucao = processo.Espera();
            EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::seconds(20));
            EXPECT_EQ(execucao.Status, 1) << execucao.Erros;
            EXPECT_NE(execucao.Erros.find("\"" + alvo + "\""), std::string::npos) << execucao.Erros;
            EXPECT_NE(execucao.Erros.find(especial.Tipo), std::string::npos) << execucao.Erros;
            struct stat depois {};
            ASSERT_EQ(lstat((Pasta / alvo).c_str(), &depois), 0);
            EXPECT_EQ(depois.st_mode, antes.st_mode);
            EXPECT_EQ(depois.st_ino, antes.st_ino);
            EXPECT_EQ(depois.st_rdev, antes.st_rdev);
        }
    }
    for (const auto& entrada : fs::directory_iterator(Pasta.Caminho))
        EXPECT_EQ(entrada.path().filename().string().find(".tmp-"), std::string::npos)
            << entrada.path();
}

// The CSV is made beside its target: whatever refuses the sweep before its first run leaves the
// file of an earlier sweep whole.
TEST_F(Saidas, CsvDeUmExperimentoRecusadoFicaComoEstava) {
    const std::string antigo = "o CSV de antes\n";
    GravaBytes(Pasta / "cheia.jsonl", LeBytes(Pasta / "parte.jsonl"));
    GravaBytes(Pasta / "errada.jsonl", "{\"passo\":\"experimento\"}\n");
    const std::vector<std::pair<const char*, std::vector<std::string>>> recusas = {
        {"--saida que já tem linhas", {"--saida", "cheia.jsonl"}},
        {"linha errada em --retomar", {"--retomar", "errada.jsonl"}},
    };
    for (const auto& [nome, argumentos] : recusas) {
        SCOPED_TRACE(nome);
        GravaBytes(Pasta / "G.csv", antigo);
        const Execucao execucao =
            ExecutaLote(Pasta.Caminho, Com(Com(Experimento, {"--csv", "G.csv"}), argumentos));
        EXPECT_EQ(execucao.Status, 1) << execucao.Erros;
        EXPECT_EQ(LeBytes(Pasta / "G.csv"), antigo);
    }
    // A sweep that runs replaces it with every row.
    const Execucao execucao = ExecutaLote(Pasta.Caminho, Com(Experimento, {"--csv", "G.csv"}));
    ASSERT_EQ(execucao.Status, 0) << execucao.Erros;
    EXPECT_EQ(Linhas(LeBytes(Pasta / "G.csv")).size(), 3u);
}

TEST(LinhaDeComandoSaidas, NomeDeArquivoVazioERecusado) {
    const std::vector<std::string> base = {"experimento", "--camadas", "6", "--treino", "T",
                                           "--padroes",   "P",         "--sementes", "1"};
    const std::vector<std::pair<std::vector<std::string>, std::string>> casos = {
        {Com(base, {"--saida", ""}), "--saida: Informe o nome do arquivo."},
        {Com(base, {"--csv="}), "--csv: Informe o nome do arquivo."},
        {Com(base, {"--retomar", ""}), "--retomar: Informe o nome do arquivo."},
        {{"juntar", "A", "--csv", "pasta/"},
         "--csv: Informe o nome do arquivo: \"pasta/\" é só uma pasta."},
        {{"juntar", "-", "A", "-"}, "só um dos arquivos de juntar pode ser a entrada padrão (\"-\")"},
    };
    for (const auto& [argumentos, recusa] : casos) {
        SCOPED_TRACE(recusa);
        try {
            LeLinhaDeComando(argumentos, ',', 1);
            ADD_FAILURE() << "a linha foi aceita";
        } catch (const ErroUso& erro) {
            EXPECT_EQ(erro.what(), recusa);
        }
    }
}

// Two sweeps given the same --saida (a job array submitted twice, two Pods of one index): the
// second is refused at once, naming the file, and the first goes on alone.
TEST_F(Saidas, SegundoExperimentoNoMesmoArquivoDeSaidaERecusadoNaHora) {
    const std::vector<std::string> longo = {
        "experimento", "--camadas",      "3",          "--treino", "Curto.Treino",
        "--padroes",   "Digitos.Padrao", "--sementes", "1",        "--rodadas",
        "100000000",   "--saida",        "S.jsonl"};
    ProcessoLote primeiro(Pasta.Caminho, longo);
    ASSERT_TRUE(EsperaAte([&] { return fs::exists(Pasta.Caminho / "S.jsonl"); }));
    for (const std::vector<std::string>& segundo :
         {longo, Com(longo, {"--retomar", "S.jsonl"}), Com(longo, {"--paralelo", "2"})}) {
        const auto inicio = std::chrono::steady_clock::now();
        const Execucao recusado = ExecutaLote(Pasta.Caminho, segundo);
        EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::seconds(20));
        EXPECT_EQ(recusado.Status, 1);
        EXPECT_NE(recusado.Erros.find("\"S.jsonl\" está sendo gravado agora por outro experimento"),
                  std::string::npos)
            << recusado.Erros;
    }
    primeiro.Sinaliza(SIGINT);
    primeiro.Sinaliza(SIGTERM);
    EXPECT_EQ(primeiro.Espera().Status, 130);
    // Once it has ended, the file is free.
    const Execucao depois = ExecutaLote(
        Pasta.Caminho, Com(Experimento, {"--retomar", "parte.jsonl", "--saida", "parte.jsonl"}));
    EXPECT_EQ(depois.Status, 0) << depois.Erros;
}

}  // namespace
