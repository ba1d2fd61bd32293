// The lines of runs that --retomar and juntar read back: a line edited by hand into a run no
// sweep makes is refused with its file and line, never used; a file that is no file of runs (a
// FIFO, a device, an endless line, a line claiming a huge grid) is refused at once in Portuguese;
// one share may come from standard input; and a resumed file with the same run twice is mended.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "apoio/PastaTemporaria.h"
#include "plataforma/Json.h"
#include "plataforma/LeituraJson.h"
#include "plataforma/TextoNumero.h"
#include "tests/lote/ApoioLote.h"

namespace {

// 2 topologies x 2 momenta (the second diverges) x 2 error rates (the second stops some runs
// early), 2 seeds each: 16 runs, one at a time, so line N of the file is the run at position N-1.
const std::vector<std::string> Grade = {
    "experimento",  "--camadas", "6",       "8",         "--momento",      "0.9;1e300",
    "--taxa-erro",  "0;30",      "--treino", "Curto.Treino", "--padroes", "Digitos.Padrao",
    "--sementes",   "1-2",       "--paralelo", "1"};

// `linha` with the value of the key `chave` replaced by the JSON text `novo`; the whole line when
// `chave` is empty.
std::string TrocaValor(const std::string& linha, const std::string& chave, const std::string& novo) {
    if (chave.empty()) return novo;
    const std::string marca = "\"" + chave + "\":";
    const std::size_t inicio = linha.find(marca);
    if (inicio == std::string::npos) throw std::logic_error("a linha não tem " + chave);
    std::size_t fim = inicio + marca.size();
    int fundo = 0;
    bool emTexto = false;
    for (; fim < linha.size(); ++fim) {
        const char c = linha[fim];
        if (emTexto) {
            if (c == '\\') ++fim;
            else if (c == '"') emTexto = false;
        } else if (c == '"') {
            emTexto = true;
        } else if (c == '[' || c == '{') {
            ++fundo;
        } else if (c == ']' || c == '}') {
            if (fundo-- == 0) break;
        } else if (c == ',' && fundo == 0) {
            break;
        }
    }
    return linha.substr(0, inicio + marca.size()) + novo + linha.substr(fim);
}

class LinhasExecucao : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        Pasta = new PastaTemporaria;
        for (const char* nome : {"Curto.Treino", "Digitos.Padrao"})
            CopiaFixture(Pasta->Caminho, nome);
        const Execucao varredura = ExecutaLote(Pasta->Caminho, Com(Grade, {"--saida", "E.jsonl"}));
        ASSERT_EQ(varredura.Status, 0) << varredura.Erros;
        Tabela = new std::string(varredura.Saida);
        Linhas_ = new std::vector<std::string>(Linhas(LeBytes(*Pasta / "E.jsonl")));
        ASSERT_EQ(Linhas_->size(), 16u);
    }
    static void TearDownTestSuite() {
        delete Pasta;
        delete Tabela;
        delete Linhas_;
    }

    // The file of every run with line `numero` (1-based) edited by `trocas`.
    static std::string Editado(int numero,
                               const std::vector<std::pair<std::string, std::string>>& trocas) {
        std::string texto;
        for (std::size_t i = 0; i < Linhas_->size(); ++i) {
            std::string linha = (*Linhas_)[i];
            if (static_cast<int>(i) + 1 == numero)
                for (const auto& [chave, novo] : trocas) linha = TrocaValor(linha, chave, novo);
            texto += linha + "\n";
        }
        return texto;
    }

    static PastaTemporaria* Pasta;
    static std::string* Tabela;                 // what the sweep printed
    static std::vector<std::string>* Linhas_;  // its runs' lines, by position
};

PastaTemporaria* LinhasExecucao::Pasta = nullptr;
std::string* LinhasExecucao::Tabela = nullptr;
std::vector<std::string>* LinhasExecucao::Linhas_ = nullptr;

