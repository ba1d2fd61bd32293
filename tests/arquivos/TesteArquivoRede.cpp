/*
 * Checks that a network's topology and weights survive a .Rede file, and that a network or file
 * that does not fit is refused without side effects. Saving is compared with two hand-written
 * files, one for each decimal separator, and then tried as save, load, save on random weights. The
 * malformed files come from a table: each case edits the lines of a good file and names the line
 * and the words the refusal must contain. A last test lists the departures that the reader must
 * accept.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>

#include "Referencias.h"
#include "apoio/Linhas.h"
#include "apoio/PastaTemporaria.h"
#include "arquivos/ArquivoRede.h"
#include "comandos/RegrasComandos.h"
#include "plataforma/Erros.h"

namespace {

TEST(GravaRede, IgualAoArquivoEscritoAMaoSobVirgulaEPonto) {
    PastaTemporaria pasta;
    const auto rede = CriaRedeDeReferencia();
    rede->Grava(pasta / "virgula.Rede", ',');
    rede->Grava(pasta / "ponto.Rede", '.');
    EXPECT_EQ(LeBytes(pasta / "virgula.Rede"), BytesDaReferencia("teste_virgula.Rede"));
    EXPECT_EQ(LeBytes(pasta / "ponto.Rede"), BytesDaReferencia("teste_ponto.Rede"));
    // 2 header lines, 2 + 20 * 4 for the input layer, 2 + 2 * 4 for C1 and 2 + 4 for the output
    // layer make 100.
    EXPECT_EQ(LinhasCrLf(LeBytes(pasta / "virgula.Rede")).size(), 100u);
}

TEST(LeArquivoRede, LeOArquivoDeQualquerSeparador) {
    const TPesosRede esperados = PesosDeReferencia();
    for (const char* nome : {"teste_virgula.Rede", "teste_ponto.Rede"}) {
        const DescricaoRede lida = LeRede(ArquivoEntrada::Abre(Referencia(nome)));
        EXPECT_EQ(lida.Identificacao, "teste");
        EXPECT_EQ(lida.NumCamadasOcultas, 1);
        EXPECT_EQ(lida.NosPorCamada, (TNosPorCamada{20, 2, 4}));
        // Guards the indexing below: matrix 0 joins the input to C1 and matrix 1 joins C1 to the
        // output.
        ASSERT_EQ(lida.Pesos.size(), 2u);
        // Rounding to 15 significant digits moves a value by at most half a unit of the 15th
        // digit, a relative 5E-15 when the number begins with 1. Where zero is expected the
        // tolerance is zero too, so it must be read exactly.
        for (int t = 0; t < 2; ++t)
            for (std::size_t k = 0; k < esperados[t].size(); ++k)
                for (std::size_t j = 0; j < esperados[t][k].size(); ++j)
                    EXPECT_LE(std::fabs(lida.Pesos[t][k][j] - esperados[t][k][j]),
                              5e-15L * std::fabs(esperados[t][k][j]))
                        << nome << " [" << t << "][" << k << "][" << j << "]";
    }
}

TEST(LeArquivoRede, SalvaCarregaSalvaDaOsMesmosBytesEPesosCom15Digitos) {
    PastaTemporaria pasta;
    // A fixed seed gives the same weights on each run, so a failure can be repeated.
    std::mt19937_64 gerador(3);
    std::uniform_real_distribution<double> mantissa(-1, 1);
    std::uniform_int_distribution<int> expoente(-8, 8);
    // The shapes cover one to four hidden layers and include both ends of the 1 to 20 nodes that a
    // layer may have.
    for (const std::vector<int32_t>& ocultas :
         {std::vector<int32_t>{2}, {20}, {1, 20}, {3, 20, 1, 7}, {20, 20, 20, 20}}) {
        auto rede = CriaRede("Rede de Ação nº 1", ocultas, 5);
        PesosMontados montados = rede->MontaPesos();
        for (TMatrizDouble& matriz : montados.Pesos)
            for (TArrayDouble& linha : matriz)
                for (long double& peso : linha)
                    peso = mantissa(gerador) * std::pow(10.0L, expoente(gerador));
        // The loop changed only the matrices in `montados`; this puts them into the network. They
        // also remain as the values to compare with.
        rede->DevolvePesos(montados.Pesos);

        for (const char separador : {',', '.'}) {
            rede->Grava(pasta / "a.Rede", separador);
            const DescricaoRede lida = LeRede(ArquivoEntrada::Abre(pasta / "a.Rede"));
            const auto carregada = CriaRedeDoArquivo(lida, nullptr);
            carregada->Grava(pasta / "b.Rede", separador);
            // The first save rounds the weights to 15 digits; reading and saving again must change
            // nothing more, so the two files agree byte for byte.
            ASSERT_EQ(LeBytes(pasta / "a.Rede"), LeBytes(pasta / "b.Rede"));
            // "ç", "ã" and "º" take two bytes each in UTF-8 and one in the file, so the name tests
            // the conversion both ways.
            EXPECT_EQ(lida.Identificacao, "Rede de Ação nº 1");

            const PesosMontados depois = carregada->MontaPesos();
            EXPECT_EQ(depois.NosPorCamada, montados.NosPorCamada);
            for (std::size_t t = 0; t < montados.Pesos.size(); ++t)
                for (std::size_t k = 0; k < montados.Pesos[t].size(); ++k)
                    for (std::size_t j = 0; j < montados.Pesos[t][k].size(); ++j) {
                        const long double antes = montados.Pesos[t][k][j];
                        // Compared with the weights from before the first save, not with those
                        // read from it, so the loss over the whole round trip stays within the
                        // rounding of 15 digits.
                        ASSERT_LE(std::fabs(depois.Pesos[t][k][j] - antes),
                                  5e-15L * std::fabs(antes));
                    }
        }
    }
}

TEST(GravaRede, RecusaRedeNaoConectadaSemCriarArquivo) {
    PastaTemporaria pasta;
    Rede rede("r");
    // Two hidden layers are announced but only the first is created, and Conecta is not called, so
    // there are no complete weights to save.
    rede.DefineNumCamadasOcultas("r", 2);
    rede.CriaCamadaOculta("C1", 0);
    rede.DefineNosCamadaOculta(3, 0);
    EXPECT_THROW(rede.Grava(pasta / "r.Rede", ','), ErroPrecondicao);
    // The refusal must come before a file is created, as the folder has to stay empty.
    EXPECT_EQ(pasta.ContaArquivos(), 0);
}

TEST(GravaRede, FalhaNoMeioDeixaOArquivoAntigoIntacto) {
    PastaTemporaria pasta;
    const std::string nome = pasta / "r.Rede";
    // Gives the refused saves something to destroy; the end of the test looks for these same
    // bytes.
    GravaBytes(nome, "antigo");
    // A character the file cannot hold, and a weight that diverged, are refused before the
    // file is touched.
    EXPECT_EQ(RecusaDe([&] { CriaRede("Rede ā", {2}, 1)->Grava(nome, ','); }),
              "linha 1: Não foi possível gravar o arquivo \"" + nome +
                  "\", linha 1: O caractere \"ā\" (U+0101) não existe na codificação "
                  "Windows-1252 dos arquivos.");
    auto rede = CriaRede("r", {2}, 1);
    PesosMontados montados = rede->MontaPesos();
    // Matrix 1, row 1, column 3: the weight from node N2 of C1 to output node N4, the very last
    // one in the file. All the lines before it are valid, so the refusal comes late in the
    // writing.
    montados.Pesos[1][1][3] = std::numeric_limits<long double>::infinity();
    rede->DevolvePesos(montados.Pesos);
    // The weights line of node N2 of C1: 2 + 2 + 4 * 20 lines before its layer, then 2 + 4 + 3.
    EXPECT_EQ(RecusaDe([&] { rede->Grava(nome, ','); }),
              "linha 94: Não foi possível gravar o arquivo \"" + nome +
                  "\", linha 94: um peso da rede não é um número finito (o treinamento "
                  "divergiu).");
    EXPECT_EQ(LeBytes(nome), "antigo");
    // Only the old file may be in the folder: a refused save leaves no partial file beside it.
    EXPECT_EQ(pasta.ContaArquivos(), 1);
}

TEST(CarregaPesos, RecusaTopologiaDiferenteSemMudarNada) {
    const DescricaoRede lida = LeRede(ArquivoEntrada::Abre(Referencia("teste_virgula.Rede")));
    // The file has one hidden layer of 2 nodes. {3} differs in the nodes and {2, 2} in the number
    // of layers, so each of the two comparisons is tried alone.
    for (const std::vector<int32_t>& ocultas : {std::vector<int32_t>{3}, {2, 2}}) {
        auto rede = CriaRede("teste", ocultas, 9);
        const PesosMontados antes = rede->MontaPesos();
        EXPECT_THROW(rede->CarregaPesos(lida), ErroPrecondicao);
        // The whole weights are compared, so a load that copied part of them before refusing would
        // be noticed.
        EXPECT_EQ(rede->MontaPesos().Pesos, antes.Pesos);
    }
    DescricaoRede incompleta = lida;
    // Drops the row of node N2 of C1 while the node counts still say 20, 2, 4. The topology
    // matches, so only the size of the matrix can give the error away.
    incompleta.Pesos[1].pop_back();
    auto rede = CriaRede("teste", {2}, 9);
    const PesosMontados antes = rede->MontaPesos();
    EXPECT_THROW(rede->CarregaPesos(incompleta), ErroPrecondicao);
    EXPECT_EQ(rede->MontaPesos().Pesos, antes.Pesos);
}

// Lines of the reference file (1-based): 1 identification, 2 hidden-layer count, 3-4 C_ENT,
// 5 + 4k to 8 + 4k input node N(k+1), 85-86 C1, 87-94 its two nodes, 95-96 C_SAI, 97-100 its
// four nodes.
struct CasoRedeMalFormada {
    // Also the name of the generated test, so it must be unique and made of letters and digits.
    const char* Nome;
    std::function<void(std::vector<std::string>&)> Muda;
    int Linha;
    const char* Trecho;  // part of the message that says what was expected
};

// `linha` counts from 1, as the messages do, and must exist already: the list is not extended.
void Troca(std::vector<std::string>& linhas, int linha, const std::string& texto) {
    linhas[linha - 1] = texto;
}

// Labels in the bytes of the file, \xe7 for "ç" and \xf3 for "ó", because the cases edit lines
// that have not been converted to UTF-8.
const std::string IdNo = "Identifica\xe7\xe3o do N\xf3: ";
const std::string NumNos = "N\xfamero de N\xf3s: ";
const std::string NumProxima = "N\xfamero de N\xf3s da Pr\xf3xima Camada: ";

const CasoRedeMalFormada CasosRede[] = {
    {"Truncado", [](auto& l) { l.resize(50); }, 51, "termina antes da linha 51"},
    {"SemCamadaDeSaida", [](auto& l) { l.resize(94); }, 95, "a identificação da camada C_SAI"},
    {"SemUltimoNoDeSaida", [](auto& l) { l.resize(99); }, 100, "nó N4 da camada C_SAI"},
    {"Vazio", [](auto& l) { l.clear(); }, 1, "a identificação da rede"},
    {"IdentificacaoVazia", [](auto& l) { Troca(l, 1, "Identifica\xe7\xe3o da Rede: "); }, 1,
     "a identificação da rede"},
    {"IdentificacaoComRetorno",
     [](auto& l) { Troca(l, 1, "Identifica\xe7\xe3o da Rede: te\rste"); }, 1, "retorno (CR)"},
    {"LinhaDeIdentificacaoCurta", [](auto& l) { Troca(l, 1, "Ident"); }, 1,
     "a identificação da rede"},
    {"ZeroCamadasOcultas", [](auto& l) { Troca(l, 2, "N\xfamero de Camadas Ocultas: 0"); }, 2,
     "camadas ocultas, um inteiro de 1 a 4; encontrou-se \"0\""},
    {"CincoCamadasOcultas", [](auto& l) { Troca(l, 2, "N\xfamero de Camadas Ocultas: 5"); }, 2,
     "um inteiro de 1 a 4"},
    {"CamadasComEspacoAntes", [](auto& l) { Troca(l, 2, "N\xfamero de Camadas Ocultas:  1"); }, 2,
     "\" 1\""},
    {"EntradaCom19Nos", [](auto& l) { Troca(l, 4, NumNos + "19"); }, 4, "sempre 20"},
    {"ContagemNaoNumerica", [](auto& l) { Troca(l, 4, NumNos + "vinte"); }, 4, "\"vinte\""},
    {"OcultaCom21Nos", [](auto& l) { Troca(l, 86, NumNos + "21"); }, 86, "de 1 a 20"},
    {"OcultaSemNos", [](auto& l) { Troca(l, 86, NumNos + "0"); }, 86, "de 1 a 20"},
    {"SaidaCom3Nos", [](auto& l) { Troca(l, 96, NumNos + "3"); }, 96, "sempre 4"},
    {"ContagemDePesosDaEntradaErrada", [](auto& l) { Troca(l, 6, NumProxima + "3"); }, 6,
     "que é 2 (os nós da camada C1)"},
    {"ContagemDePesosDaOcultaErrada", [](auto& l) { Troca(l, 92, NumProxima + "2"); }, 92,
     "nó N2 da camada C1, que é 4"},
    {"PesoNaoNumerico", [](auto& l) { Troca(l, 8, "0,5 abc "); }, 8,
     "o peso 2 de 2 do nó N1 da camada C_ENT, um número real; encontrou-se \"abc\""},
    {"DoisEspacosComoCampo", [](auto& l) { Troca(l, 12, "0,5  -0,25 "); }, 12,
     "o peso 2 de 2 do nó N2 da camada C_ENT, um número real; encontrou-se um texto vazio"},
    {"PoucosPesosNaLinha", [](auto& l) { Troca(l, 90, "0,1 0,2 0,3 "); }, 90,
     "o peso 4 de 4 do nó N1 da camada C1"},
    {"LinhaDePesosVazia", [](auto& l) { Troca(l, 8, ""); }, 8, "o peso 1 de 2"},
    {"PesoGrandeDemais", [](auto& l) { Troca(l, 8, "1E5000 0 "); }, 8, "\"1E5000\""},
    {"PesoInfinito", [](auto& l) { Troca(l, 8, "INF 0 "); }, 8, "\"INF\""},
    {"PesoComSeparadorDuplo", [](auto& l) { Troca(l, 8, "0,5,1 0 "); }, 8, "\"0,5,1\""},
    {"LinhaAMenosNoMeio", [](auto& l) { l.erase(l.begin() + 20); }, 22,
     "próxima camada do nó N5 da camada C_ENT"},
};

// GoogleTest finds this by its name and argument type; without it a failing case would be printed
// as raw bytes.
void PrintTo(const CasoRedeMalFormada& caso, std::ostream* saida) { *saida << caso.Nome; }

class RedeMalFormada : public ::testing::TestWithParam<CasoRedeMalFormada> {};

TEST_P(RedeMalFormada, RecusadoNomeandoArquivoELinha) {
    std::vector<std::string> linhas = LinhasCrLf(BytesDaReferencia("teste_virgula.Rede"));
    // Each case starts from its own fresh copy of the good lines, so the edits do not add up.
    GetParam().Muda(linhas);
    try {
        LeRede(ArquivoEntrada("mal.Rede", JuntaCrLf(linhas)));
        // Ends only this case; the others are separate tests.
        FAIL() << "o arquivo foi aceito";
    } catch (const ErroArquivo& erro) {
        const std::string texto = erro.what();
        EXPECT_EQ(erro.NomeArquivo, "mal.Rede");
        // The line is checked as a field and again in the message below, because the two could
        // disagree.
        EXPECT_EQ(erro.Linha, GetParam().Linha) << texto;
        EXPECT_NE(texto.find("\"mal.Rede\""), std::string::npos) << texto;
        EXPECT_NE(texto.find("linha " + std::to_string(GetParam().Linha)), std::string::npos)
            << texto;
        EXPECT_NE(texto.find(GetParam().Trecho), std::string::npos) << texto;
    }
}

// Makes one test for each row of the table, named by its Nome, so a single case can be run or seen
// to fail alone.
INSTANTIATE_TEST_SUITE_P(Casos, RedeMalFormada, ::testing::ValuesIn(CasosRede),
                         [](const auto& info) { return std::string(info.param.Nome); });

// What the format leaves loose is read as the original reader read it.
TEST(LeArquivoRede, AceitaOQueOFormatoDeixaLivre) {
    const DescricaoRede referencia = LeRede(ArquivoEntrada::Abre(Referencia("teste_virgula.Rede")));
    const std::function<void(std::vector<std::string>&)> mudancas[] = {
        [](auto& l) { Troca(l, 3, "Identifica\xe7\xe3o da Camada: outra"); },  // names unread
        [](auto& l) { Troca(l, 7, "x"); },                                     // weights label
        [](auto& l) { Troca(l, 8, "0,5 -0,25"); },          // last blank trimmed by an editor
        [](auto& l) { Troca(l, 8, "0.5 -0,25 9 texto"); },  // mixed separators, extra text
        [](auto& l) { l.push_back("linhas a mais"); },
    };
    for (const auto& muda : mudancas) {
        std::vector<std::string> linhas = LinhasCrLf(BytesDaReferencia("teste_virgula.Rede"));
        muda(linhas);
        const DescricaoRede lida = LeRede(ArquivoEntrada("livre.Rede", JuntaCrLf(linhas)));
        // Exact equality is right here: both sides come from texts that write the same numbers.
        EXPECT_EQ(lida.Pesos, referencia.Pesos);
        EXPECT_EQ(lida.NosPorCamada, referencia.NosPorCamada);
    }
    // Lines ended by LF alone, and a last line without its end.
    std::string soLf;
    for (const std::string& linha : LinhasCrLf(BytesDaReferencia("teste_virgula.Rede")))
        soLf += linha + "\n";
    // Takes off the last LF, so the final line ends with the text itself.
    soLf.pop_back();
    EXPECT_EQ(LeRede(ArquivoEntrada("lf.Rede", soLf)).Pesos, referencia.Pesos);
}

}  // namespace
