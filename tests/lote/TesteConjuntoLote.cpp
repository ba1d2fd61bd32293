// lumivarta-lote with drawings the network was not trained on: a test set made, saved and loaded,
// read with the network, measured while it trains without changing a weight, the stop on it, the
// training with noise, the robustness over a range of K and the cells that decide.

#include <gtest/gtest.h>

#include <numeric>

#include "apoio/PastaTemporaria.h"
#include "comandos/Sessao.h"
#include "plataforma/TextoNumero.h"
#include "tests/lote/ApoioLote.h"

namespace {

// The steps that bring a run to "Treinar" on the fixtures: 20-6-4, 40 rounds, the 16 digits.
const std::vector<std::string> Prepara = {
    "criar-rede",    "R", "6", "carregar-treino", "Curto.Treino", "carregar-padroes",
    "Digitos.Padrao"};

// A temporary folder with the fixtures the runs read.
struct PastaComFixtures : PastaTemporaria {
    PastaComFixtures() {
        CopiaFixture(Caminho, "Curto.Treino");
        CopiaFixture(Caminho, "Digitos.Padrao");
    }
};

std::vector<ValorJson> Passos(const Execucao& execucao) {
    EXPECT_EQ(execucao.Status, 0) << execucao.Erros;
    return LeLinhasJson(execucao.Saida);
}

// A test set drawn from a seed is the same on every run, reads back from its file to the same
// reading, and each count of testar-conjunto adds up.
TEST(LoteConjunto, GeraSalvaCarregaELeOConjuntoDeTeste) {
    PastaComFixtures pasta;
    const auto gera = [&](const std::string& semente, const std::string& arquivo) {
        return Passos(
            ExecutaLote(pasta.Caminho, Com(Com({"--json", "--semente", semente}, Prepara),
                                           {"gerar-teste", "2", "30", "gerar-teste", "0", "5",
                                            "salvar-teste", arquivo, "testar-conjunto"})));
    };
    const std::vector<ValorJson> passos = gera("3", "a");
    gera("3", "b");
    gera("4", "c");
    EXPECT_EQ(LeBytes(pasta / "a.Teste"), LeBytes(pasta / "b.Teste"));
    EXPECT_NE(LeBytes(pasta / "a.Teste"), LeBytes(pasta / "c.Teste"));

    ASSERT_EQ(passos.size(), 7u);
    const ValorJson& variantes = passos[3];
    EXPECT_EQ(variantes["acrescentados"].Numero, 16 * 30);
    EXPECT_FALSE(variantes["todas"].Booleano);
    EXPECT_EQ(variantes["semente"].Numero, 3);
    const ValorJson& padroes = passos[4];  // K = 0: each pattern once, however many asked
    EXPECT_TRUE(padroes["todas"].Booleano);
    EXPECT_EQ(padroes["variantes_por_padrao"].Numero, 1);
    EXPECT_EQ(padroes["desenhos"].Numero, 16 * 31);

    const ValorJson& teste = passos[6];
    EXPECT_EQ(teste["desenhos"].Numero, 16 * 31);
    EXPECT_EQ(teste["acerto_teste"].Numero, teste["certos"].Numero / teste["desenhos"].Numero);
    for (int32_t d = 0; d < 16; ++d) {
        const ValorJson& digito = teste["por_digito"][d];
        EXPECT_EQ(digito["hexa"].Texto, FormataHexa(d, 1));
        EXPECT_EQ(digito["desenhos"].Numero, 31);
        const std::vector<ValorJson>& linha = teste["matriz"][d].Lista;
        EXPECT_EQ(std::accumulate(linha.begin(), linha.end(), 0.0L,
                                  [](long double s, const ValorJson& v) { return s + v.Numero; }),
                  31);
        EXPECT_EQ(linha[d].Numero, digito["certos"].Numero);
    }

    // The saved set, loaded in another run with the same weights, reads the same.
    const std::vector<ValorJson> lido =
        Passos(ExecutaLote(pasta.Caminho, Com(Com({"--json", "--semente", "3"}, Prepara),
                                              {"carregar-teste", "a", "testar-conjunto"})));
    ASSERT_EQ(lido.size(), 5u);
    EXPECT_EQ(lido[3]["desenhos"].Numero, 16 * 31);
    EXPECT_EQ(lido[3]["identificacao"].Texto, "R Teste");
    EXPECT_EQ(lido[4]["matriz"].Lista.size(), 16u);
    for (const char* chave : {"certos", "acerto_teste", "erro_teste"})
        EXPECT_EQ(lido[4][chave].Numero, teste[chave].Numero) << chave;
}

TEST(LoteConjunto, RecusasDoConjuntoDeTeste) {
    PastaComFixtures pasta;
    const std::vector<ValorJson> passos =
        LeLinhasJson(ExecutaLote(pasta.Caminho, {"--json",
                                                 "--continuar",
                                                 "criar-rede",
                                                 "R",
                                                 "6",
                                                 "gerar-teste",
                                                 "1",
                                                 "1",
                                                 "testar-conjunto",
                                                 "salvar-teste",
                                                 "t",
                                                 "carregar-treino",
                                                 "Curto.Treino",
                                                 "carregar-padroes",
                                                 "Digitos.Padrao",
                                                 "gerar-teste",
                                                 "4",
                                                 "6000",
                                                 "gerar-teste",
                                                 "4",
                                                 "2000",
                                                 "treinar",
                                                 "carregar-teste",
                                                 "Digitos.Padrao"})
                         .Saida);
    ASSERT_EQ(passos.size(), 10u);
    const std::vector<std::pair<std::size_t, std::string>> recusas = {
        {1, "Defina o Treinamento da Rede Primeiro"},
        {2, "Nenhum conjunto de teste foi carregado ou gerado"},
        {3, "Nenhum conjunto de teste foi carregado ou gerado"},
        {7,
         "O conjunto de teste passaria de 100000 desenhos: ele tem 77520 e seriam acrescentados "
         "32000"},
    };
    for (const auto& [i, mensagem] : recusas) {
        EXPECT_TRUE(passos[i]["recusado"].Booleano) << i;
        EXPECT_EQ(passos[i]["mensagem"].Texto, mensagem) << i;
    }
    EXPECT_EQ(passos[6]["desenhos"].Numero, 77520);  // every variant with 4 cells
    EXPECT_FALSE(passos[8]["recusado"].Booleano);
    // A pattern file is no test set: its count line, cut at the length of the test set's label,
    // still reads as a count, and its next line names the kind.
    EXPECT_EQ(passos[9]["linha"].Numero, 3);
    EXPECT_NE(passos[9]["mensagem"].Texto.find("um arquivo de padrões (.Padrao)"),
              std::string::npos);
}

// A test set changes no weight of a run; its error, measured with the last round's weights, is
// what testar-conjunto reads afterwards, and salvar-curva carries it beside the training error.
TEST(LoteConjunto, TreinarComConjuntoDeTesteMedeSemMudarOsPesos) {
    PastaComFixtures pasta;
    ASSERT_EQ(ExecutaLote(pasta.Caminho, Com(Com({"--semente", "9"}, Prepara),
                                             {"gerar-teste", "1", "1", "salvar-teste", "t"}))
                  .Status,
              0);
    const std::vector<ValorJson> com = Passos(ExecutaLote(
        pasta.Caminho,
        Com(Com({"--json", "--separador", ",", "--semente", "5", "carregar-teste", "t"}, Prepara),
            {"treinar", "testar-conjunto", "salvar-rede", "com", "salvar-curva", "curva"})));
    ASSERT_EQ(ExecutaLote(pasta.Caminho, Com(Com({"--separador", ",", "--semente", "5"}, Prepara),
                                             {"treinar", "salvar-rede", "sem"}))
                  .Status,
              0);
    EXPECT_EQ(LeBytes(pasta / "com.Rede"), LeBytes(pasta / "sem.Rede"));

    const ValorJson& treinar = com[4];
    const ValorJson& teste = com[5];
    EXPECT_EQ(treinar["erro_teste"].Numero, teste["erro_teste"].Numero);
    EXPECT_EQ(treinar["acerto_teste"].Numero, teste["acerto_teste"].Numero);
    EXPECT_EQ(treinar["rodada_pesos_teste"].Numero, 40);
    const auto intervalo = static_cast<int64_t>(treinar["intervalo_teste"].Numero);
    ASSERT_GT(intervalo, 1);
    ASSERT_LT(intervalo, 40);
    const int64_t menor = static_cast<int64_t>(treinar["rodada_menor_erro_teste"].Numero);
    EXPECT_TRUE(menor == 40 || menor % intervalo == 0) << menor;

    const std::vector<std::string> linhas = Linhas(LeBytes(pasta / "curva.csv"));
    ASSERT_EQ(linhas.size(), 41u);
    const std::string rotulo = "20-6-4 · momento 0,9 · aprendizado 0,3 · semente 5";
    EXPECT_EQ(linhas[0], "Rodada;" + rotulo + ";" + rotulo + " · erro de teste;" + rotulo +
                             " · acerto de teste");
    for (int64_t r = 1; r <= 40; ++r) {
        const std::string& linha = linhas[static_cast<std::size_t>(r)];
        const bool medida = r % intervalo == 0 || r == 40;
        EXPECT_EQ(linha.ends_with(";;"), !medida) << linha;
    }
    EXPECT_TRUE(linhas[40].ends_with(";" + FormataGeral(teste["erro_teste"].Numero, ',') + ";" +
                                     FormataGeral(teste["acerto_teste"].Numero, ',')))
        << linhas[40];
}

// A double run hands no weights out while it trains: its test set is read once, with the weights
// it left, which testar-conjunto reads the same; the report says so.
TEST(LoteConjunto, TreinarEmPrecisaoDuplaMedeOConjuntoComOsPesosFinais) {
    PastaComFixtures pasta;
    ASSERT_EQ(ExecutaLote(pasta.Caminho, Com(Com({"--semente", "9"}, Prepara),
                                             {"gerar-teste", "1", "1", "salvar-teste", "t"}))
                  .Status,
              0);
    const std::vector<std::string> passos = {"--separador", ",", "--precisao",     "dupla",
                                             "--semente",   "5", "carregar-teste", "t"};
    const std::vector<ValorJson> json = Passos(ExecutaLote(
        pasta.Caminho, Com(Com(Com({"--json"}, passos), Prepara), {"treinar", "testar-conjunto"})));
    const ValorJson& treinar = json[json.size() - 2];
    const ValorJson& teste = json.back();
    EXPECT_EQ(treinar["erro_teste"].Numero, teste["erro_teste"].Numero);
    EXPECT_EQ(treinar["acerto_teste"].Numero, teste["acerto_teste"].Numero);
    EXPECT_EQ(treinar["rodada_pesos_teste"].Numero, treinar["rodadas"].Numero);
    EXPECT_FALSE(treinar.Tem("intervalo_teste"));
    const std::string texto =
        ExecutaLote(pasta.Caminho, Com(Com(passos, Prepara), {"treinar"})).Saida;
    EXPECT_NE(
        texto.find("Teste: erro " + FormataGeral(teste["erro_teste"].Numero, ',') + ", acerto "),
        std::string::npos)
        << texto;
    EXPECT_NE(texto.find("(em precisão dupla, medido só na última rodada).\n"), std::string::npos)
        << texto;
}

TEST(LoteConjunto, PacienciaSemConjuntoDeTesteRecusaTreinar) {
    PastaComFixtures pasta;
    const Execucao execucao =
        ExecutaLote(pasta.Caminho, Com(Com({"--paciencia", "10"}, Prepara), {"treinar"}));
    EXPECT_EQ(execucao.Status, 1);
    EXPECT_EQ(execucao.Erros,
              "lumivarta-lote: treinar: Para parar quando o erro de teste não melhora, carregue "
              "ou gere um conjunto de teste com desenhos\n");
}

// The same seed and K give the same bytes; the noise changes the run, says so in its label and
// names its seed.
TEST(LoteRuido, MesmaSementeMesmosBytesERotuloDizORuido) {
    PastaComFixtures pasta;
    const auto treina = [&](const std::vector<std::string>& opcoes, const std::string& nome) {
        return Passos(ExecutaLote(pasta.Caminho,
                                  Com(Com(Com({"--json", "--separador", ","}, opcoes), Prepara),
                                      {"treinar", "salvar-rede", nome, "salvar-curva", nome})));
    };
    const std::vector<ValorJson> um = treina({"--semente", "5", "--ruido", "2"}, "um");
    treina({"--semente", "5", "--ruido", "2"}, "dois");
    const std::vector<ValorJson> sem = treina({"--semente", "5"}, "sem");
    EXPECT_EQ(LeBytes(pasta / "um.Rede"), LeBytes(pasta / "dois.Rede"));
    EXPECT_EQ(LeBytes(pasta / "um.csv"), LeBytes(pasta / "dois.csv"));
    EXPECT_NE(LeBytes(pasta / "um.Rede"), LeBytes(pasta / "sem.Rede"));
    EXPECT_EQ(um[3]["ruido"].Numero, 2);
    EXPECT_EQ(um[3]["semente_ruido"].Numero, SementeDoRuido(5, 0));
    EXPECT_FALSE(sem[3].Tem("ruido"));
    EXPECT_TRUE(
        LeBytes(pasta / "um.csv")
            .starts_with("Rodada;20-6-4 · momento 0,9 · aprendizado 0,3 · semente 5 · ruído 2\n"));
}

// testar A-B: every variant up to 3 cells (the counts of testar K), a sample of --amostras of each
// pattern beyond; testar 1 names the cells that decide.
TEST(LoteRobustez, FaixaDeKEAsCelulasQueDecidem) {
    PastaComFixtures pasta;
    const std::vector<ValorJson> passos = Passos(ExecutaLote(
        pasta.Caminho, Com(Com({"--json", "--semente", "5", "--amostras", "50"}, Prepara),
                           {"treinar", "testar", "2", "testar", "0-5", "testar"})));
    ASSERT_EQ(passos.size(), 7u);
    const ValorJson& faixa = passos[5];
    EXPECT_EQ(faixa["amostras"].Numero, 50);
    ASSERT_EQ(faixa["niveis"].Lista.size(), 6u);
    const ValorJson& dois = faixa["niveis"][2];
    EXPECT_FALSE(dois["amostrado"].Booleano);
    EXPECT_EQ(dois["variantes_certas"].Numero, passos[4]["variantes_certas"].Numero);
    EXPECT_EQ(dois["taxa_acerto"].Numero, passos[4]["taxa_acerto"].Numero);
    EXPECT_EQ(faixa["niveis"][0]["variantes"].Numero, 16);
    EXPECT_TRUE(faixa["niveis"][4]["amostrado"].Booleano);
    EXPECT_EQ(faixa["niveis"][4]["variantes"].Numero, 16 * 50);

    const ValorJson& um = passos[6];
    int64_t decisivas = 0;
    for (const ValorJson& padrao : um["padroes"].Lista) {
        const std::vector<ValorJson>& celulas = padrao["celulas_decisivas"].Lista;
        if (padrao["certo"].Booleano) {
            EXPECT_EQ(static_cast<double>(celulas.size()), 20 - padrao["variantes_certas"].Numero);
        }
        for (const ValorJson& celula : celulas) {
            const auto c = static_cast<int64_t>(celula["celula"].Numero);
            EXPECT_EQ(celula["linha"].Numero, c / 4);
            EXPECT_EQ(celula["coluna"].Numero, c % 4);
            EXPECT_NE(celula["lido"].Numero, padrao["lido"].Numero);
            EXPECT_GT(celula["queda"].Numero, 0);
        }
        decisivas += static_cast<int64_t>(celulas.size());
    }
    EXPECT_GT(decisivas, 0);
    EXPECT_FALSE(passos[4]["padroes"][0].Tem("celulas_decisivas"));  // K = 1 only
}

}  // namespace