TEST_F(LinhasExecucao, LinhasIntactasDaoATabelaDaVarredura) {
    const Execucao juntas = ExecutaLote(Pasta->Caminho, {"juntar", "E.jsonl"});
    EXPECT_EQ(juntas.Status, 0) << juntas.Erros;
    EXPECT_EQ(juntas.Saida, *Tabela);
    const Execucao retomada = ExecutaLote(Pasta->Caminho, Com(Grade, {"--retomar", "E.jsonl"}));
    EXPECT_EQ(retomada.Status, 0) << retomada.Erros;
    EXPECT_EQ(retomada.Saida, *Tabela);
    EXPECT_NE(retomada.Erros.find("16 execuções retomadas"), std::string::npos) << retomada.Erros;
}

// Hand edits of one line into runs no sweep makes. Each is refused by --retomar at the edited
// line, which the grid of the command line judges, and by juntar, which has only the other lines
// to judge by: where an edit agrees with itself and only another line shows it, juntar names the
// line where the two first disagree.
TEST_F(LinhasExecucao, LinhaEditadaERecusadaComArquivoELinha) {
    struct Caso {
        const char* Nome;
        int Linha;  // 1-based; line N holds position N-1
        std::vector<std::pair<std::string, std::string>> Trocas;
        std::string Recusa;
        std::string RecusaJuntar = {};  // when juntar says it otherwise
        int LinhaJuntar = 0;            // when juntar sees it on another line
    };
    const std::string deUmA2 = "\"erro_medio_valor\" deve ir de 0 a 2";
    const std::vector<Caso> casos = {
        {"erro negativo", 1, {{"erro_medio_valor", "-0.1"}}, deUmA2},
        {"erro acima do máximo", 1, {{"erro_medio_valor", "2.5"}}, deUmA2},
        {"erro que não é o do texto", 1, {{"erro_medio_valor", "0.1"}}, "não é o erro de"},
        {"texto do erro trocado", 1, {{"erro_medio", "\"0.5\""}}, "\"erro_medio\" (\"0.5\")"},
        {"divergiu numa que não divergiu", 1, {{"divergiu", "true"}}, "deve ser null só quando"},
        {"divergiu, com o erro apagado", 1, {{"divergiu", "true"}, {"erro_medio_valor", "null"}},
         "não é o erro de"},
        {"erro apagado sem divergir", 1, {{"erro_medio_valor", "null"}}, "deve ser null só quando"},
        {"não divergiu numa que divergiu", 5, {{"divergiu", "false"}}, "deve ser null só quando"},
        {"rodadas além das pedidas", 1, {{"rodadas", "41"}},
         "\"rodadas\" deve ser um número inteiro de 0 a 40"},
        {"rodadas negativas", 1, {{"rodadas", "-1"}},
         "\"rodadas\" deve ser um número inteiro de 0 a 40"},
        {"parou antes do fim sem a taxa", 1, {{"rodadas", "39"}},
         "não chega a \"num_rodadas\" (40)"},
        {"taxa alcançada com a taxa desativada", 1, {{"taxa_alcancada", "true"}},
         "a taxa de erro da configuração é desativada"},
        {"taxa alcançada na primeira rodada", 3, {{"rodadas", "1"}},
         "a taxa só é testada a partir da segunda"},
        {"parou pela taxa sem ela", 3, {{"taxa_alcancada", "false"}}, "não chega a"},
        {"erro acima da taxa numa que parou por ela", 3,
         {{"erro_medio", "\"0.35000000000000\""}, {"erro_medio_valor", "0.35"}},
         "não está abaixo da taxa de erro"},
        {"erro abaixo da taxa numa que não parou", 3,
         {{"taxa_alcancada", "false"}, {"rodadas", "40"}, {"dica", "\"40 de 40\""}},
         "está abaixo da taxa de erro, mas o treinamento não parou por ela"},
        {"dica de outras rodadas", 1, {{"dica", "\"39 de 40\""}}, "\"dica\" deve ser \"40 de 40\""},
        {"padrões certos além dos padrões", 1, {{"padroes_certos", "17"}},
         "\"padroes_certos\" deve ser um número inteiro de 0 a 16"},
        {"padrões demais", 1, {{"num_padroes", "17"}},
         "\"num_padroes\" deve ser um número inteiro de 1 a 16"},
        {"contagem de padrões sozinha", 2, {{"num_padroes", "10"}}, "\"acerto\" deve ser"},
        {"contagem de padrões com as contagens", 2,
         {{"padroes_certos", "0"}, {"num_padroes", "10"}, {"acerto", "0"}, {"variantes", "200"},
          {"variantes_certas", "0"}, {"taxa_acerto", "0"}},
         "\"num_padroes\" é 10, mas a grade treina 16 padrões",
         "\"num_padroes\" é 10, e não 16 como nas outras linhas"},
        {"acerto inventado", 1, {{"acerto", "0.5"}}, "\"acerto\" deve ser"},
        {"outro k", 1, {{"k", "2"}}, "\"k\" deve ser um número inteiro de 1 a 1"},
        {"variantes erradas", 1, {{"variantes", "300"}},
         "\"variantes\" deve ser um número inteiro de 320 a 320"},
        {"variantes certas demais", 1, {{"variantes_certas", "321"}},
         "\"variantes_certas\" deve ser um número inteiro de 0 a 320"},
        {"taxa de acerto inventada", 1, {{"taxa_acerto", "0.9"}}, "\"taxa_acerto\" deve ser"},
        {"configuração de outra posição", 2, {{"configuracao", "2"}},
         "\"configuracao\" não é a da posição"},
        {"posição de outra semente", 2, {{"posicao", "0"}}, "\"semente\" é 2"},
        {"posição e configuração movidas juntas", 2, {{"posicao", "3"}, {"configuracao", "2"}},
         "\"taxa_erro\" é 0, e não 30: a posição 3 é da configuração 2",
         "\"taxa_erro\" é 30, e não 0 como nas outras linhas da configuração 2", 3},
        {"outra topologia", 2, {{"camadas", "[7]"}}, "\"camadas\" é 20-7-4, e não 20-6-4"},
        {"outra topologia na primeira linha da configuração", 1, {{"camadas", "[7]"}},
         "\"camadas\" é 20-7-4, e não 20-6-4",
         "\"camadas\" é 20-6-4, e não 20-7-4 como nas outras linhas da configuração 1", 2},
        {"outro momento", 2, {{"momento", "0.1"}}, "\"momento\" é 0.1, e não 0.9"},
        {"outras rodadas pedidas", 2, {{"num_rodadas", "50"}},
         "não chega a \"num_rodadas\" (50)"},
        {"outra semente", 2, {{"semente", "7"}}, "\"semente\" é 7",
         "\"semente\" é 2, e não 7 como nas outras linhas da semente nº 2", 4},
        {"grade de outro tamanho", 1, {{"execucoes_grade", "17"}},
         "\"execucoes_grade\" não é um múltiplo de \"configuracoes\""},
        {"grade de 2^34 execuções", 1, {{"execucoes_grade", "17179869184"}},
         "\"execucoes_grade\" deve ser um número inteiro de 1 a 10000000"},
        {"parte que não é a da posição", 1, {{"semente", "1,\"parte\":1,\"partes\":2"}},
         "não é da parte 1/2"},
        {"passo de outro comando", 1, {{"passo", "\"treinar\""}},
         "a linha é de um passo \"treinar\""},
        {"linha que não é JSON", 1, {{"", "não é JSON"}},
         "JSON inválido na coluna 1: a linha não é um objeto JSON das execuções do "
         "lumivarta-lote"},
        {"lista em vez de objeto", 1, {{"", "[1,2]"}},
         "a linha não é um objeto JSON das execuções do lumivarta-lote"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.Nome);
        GravaBytes(*Pasta / "X.jsonl", Editado(caso.Linha, caso.Trocas));
        const auto verifica = [&](const std::vector<std::string>& argumentos, int linha,
                                  const std::string& recusa) {
            SCOPED_TRACE(argumentos.front());
            const Execucao execucao = ExecutaLote(Pasta->Caminho, argumentos);
            EXPECT_EQ(execucao.Status, 1);
            EXPECT_EQ(execucao.Saida, "");
            const std::string onde = "Arquivo \"X.jsonl\", linha " + FormataInteiro(linha) + ": ";
            const std::size_t local = execucao.Erros.find(onde);
            EXPECT_NE(local, std::string::npos) << execucao.Erros;
            EXPECT_NE(execucao.Erros.find(recusa, local), std::string::npos) << execucao.Erros;
        };
        verifica(Com(Grade, {"--retomar", "X.jsonl"}), caso.Linha, caso.Recusa);
        verifica({"juntar", "X.jsonl"}, caso.LinhaJuntar ? caso.LinhaJuntar : caso.Linha,
                 caso.RecusaJuntar.empty() ? caso.Recusa : caso.RecusaJuntar);
    }
}

