// The README's three recipes for a cluster, taken from the README itself and run the way a
// cluster runs them as far as one machine allows: the Slurm script once per task with its task
// id, one task cancelled and run again, then the merge; the Kubernetes command as the first
// process of its own process namespace, stopped as a Pod is; GNU parallel on this machine, one
// share failing and run again. Each ends in the table of one sweep of the whole grid.

#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "apoio/PastaTemporaria.h"
#include "plataforma/TextoNumero.h"
#include "tests/lote/ApoioLote.h"

namespace {

namespace fs = std::filesystem;

// The README's text.
std::string Readme() {
    std::ifstream arquivo(LUMIVARTA_README);
    std::stringstream texto;
    texto << arquivo.rdbuf();
    return texto.str();
}

// The first indented block of the README after the text `marca`, without its indent.
std::string BlocoDoReadme(const std::string& marca) {
    const std::string readme = Readme();
    std::size_t posicao = readme.find(marca);
    if (posicao == std::string::npos) throw std::logic_error("o README não tem " + marca);
    std::istringstream linhas(readme.substr(posicao));
    std::string linha, bloco, brancas;
    bool dentro = false;
    while (std::getline(linhas, linha)) {
        if (linha.starts_with("    ")) {
            bloco += brancas + linha.substr(4) + "\n";
            brancas.clear();
            dentro = true;
        } else if (linha.empty() && dentro) {
            brancas += "\n";
        } else if (dentro) {
            break;
        }
    }
    return bloco;
}

// The folder of the built lumivarta-lote, for the recipes' PATH.
std::string PastaDoPrograma() { return fs::path(LUMIVARTA_LOTE).parent_path().string(); }

class Receitas : public ::testing::Test {
  protected:
    // The recipes' input files: `treino` as R1.Treino, the 16 digits as R1.Padrao; and the table
    // of one sweep of the README's grid over them.
    void Prepara(const std::string& treino, int rodadas = 0) {
        CopiaFixture(Pasta.Caminho, treino);
        std::string texto = LeBytes(Pasta / treino);
        if (rodadas > 0) {
            // Fewer rounds than the file's, so that a share runs long enough to be stopped.
            const std::size_t linha = texto.rfind(": ");
            texto = texto.substr(0, linha + 2) + FormataInteiro(rodadas) + "\r\n";
        }
        GravaBytes(Pasta / "R1.Treino", texto);
        CopiaFixture(Pasta.Caminho, "Digitos.Padrao");
        fs::rename(Pasta.Caminho / "Digitos.Padrao", Pasta.Caminho / "R1.Padrao");
        const Execucao inteira = ExecutaLote(
            Pasta.Caminho,
            {"experimento", "--camadas", "10", "20", "10-6", "--momento", "0.5,0.9",
             "--aprendizado", "0.1,0.3", "--treino", "R1.Treino", "--padroes", "R1.Padrao",
             "--sementes", "1-20"});
        ASSERT_EQ(inteira.Status, 0) << inteira.Erros;
        Tabela = inteira.Saida;
        fs::create_directories(Pasta.Caminho / "casa/.parallel");
        GravaBytes(Pasta / "casa/.parallel/will-cite", "");
    }

    std::vector<std::string> Ambiente(const std::vector<std::string>& mais = {}) const {
        std::vector<std::string> ambiente = {"LC_ALL=C", "HOME=" + Pasta / "casa",
                                             "PATH=" + PastaDoPrograma() + ":/usr/bin:/bin"};
        ambiente.insert(ambiente.end(), mais.begin(), mais.end());
        return ambiente;
    }

    Execucao Juntar() const {
        return ExecutaPrograma(Pasta.Caminho, {"sh", "-c", "lumivarta-lote juntar parte-*.jsonl"},
                               Ambiente());
    }

    bool TemLinhas(const std::string& arquivo) const {
        return !Linhas(LeBytes(Pasta / arquivo)).empty();
    }

