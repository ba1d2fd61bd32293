/*
 * Checks the rules that commands on a network follow: what they refuse, in which words, and what
 * they store when they go ahead. The helpers build the smallest inputs for that: a connected
 * network, training parameters and drawings that differ only in their marked cell. Tests of
 * applied commands start from a connected network, give it training parameters, then load
 * drawings, and read the slots back to see what was kept. The refusal tests stop that chain at
 * different points and compare the message. The last tests cover network names, layer limits, both
 * ways of building a network, and file names.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "comandos/RegrasComandos.h"
#include "formatos/FormatoPadroes.h"
#include "formatos/FormatoRede.h"
#include "formatos/FormatoTreino.h"
#include "plataforma/TextoNumero.h"

namespace {

// A pattern whose cell `marcada` is the only marked one.
TEntrada Desenho(int marcada) {
    TEntrada entrada;
    // A blank cell is -1, not 0, because a 0 in the first cell makes the whole slot count as not
    // associated.
    entrada.fill(-1);
    entrada[marcada] = 1;
    return entrada;
}

// The fixed seed gives each test the same starting weights; the network comes connected but with
// no training set, so a test that needs one must call AplicaTreino.
std::unique_ptr<Rede> RedeConectada() {
    return CriaRedeConectada("R1", {5}, std::make_shared<FonteAleatoria>(3));
}

DescricaoTreino Treino(int32_t numPadroes) {
    DescricaoTreino treino;
    treino.NumPadroes = numPadroes;
    treino.Momento = 0.3;
    treino.Aprendizado = 1;
    treino.TaxaErro = 0;
    treino.NumRodadas = 500;
    return treino;
}

// Builds `num` drawings whose marks sit in consecutive cells: Padroes(3, 7) marks cells 7, 8 and
// 9. The last mark, primeiraCelula + num - 1, must stay below the twenty cells of a pattern, since
// Desenho indexes with it directly.
DescricaoPadroes Padroes(int32_t num, int primeiraCelula) {
    DescricaoPadroes padroes;
    padroes.NumPadroes = num;
    padroes.TextoNumPadroes = FormataInteiro(num);
    for (int32_t i = 0; i < num; ++i) padroes.Entradas.push_back(Desenho(primeiraCelula + i));
    return padroes;
}

// Starts from zeros, which PadraoAssociado reads as no pattern, and returns a copy so that slots
// can be compared with ==.
TEntrada Slot(const Rede& rede, int32_t i) {
    TEntrada entrada{};
    rede.ObtemPadrao(i, entrada);
    return entrada;
}

}  // namespace

TEST(AplicaTreino, RecusaSemRedeConectada) {
    EXPECT_EQ(AplicaTreino(nullptr, Treino(10)).Recusa, MensagemDefinaArquitetura);

    Rede semCamadas("R1");
    EXPECT_EQ(AplicaTreino(&semCamadas, Treino(10)).Recusa, MensagemDefinaArquitetura);
    EXPECT_EQ(semCamadas.ObtemTreinamento(), nullptr);

    // Only layer 0 of the two gets nodes, so a single layer without nodes is enough for the
    // refusal. The null training set afterwards shows that refusing leaves the network as it was.
    Rede semNos("R1");
    semNos.DefineNumCamadasOcultas("R1", 2);
    semNos.CriaCamadaOculta("C1", 0);
    semNos.CriaCamadaOculta("C2", 1);
    semNos.DefineNosCamadaOculta(5, 0);
    EXPECT_EQ(AplicaTreino(&semNos, Treino(10)).Recusa, MensagemDefinaArquitetura);
    EXPECT_EQ(semNos.ObtemTreinamento(), nullptr);
}

// Applies parameters twice to one network: the count falls from 10 to 5, and slots 0 to 4 must
// still hold the drawings stored under the first count.
TEST(AplicaTreino, EntregaOsCincoValoresComoLidosEGuardaOsPadroesAbaixoDaContagem) {
    auto rede = RedeConectada();
    ASSERT_FALSE(AplicaTreino(rede.get(), Treino(10)).Recusado());
    for (int32_t i = 0; i < 10; ++i) rede->AssociaPadrao(i, Desenho(i));

    DescricaoTreino outro = Treino(5);
    outro.Momento = 0.35;  // a value the list cannot show still reaches the training set
    outro.Aprendizado = 0.7;
    outro.TaxaErro = 20;
    outro.NumRodadas = 0;
    const ResultadoComando resultado = AplicaTreino(rede.get(), outro);
    EXPECT_FALSE(resultado.Recusado());
    // Lowering the count drops drawings 5 to 9 without a warning.
    EXPECT_FALSE(resultado.Aviso);

    const Treinamento& treinamento = *rede->ObtemTreinamento();
    EXPECT_EQ(treinamento.ObtemNumPadroes(), 5);
    EXPECT_EQ(treinamento.ObtemMomento(), 0.35);
    EXPECT_EQ(treinamento.ObtemAprendizado(), 0.7);
    EXPECT_EQ(treinamento.ObtemTaxaErro(), 20);
    EXPECT_EQ(treinamento.ObtemNumRodadas(), 0);
    for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(Slot(*rede, i), Desenho(i)) << "slot " << i;
    EXPECT_EQ(treinamento.ObtemIdentificacao(), "R1_Treinamento");
}

TEST(AplicaPadroes, RecusaSemParametrosENaoGuardaNada) {
    EXPECT_EQ(AplicaPadroes(nullptr, Padroes(3, 0)).Recusa, MensagemDefinaTreinamento);

    auto rede = RedeConectada();
    EXPECT_EQ(AplicaPadroes(rede.get(), Padroes(3, 0)).Recusa, MensagemDefinaTreinamento);

    // A count that the pattern-count list cannot show leaves no pattern list to load into.
    for (const int32_t contagem : {0, 17}) {
        // The result of AplicaTreino is not looked at here; what matters is that the load after it
        // is refused for a count of 0 and for 17, one above the 16 that other tests load.
        AplicaTreino(rede.get(), Treino(contagem));
        EXPECT_EQ(AplicaPadroes(rede.get(), Padroes(3, 0)).Recusa, MensagemDefinaTreinamento)
            << contagem << " padrões";
    }
    // Going to a valid count keeps the slots below it, so anything a refused load had stored under
    // 17 would still show up in slots 0 to 2.
    AplicaTreino(rede.get(), Treino(3));
    for (int32_t i = 0; i < 3; ++i) EXPECT_FALSE(PadraoAssociado(Slot(*rede, i)));
}

TEST(AplicaPadroes, ComMaisPadroesQueOTreinamentoUsaOsPrimeirosEAvisa) {
    auto rede = RedeConectada();
    AplicaTreino(rede.get(), Treino(10));
    DescricaoPadroes padroes = Padroes(16, 0);
    padroes.TextoNumPadroes = "16";

    const ResultadoComando resultado = AplicaPadroes(rede.get(), padroes);

    EXPECT_FALSE(resultado.Recusado());
    // The whole sentence is compared, so any change to its wording must be made here too. A
    // warning is not a refusal: the first 10 of the 16 drawings are stored all the same.
    EXPECT_EQ(resultado.Aviso,
              "O Arquivo escolhido contêm 16 padrão(ões), devido a configuração do treinamento, "
              "só serão utilizados 10 padrão(ões) do arquivo.");
    for (int32_t i = 0; i < 10; ++i) EXPECT_EQ(Slot(*rede, i), Desenho(i)) << "slot " << i;
    EXPECT_TRUE(TodosPadroesAssociados(rede.get()));
}

TEST(AplicaPadroes, ComMenosPadroesOsSlotsSeguintesGuardamOQueTinham) {
    auto rede = RedeConectada();
    AplicaTreino(rede.get(), Treino(10));
    // Slot 5 lies beyond the three drawings loaded next, and cell 19 is in none of them, so
    // finding this drawing afterwards proves the load did not touch the slot.
    rede->AssociaPadrao(5, Desenho(19));

    const ResultadoComando resultado = AplicaPadroes(rede.get(), Padroes(3, 7));

    EXPECT_FALSE(resultado.Recusado());
    EXPECT_FALSE(resultado.Aviso);
    for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(Slot(*rede, i), Desenho(7 + i));
    EXPECT_EQ(Slot(*rede, 5), Desenho(19));
    EXPECT_FALSE(PadraoAssociado(Slot(*rede, 3)));
    // Slots 0 to 2 and 5 are filled, but the others are still empty, and one empty slot is enough
    // to give false.
    EXPECT_FALSE(TodosPadroesAssociados(rede.get()));
}

TEST(TodosPadroesAssociados, UmPrimeiroValorZeroContaComoNaoAssociado) {
    auto rede = RedeConectada();
    EXPECT_FALSE(TodosPadroesAssociados(rede.get()));  // no training set
    AplicaTreino(rede.get(), Treino(2));
    EXPECT_FALSE(TodosPadroesAssociados(rede.get()));  // both slots empty

    rede->AssociaPadrao(0, Desenho(0));
    // The mark in cell 3 stays, so the drawing is not all zeros; the 0 in the first cell alone
    // makes it count as missing.
    TEntrada comZero = Desenho(3);
    comZero[0] = 0;  // possible only for a pattern file changed by hand
    rede->AssociaPadrao(1, comZero);
    EXPECT_FALSE(TodosPadroesAssociados(rede.get()));

    TEntrada tudoBranco;
    tudoBranco.fill(-1);  // twenty -1 is a stored pattern
    // Storing into slot 1 again replaces the drawing with the zero; slot 0 was already filled, so
    // the answer now turns true.
    rede->AssociaPadrao(1, tudoBranco);
    EXPECT_TRUE(TodosPadroesAssociados(rede.get()));
}

TEST(Recusas, CadaComandoPedeOQueLheFalta) {
    auto semNos = std::make_unique<Rede>("R1");
    semNos->DefineNumCamadasOcultas("R1", 1);
    semNos->CriaCamadaOculta("C1", 0);
    auto semTreino = RedeConectada();
    auto faltaPadrao = RedeConectada();
    AplicaTreino(faltaPadrao.get(), Treino(2));
    faltaPadrao->AssociaPadrao(0, Desenho(0));
    auto completa = RedeConectada();
    AplicaTreino(completa.get(), Treino(2));
    AplicaPadroes(completa.get(), Padroes(2, 0));

    const std::string arquitetura = MensagemDefinaArquitetura;
    const std::string treinamento = MensagemDefinaTreinamento;
    const std::string associados = MensagemPadroesNaoAssociados;
    const std::string nada;
    // One row per state of the network, from none at all to fully loaded; each text is the refusal
    // expected from that command, and `nada` means it is allowed.
    struct Caso {
        const char* nome;
        const Rede* rede;
        std::string salvarRede, salvarTreino, salvarPadroes, treinar, classificar;
    };
    // Training reports the first thing missing, in the order architecture, parameters, patterns.
    // Saving parameters or patterns asks for parameters even when there is no network, and
    // classifying needs only a connected network.
    const Caso casos[] = {
        {"sem rede", nullptr, arquitetura, treinamento, treinamento, arquitetura, arquitetura},
        {"sem nós", semNos.get(), arquitetura, treinamento, treinamento, arquitetura, arquitetura},
        {"sem treino", semTreino.get(), nada, treinamento, treinamento, treinamento, nada},
        {"falta padrão", faltaPadrao.get(), nada, nada, associados, associados, nada},
        {"completa", completa.get(), nada, nada, nada, nada, nada},
    };
    const auto texto = [](const std::optional<std::string>& recusa) { return recusa.value_or(""); };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        EXPECT_EQ(texto(RecusaSalvarRede(caso.rede)), caso.salvarRede);
        // Loading parameters needs the same as saving the network, a connected one, so it shares
        // that column.
        EXPECT_EQ(texto(RecusaCarregarTreino(caso.rede)), caso.salvarRede);
        EXPECT_EQ(texto(RecusaSalvarTreino(caso.rede)), caso.salvarTreino);
        EXPECT_EQ(texto(RecusaSalvarPadroes(caso.rede)), caso.salvarPadroes);
        EXPECT_EQ(texto(RecusaTreinar(caso.rede)), caso.treinar);
        EXPECT_EQ(texto(RecusaClassificar(caso.rede)), caso.classificar);
    }
}

TEST(RecusaIdentificacaoRede, SoAceitaUmNomeQueOsArquivosGuardam) {
    EXPECT_TRUE(RecusaIdentificacaoRede(""));
    EXPECT_TRUE(RecusaIdentificacaoRede("R\n1"));
    EXPECT_TRUE(RecusaIdentificacaoRede("R\r1"));
    const auto fora = RecusaIdentificacaoRede("Rede ā");
    ASSERT_TRUE(fora);
    // The message must quote the character that cannot be stored, so the user can find it in the
    // name; ç and ã are accepted below.
    EXPECT_NE(fora->find("\"ā\""), std::string::npos) << *fora;
    EXPECT_FALSE(RecusaIdentificacaoRede("Coração 1"));
    EXPECT_FALSE(RecusaIdentificacaoRede("  "));  // blanks are a name, as in the window
}

// Tries both sides of the limits: four layers pass and five fail, 20 nodes pass and 21 fail. In
// {10, 21} one bad layer refuses the whole list.
TEST(RecusaCamadas, DeUmaAQuatroCamadasDeUmAVinteNos) {
    EXPECT_FALSE(RecusaCamadas({1}));
    EXPECT_FALSE(RecusaCamadas({20, 1, 20, 3}));
    EXPECT_TRUE(RecusaCamadas({}));
    EXPECT_TRUE(RecusaCamadas({5, 5, 5, 5, 5}));
    EXPECT_TRUE(RecusaCamadas({0}));
    EXPECT_TRUE(RecusaCamadas({10, 21}));
}

TEST(CriaRedeConectada, ConstroiComoOPainelDeTopologia) {
    const auto rede = CriaRedeConectada("R2", {20, 7, 3}, std::make_shared<FonteAleatoria>(11));
    ASSERT_TRUE(rede->EstaConectada());
    EXPECT_EQ(rede->ObtemIdentificacao(), "R2");
    EXPECT_EQ(rede->ObtemTreinamento(), nullptr);
    // The caller gives only the hidden layers; the 20 inputs and 4 outputs are added around them.
    EXPECT_EQ(rede->MontaPesos().NosPorCamada, (TNosPorCamada{20, 20, 7, 3, 4}));
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(rede->ObtemCamadaOculta(i)->ObtemIdentificacao(), "C" + FormataInteiro(i + 1));

    // The panel's own calls, in its order, draw the same weights from the same seed.
    Rede painel("R2", std::make_shared<FonteAleatoria>(11));
    painel.DefineNumCamadasOcultas("R2", 3);
    for (int32_t i = 0; i < 3; ++i) painel.CriaCamadaOculta("C" + FormataInteiro(i + 1), i);
    painel.DefineNosCamadaOculta(20, 0);
    painel.DefineNosCamadaOculta(7, 1);
    painel.DefineNosCamadaOculta(3, 2);
    painel.Conecta();
    // Equal weights need the same draws in the same order, so an extra draw or a changed order in
    // CriaRedeConectada would show here.
    EXPECT_EQ(rede->MontaPesos().Pesos, painel.MontaPesos().Pesos);

    EXPECT_THROW(CriaRedeConectada("R", {21}, std::make_shared<FonteAleatoria>(1)), std::exception);
}

TEST(CriaRedeDoArquivo, TemOsPesosDoArquivoESemTreinamento) {
    DescricaoRede descricao;
    descricao.Identificacao = "Lida";
    descricao.NumCamadasOcultas = 2;
    descricao.NosPorCamada = {20, 2, 3, 4};
    const TNosPorCamada& n = descricao.NosPorCamada;
    for (int t = 0; t < 3; ++t) {
        // Block t links layer t to the next, with one row per source node and one column per
        // target: 20 by 2, then 2 by 3, then 3 by 4. Since j stays below 10, weights within a
        // block all differ, so a misplaced one is noticed; t = 1, k = 1, j = 2 gives 0.112 - 0.5 =
        // -0.388.
        descricao.Pesos.emplace_back(n[t], TArrayDouble(n[t + 1]));
        for (int k = 0; k < n[t]; ++k)
            for (int j = 0; j < n[t + 1]; ++j)
                descricao.Pesos[t][k][j] = 0.001L * (100 * t + 10 * k + j) - 0.5L;
    }

    const auto rede = CriaRedeDoArquivo(descricao, std::make_shared<FonteAleatoria>(1));

    ASSERT_TRUE(rede->EstaConectada());
    EXPECT_EQ(rede->ObtemIdentificacao(), "Lida");
    EXPECT_EQ(rede->ObtemTreinamento(), nullptr);
    EXPECT_EQ(rede->MontaPesos().NosPorCamada, descricao.NosPorCamada);
    // Exact equality: the weights must be the ones described, with nothing left from the random
    // source passed in.
    EXPECT_EQ(rede->MontaPesos().Pesos, descricao.Pesos);
}

TEST(ComExtensao, TrocaOuAcrescentaAExtensaoDoNomeDoArquivo) {
    struct Caso {
        const char* nome;
        const char* esperado;
    };
    // Only the last extension is replaced, so "R1.tar.gz" keeps ".tar", and a dot in a folder name
    // such as "pasta.v2" does not count as one.
    const Caso casos[] = {
        {"R1", "R1.Rede"},
        {"R1.txt", "R1.Rede"},
        {"R1.Rede", "R1.Rede"},
        {"R1.tar.gz", "R1.tar.Rede"},
        {"R1.", "R1.Rede"},
        {"pasta.v2/R1", "pasta.v2/R1.Rede"},
        {"pasta/R1.txt", "pasta/R1.Rede"},
    };
    for (const Caso& caso : casos) EXPECT_EQ(ComExtensao(caso.nome, ".Rede"), caso.esperado);
}

// A save needs a name of its own: without one ComExtensao would make a hidden ".Rede".
TEST(RecusaNomeArquivo, RecusaONomeSemNomeDeArquivo) {
    // A name that starts with a dot is refused only when nothing else follows as an extension:
    // ".Rede" fails, while ".oculto.Rede" has ".oculto" as its name.
    const struct {
        const char* Nome;
        std::optional<std::string> Recusa;
    } casos[] = {
        {"", "Informe o nome do arquivo."},
        {"pasta/", "Informe o nome do arquivo: \"pasta/\" é só uma pasta."},
        {"/", "Informe o nome do arquivo: \"/\" é só uma pasta."},
        {"pasta/..", "Informe o nome do arquivo: \"pasta/..\" é só uma pasta."},
        {".", "Informe o nome do arquivo: \".\" é só uma pasta."},
        {".Rede", "Informe o nome do arquivo: \".Rede\" tem só a extensão."},
        {"pasta/.txt", "Informe o nome do arquivo: \"pasta/.txt\" tem só a extensão."},
        {"R1", std::nullopt},
        {"pasta/R1.Rede", std::nullopt},
        {".oculto.Rede", std::nullopt},
    };
    for (const auto& caso : casos)
        EXPECT_EQ(RecusaNomeArquivo(caso.Nome), caso.Recusa) << caso.Nome;
}