// What is no file of runs is refused at once, in Portuguese, with its name and, for what a line
// holds, its line: nothing waits on a FIFO, reads a device to its end or allocates what a line
// claims.
TEST_F(LinhasExecucao, ArquivoQueNaoEDeExecucoesERecusadoNaHora) {
    ASSERT_EQ(mkfifo((*Pasta / "canal").c_str(), 0644), 0);
    GravaBytes(*Pasta / "fundo.jsonl", std::string(30000, '[') + "\n");
    GravaBytes(*Pasta / "longa.jsonl", (*Linhas_)[0] + "\n" + std::string(100000, 'x') + "\n");
    GravaBytes(*Pasta / "semfim.jsonl", std::string(100000, ' '));
    struct Caso {
        const char* Nome;
        std::vector<std::string> Argumentos;
        std::string Entrada;  // standard input
        std::string Recusa;
    };
    const std::vector<Caso> casos = {
        {"FIFO", {"juntar", "canal"}, "/dev/null",
         "Não foi possível ler o arquivo \"canal\": o nome é de uma FIFO"},
        {"FIFO em --retomar", Com(Grade, {"--retomar", "canal"}), "/dev/null",
         "Não foi possível ler o arquivo \"canal\": o nome é de uma FIFO"},
        {"dispositivo", {"juntar", "/dev/zero"}, "/dev/null",
         "\"/dev/zero\": o nome é de um dispositivo de caracteres, não de um arquivo comum"},
        {"dispositivo pela entrada padrão", {"juntar", "-"}, "/dev/zero",
         "Arquivo \"-\", linha 1: a linha passa de 65536 bytes"},
        {"linha longa demais", {"juntar", "longa.jsonl"}, "/dev/null",
         "Arquivo \"longa.jsonl\", linha 2: a linha passa de 65536 bytes"},
        {"linha sem fim longa demais", {"juntar", "semfim.jsonl"}, "/dev/null",
         "Arquivo \"semfim.jsonl\", linha 1: a linha passa de 65536 bytes"},
        {"aninhamento fundo demais", {"juntar", "fundo.jsonl"}, "/dev/null",
         "Arquivo \"fundo.jsonl\", linha 1: JSON inválido na coluna 65"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.Nome);
        const auto inicio = std::chrono::steady_clock::now();
        const Execucao execucao = ExecutaLote(Pasta->Caminho, caso.Argumentos, {"LC_ALL=C"},
                                              caso.Entrada);
        EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::seconds(20));
        EXPECT_EQ(execucao.Status, 1);
        EXPECT_NE(execucao.Erros.find(caso.Recusa), std::string::npos) << execucao.Erros;
    }
}