    PastaTemporaria Pasta;
    std::string Tabela;  // of one sweep of the whole grid
};

TEST_F(Receitas, TarefasDoSlurmComUmaCanceladaERecolocadaDaoATabelaDaGrade) {
    Prepara("W1.Treino", 300);
    GravaBytes(Pasta / "grade.sh", BlocoDoReadme("A Slurm job array (`sbatch grade.sh`"));
    // The array's tasks at once, as many as their CPUs allow here.
    const auto tarefa = [&](int i) {
        return std::make_unique<ProcessoLote>(
            OutroPrograma{}, Pasta.Caminho, std::vector<std::string>{"sh", "grade.sh"},
            Ambiente({"SLURM_ARRAY_TASK_ID=" + FormataInteiro(i), "SLURM_CPUS_PER_TASK=2"}));
    };
    std::vector<std::unique_ptr<ProcessoLote>> tarefas;
    for (int i = 0; i < 8; ++i) tarefas.push_back(tarefa(i));
    // scancel: SIGTERM to the task's process, which exec has made the program itself.
    ASSERT_TRUE(EsperaAte([&] { return TemLinhas("parte-3.jsonl"); }));
    tarefas[3]->Sinaliza(SIGTERM);
    for (int i = 0; i < 8; ++i) {
        const Execucao execucao = tarefas[i]->Espera();
        EXPECT_EQ(execucao.Status, i == 3 ? 130 : 0) << i << execucao.Erros;
    }
    const std::size_t feitas = Linhas(LeBytes(Pasta / "parte-3.jsonl")).size();
    ASSERT_LT(feitas, 30u) << "a tarefa terminou antes do sinal";

    // The merge refuses the grid, naming the share; the task requeued resumes its own file.
    const Execucao faltando = Juntar();
    EXPECT_EQ(faltando.Status, 1);
    EXPECT_NE(faltando.Erros.find("da parte 3/8 (" + FormataInteiro(30 - static_cast<int64_t>(feitas)) +
                                  " de 30)"),
              std::string::npos)
        << faltando.Erros;
    const Execucao recolocada = tarefa(3)->Espera();
    EXPECT_EQ(recolocada.Status, 0) << recolocada.Erros;
    EXPECT_NE(recolocada.Erros.find(FormataInteiro(static_cast<int64_t>(feitas)) +
                                    " execuções retomadas"),
              std::string::npos)
        << recolocada.Erros;
    const Execucao juntas = Juntar();
    EXPECT_EQ(juntas.Status, 0) << juntas.Erros;
    EXPECT_EQ(juntas.Saida, Tabela);
}

// Kubernetes stops a Pod with SIGTERM to the container's first process. That process is the
// program only when the command execs it: a shell as the first process of a namespace ignores
// SIGTERM, which then never reaches the program.
TEST_F(Receitas, ComandoDoKubernetesComoPrimeiroProcessoParaEmOrdemComSigterm) {
    const Execucao unshare = ExecutaPrograma(
        Pasta.Caminho, {"unshare", "--pid", "--fork", "--mount-proc", "true"}, Ambiente());
    if (unshare.Status != 0)
        GTEST_SKIP() << "unshare não cria um espaço de processos aqui: " << unshare.Erros;
    Prepara("W1.Treino", 300);
    const std::string bloco = BlocoDoReadme("A Kubernetes Indexed Job");
    const std::string marca = "command: [\"sh\", \"-c\", \"";
    const std::size_t inicio = bloco.find(marca);
    ASSERT_NE(inicio, std::string::npos) << bloco;
    const std::size_t fim = bloco.find("\"]", inicio);
    const std::string comando = bloco.substr(inicio + marca.size(), fim - inicio - marca.size());

    ProcessoLote pod(OutroPrograma{}, Pasta.Caminho,
                     {"unshare", "--pid", "--fork", "--mount-proc", "sh", "-c", comando},
                     Ambiente({"JOB_COMPLETION_INDEX=2"}));
    ASSERT_TRUE(EsperaAte([&] { return TemLinhas("parte-2.jsonl"); }));
    // The namespace's first process is unshare's child.
    const std::string filhos = LeBytes("/proc/" + FormataInteiro(pod.ObtemPid()) + "/task/" +
                                       FormataInteiro(pod.ObtemPid()) + "/children");
    ASSERT_FALSE(filhos.empty());
    ASSERT_EQ(kill(static_cast<pid_t>(LeInteiro(filhos.substr(0, filhos.find(' ')))), SIGTERM), 0);
    const Execucao execucao = pod.Espera();
    EXPECT_EQ(execucao.Status, 130) << execucao.Erros;
    EXPECT_LT(Linhas(LeBytes(Pasta / "parte-2.jsonl")).size(), 30u);
}

TEST_F(Receitas, GnuParallelNestaMaquinaComUmaParteQueFalhaERodaDeNovo) {
    Prepara("Curto.Treino");
    const std::string bloco = BlocoDoReadme("GNU parallel over ssh");
    // The command up to its last continued line, then the merge.
    const std::size_t fimDoComando = bloco.find("/dev/null\n");
    ASSERT_NE(fimDoComando, std::string::npos) << bloco;
    std::string comando = bloco.substr(0, fimDoComando + 9);
    const std::string juntar = bloco.substr(fimDoComando + 10);
    EXPECT_EQ(juntar, "lumivarta-lote juntar parte-*.jsonl\n");
    // Two jobs at once on this machine instead of one on each of three over ssh.
    const std::string maquinas = "-S 1/maquina1,1/maquina2,1/maquina3";
    const std::size_t onde = comando.find(maquinas);
    ASSERT_NE(onde, std::string::npos) << comando;
    comando.replace(onde, maquinas.size(), "-S 2/:");

    // A share whose file cannot be written fails; the others are made.
    fs::create_directory(Pasta.Caminho / "parte-5.jsonl");
    const Execucao primeira = ExecutaPrograma(Pasta.Caminho, {"sh", "-c", comando}, Ambiente());
    EXPECT_EQ(primeira.Status, 1) << primeira.Erros;  // parallel: how many jobs failed
    fs::remove(Pasta.Caminho / "parte-5.jsonl");
    const Execucao faltando = Juntar();
    EXPECT_NE(faltando.Erros.find("da parte 5/8 (toda)"), std::string::npos) << faltando.Erros;

    // Run again with --resume-failed: only the failed share.
    const std::string joblog = "--joblog grade.log";
    ASSERT_NE(comando.find(joblog), std::string::npos) << comando;
    std::string deNovo = comando;
    deNovo.insert(deNovo.find(joblog) + joblog.size(), " --resume-failed");
    const fs::file_time_type antes = fs::last_write_time(Pasta.Caminho / "parte-0.jsonl");
    const Execucao segunda = ExecutaPrograma(Pasta.Caminho, {"sh", "-c", deNovo}, Ambiente());
    EXPECT_EQ(segunda.Status, 0) << segunda.Erros;
    EXPECT_EQ(fs::last_write_time(Pasta.Caminho / "parte-0.jsonl"), antes);
    const Execucao juntas =
        ExecutaPrograma(Pasta.Caminho, {"sh", "-c", juntar}, Ambiente());
    EXPECT_EQ(juntas.Status, 0) << juntas.Erros;
    EXPECT_EQ(juntas.Saida, Tabela);
}

}  // namespace