// Out of memory, the program says so in its own words, with the file and the line where a line
// asked for it, and ends with status 1: here under a limit of 150 MB a line claiming a grid of
// 10^7 settings (within the bounds, but more than the limit holds), and a sweep of one.
TEST_F(LinhasExecucao, FaltaDeMemoriaViraAMensagemDoPrograma) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "o AddressSanitizer reserva mais memória do que o limite deixa";
#endif
    GravaBytes(*Pasta / "grande.jsonl",
               TrocaValor(TrocaValor((*Linhas_)[0], "execucoes_grade", "10000000"),
                          "configuracoes", "10000000") +
                   "\n");
    std::string lista;
    for (int i = 0; i < 100; ++i)
        lista += (i ? ";" : "") + FormataInteiro(i) + ",5";
    const std::vector<std::pair<std::vector<std::string>, std::string>> casos = {
        {{"juntar", "grande.jsonl"},
         "lumivarta-lote: juntar: Arquivo \"grande.jsonl\", linha 1: não há memória para o que a "
         "linha pede.\n"},
        {{"experimento", "--camadas", "3", "--treino", "Curto.Treino", "--padroes",
          "Digitos.Padrao", "--sementes", "1", "--momento", lista, "--aprendizado", lista,
          "--taxa-erro", lista, "--rodadas", "1,2,3,4,5,6,7,8,9,10"},
         "lumivarta-lote: não há memória suficiente para continuar.\n"},
    };
    for (const auto& [argumentos, recusa] : casos) {
        SCOPED_TRACE(argumentos.front());
        std::vector<std::string> comando = {"sh", "-c", "ulimit -v 150000; exec \"$0\" \"$@\"",
                                            LUMIVARTA_LOTE};
        comando.insert(comando.end(), argumentos.begin(), argumentos.end());
        const Execucao execucao =
            ExecutaPrograma(Pasta->Caminho, comando, {"LC_ALL=C", "PATH=/usr/bin:/bin"});
        EXPECT_EQ(execucao.Status, 1);
        EXPECT_EQ(execucao.Erros, recusa);
    }
}

// What a setting's row keeps is its counts and its medians' values, not an object of its own: the
// table of 30000 settings of one run each is made within 40 MB of address space (it took over
// 1.3 KB a setting, 47 MB of memory in use).
TEST_F(LinhasExecucao, TabelaDeMuitasConfiguracoesCabeEmPoucaMemoria) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "o AddressSanitizer reserva mais memória do que o limite deixa";
#endif
    constexpr int64_t Configuracoes = 30000;
    std::string texto;
    for (int64_t i = 0; i < Configuracoes; ++i) {
        std::string linha = (*Linhas_)[0];
        for (const auto& [chave, valor] :
             {std::pair<std::string, int64_t>{"execucoes_grade", Configuracoes},
              {"configuracoes", Configuracoes}, {"posicao", i}, {"configuracao", i + 1},
              {"momento", i}})
            linha = TrocaValor(linha, chave, FormataInteiro(valor));
        texto += linha + "\n";
    }
    GravaBytes(*Pasta / "muitas.jsonl", texto);
    const Execucao juntas = ExecutaPrograma(
        Pasta->Caminho,
        {"sh", "-c", "ulimit -v 40000; exec \"$0\" juntar muitas.jsonl", LUMIVARTA_LOTE},
        {"LC_ALL=C", "PATH=/usr/bin:/bin"});
    EXPECT_EQ(juntas.Status, 0) << juntas.Erros;
    EXPECT_NE(juntas.Saida.find("\nExecuções: 30000\n"), std::string::npos);
}

TEST_F(LinhasExecucao, JuntarLeUmaDasPartesDaEntradaPadrao) {
    std::string primeira, segunda;
    for (std::size_t i = 0; i < Linhas_->size(); ++i)
        (i < 7 ? primeira : segunda) += (*Linhas_)[i] + "\n";
    GravaBytes(*Pasta / "um.jsonl", primeira);
    GravaBytes(*Pasta / "dois.jsonl", segunda);
    const Execucao juntas =
        ExecutaLote(Pasta->Caminho, {"juntar", "um.jsonl", "-"}, {"LC_ALL=C"}, *Pasta / "dois.jsonl");
    EXPECT_EQ(juntas.Status, 0) << juntas.Erros;
    EXPECT_EQ(juntas.Saida, *Tabela);
    // And names it "-" when it refuses a line of it.
    GravaBytes(*Pasta / "errada.jsonl", segunda + "{}\n");
    const Execucao recusa = ExecutaLote(Pasta->Caminho, {"juntar", "um.jsonl", "-"}, {"LC_ALL=C"},
                                        *Pasta / "errada.jsonl");
    EXPECT_NE(recusa.Erros.find("Arquivo \"-\", linha 10: a linha não é um objeto JSON"),
              std::string::npos)
        << recusa.Erros;
    // --help says which options take "-".
    // (read as one line: where the text wraps does not matter)
    std::string ajuda = ExecutaLote(Pasta->Caminho, {"--help"}).Saida;
    std::replace(ajuda.begin(), ajuda.end(), '\n', ' ');
    EXPECT_NE(ajuda.find("um dos arquivos pode ser -, a entrada padrão"), std::string::npos)
        << ajuda;
    EXPECT_NE(ajuda.find("F igual a - lê a entrada padrão: num só passo carregar-*, em --retomar "
                         "e em um dos arquivos de juntar"),
              std::string::npos)
        << ajuda;
}

// Two sweeps that wrote one file at once left every run twice: --retomar counts each once, says
// so and takes the repetitions out of its file; two lines of one run with different results are
// refused with both lines, and the file is left as it was.
TEST_F(LinhasExecucao, RetomarTiraRepeticoesIguaisERecusaAsDiferentes) {
    std::string repetido;
    for (std::size_t i = 0; i < Linhas_->size(); ++i) {
        repetido += (*Linhas_)[i] + "\n";
        if (i % 5 == 0) repetido += (*Linhas_)[i] + "\n";
    }
    GravaBytes(*Pasta / "R.jsonl", repetido);
    const Execucao retomada =
        ExecutaLote(Pasta->Caminho, Com(Grade, {"--retomar", "R.jsonl", "--saida", "R.jsonl"}));
    EXPECT_EQ(retomada.Status, 0) << retomada.Erros;
    EXPECT_EQ(retomada.Saida, *Tabela);
    EXPECT_NE(retomada.Erros.find("Aviso: 4 linhas de \"R.jsonl\" repetiam execuções de outras "
                                  "linhas, com os mesmos resultados; cada execução conta uma vez, "
                                  "e as repetições foram tiradas do arquivo."),
              std::string::npos)
        << retomada.Erros;
    EXPECT_EQ(LeBytes(*Pasta / "R.jsonl"), LeBytes(*Pasta / "E.jsonl"));
    // Now juntar takes the file too.
    EXPECT_EQ(ExecutaLote(Pasta->Caminho, {"juntar", "R.jsonl"}).Saida, *Tabela);

    // Position 1 again, with one more variant read right.
    const ValorJson linha = LeJson((*Linhas_)[1]);
    const auto certas = static_cast<int64_t>(linha["variantes_certas"].Numero) + 1;
    const std::string outra =
        TrocaValor(TrocaValor((*Linhas_)[1], "variantes_certas", FormataInteiro(certas)),
                   "taxa_acerto", RealJson(static_cast<long double>(certas) / 320));
    const std::string conflito = LeBytes(*Pasta / "E.jsonl") + outra + "\n";
    GravaBytes(*Pasta / "C.jsonl", conflito);
    const Execucao recusada =
        ExecutaLote(Pasta->Caminho, Com(Grade, {"--retomar", "C.jsonl", "--saida", "C.jsonl"}));
    EXPECT_EQ(recusada.Status, 1);
    EXPECT_NE(recusada.Erros.find("Arquivo \"C.jsonl\", linha 17: a execução da posição 1 já veio "
                                  "na linha 2 com outros resultados"),
              std::string::npos)
        << recusada.Erros;
    EXPECT_EQ(LeBytes(*Pasta / "C.jsonl"), conflito);
}

}  // namespace
