/*
 * Checks that input patterns survive being written to a .Padrao file and read back, and that
 * unsuitable patterns or files are refused. RedeComPadroes builds the network to save; the result
 * is compared with the hand-written R1.Padrao or read again with LePadroes. Tests that need an
 * altered file split the bytes of R1.Padrao into lines, change a few and pass the joined text to
 * ArquivoEntrada under an invented name. Refusals are matched by line number and message.
 */
#include <gtest/gtest.h>

#include "Referencias.h"
#include "apoio/Linhas.h"
#include "apoio/PastaTemporaria.h"
#include "arquivos/ArquivoPadroes.h"
#include "plataforma/Erros.h"

namespace {

// The three drawn characters of R1.Padrao: 0, 1 and 2 on the 4 x 5 grid.
const TEntrada Desenhos[3] = {
    {1, 1, 1, 1, 1, -1, -1, 1, 1, -1, -1, 1, 1, -1, -1, 1, 1, 1, 1, 1},
    {-1, -1, 1, -1, -1, 1, 1, -1, -1, -1, 1, -1, -1, -1, 1, -1, -1, 1, 1, 1},
    {1, 1, 1, 1, -1, -1, -1, 1, 1, 1, 1, 1, 1, -1, -1, -1, 1, 1, 1, 1},
};

// The training is defined first, with one slot per pattern, and then each slot is filled by its
// index, so GravaPadroes finds none empty.
std::unique_ptr<Rede> RedeComPadroes(const std::vector<TEntrada>& entradas) {
    auto rede = CriaRede("R1", {2}, 1);
    rede->DefineTreinamento(static_cast<int32_t>(entradas.size()), 10, 0.5, 0.5, 0);
    for (std::size_t i = 0; i < entradas.size(); ++i)
        rede->AssociaPadrao(static_cast<int32_t>(i), entradas[i]);
    return rede;
}

TEST(GravaPadroes, IgualAoArquivoEscritoAMao) {
    PastaTemporaria pasta;
    RedeComPadroes({Desenhos[0], Desenhos[1], Desenhos[2]})->GravaPadroes(pasta / "a.Padrao");
    // Whole files are compared as bytes, so line ends, accents in Windows-1252 and the "+" signs
    // count as well as the values.
    EXPECT_EQ(LeBytes(pasta / "a.Padrao"), BytesDaReferencia("R1.Padrao"));
}

TEST(LeArquivoPadroes, LeCabecalhoEPadroes) {
    const DescricaoPadroes lido = LePadroes(ArquivoEntrada::Abre(Referencia("R1.Padrao")));
    EXPECT_EQ(lido.Identificacao, "R1_Treinamento");
    EXPECT_EQ(lido.TextoNumPadroes, "3");
    EXPECT_EQ(lido.NumPadroes, 3);
    // Ends the test on a wrong count, because the loop below indexes three entries.
    ASSERT_EQ(lido.Entradas.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(lido.Entradas[i], Desenhos[i]) << i;
}

// Values other than +1 and -1 reach a pattern only from a file changed by hand; each is written
// in two characters so that the file still reads back.
TEST(LeArquivoPadroes, SalvaCarregaSalvaDaOsMesmosBytes) {
    PastaTemporaria pasta;
    TEntrada estranho{};
    // Even positions get 0 to 98 and odd ones -1 to -9, so each value fits in two characters. The
    // first four are 0, -1, 14 and -3.
    for (int i = 0; i < NosEntrada; ++i) estranho[i] = i % 2 ? -(i % 10) : (i * 7) % 100;
    const std::vector<TEntrada> entradas = {Desenhos[2], estranho, Desenhos[0]};
    RedeComPadroes(entradas)->GravaPadroes(pasta / "a.Padrao");
    const DescricaoPadroes lido = LePadroes(ArquivoEntrada::Abre(pasta / "a.Padrao"));
    EXPECT_EQ(lido.Entradas, entradas);
    // The second file is made from what was read, not from the first network, so a value lost in
    // reading would show as a difference.
    RedeComPadroes(lido.Entradas)->GravaPadroes(pasta / "b.Padrao");
    EXPECT_EQ(LeBytes(pasta / "a.Padrao"), LeBytes(pasta / "b.Padrao"));
    // The fields are "+0", "-1", "14" and "-3": a sign fills the place of a missing digit, and 14
    // goes without one. The line ends on both sides also fix four values to a line.
    EXPECT_NE(LeBytes(pasta / "a.Padrao").find("\r\n+0-114-3\r\n"), std::string::npos);
}

TEST(GravaPadroes, RecusaSlotVazioOuValorQueNaoCabeSemTocarNoArquivo) {
    PastaTemporaria pasta;
    const std::string nome = pasta / "a.Padrao";
    GravaBytes(nome, "antigo");
    auto rede = CriaRede("R1", {2}, 1);
    rede->DefineTreinamento(3, 10, 0.5, 0.5, 0);
    rede->AssociaPadrao(0, Desenhos[0]);
    // Slots 0 and 2 are filled and slot 1 is left empty, so the gap lies between two good
    // patterns.
    rede->AssociaPadrao(2, Desenhos[2]);
    EXPECT_THROW(rede->GravaPadroes(nome), ErroPrecondicao);
    TEntrada grande = Desenhos[1];
    // 100 needs three characters. As the last value of the second pattern it follows a whole valid
    // one, so output sent straight to the file would already have replaced the old text.
    grande[19] = 100;
    // The fifth line of values of the second pattern, after 2 + 8 + 2 lines.
    EXPECT_EQ(RecusaDe([&] {
                  RedeComPadroes({Desenhos[0], grande})->GravaPadroes(nome);
              }),
              "linha 17: Não foi possível gravar o arquivo \"" + nome +
                  "\", linha 17: o valor de entrada 100 do padrão \"R1_Treinamento Padrao 1\" "
                  "não cabe em dois caracteres.");
    // A network whose training was not defined is refused too.
    EXPECT_THROW(CriaRede("R1", {2}, 1)->GravaPadroes(nome), ErroPrecondicao);
    // One check for the three refusals above: the old bytes are still there, and the count of 1
    // shows that no other file was left in the folder.
    EXPECT_EQ(LeBytes(nome), "antigo");
    EXPECT_EQ(pasta.ContaArquivos(), 1);
}

// Lines of R1.Padrao (1-based): 1-2 header; pattern i takes lines 3 + 8i to 10 + 8i: its
// identification, "Entrada: ", five input lines and "Saída: ".
TEST(LeArquivoPadroes, AceitaLinhasDeTamanhosDiferentesQueSomam20) {
    std::vector<std::string> linhas = LinhasCrLf(BytesDaReferencia("R1.Padrao"));
    // Pattern 1's five lines of four become lines of 2, 6, 0, 8 and 4 values.
    const std::vector<std::string> novas = {
        "-1-1", "+1-1-1+1+1-1", "", "-1-1+1-1-1-1+1-1", "-1+1+1+1", "", ""};
    linhas.erase(linhas.begin() + 12, linhas.begin() + 17);
    linhas.insert(linhas.begin() + 12, novas.begin(), novas.begin() + 5);
    const DescricaoPadroes lido = LePadroes(ArquivoEntrada("x.Padrao", JuntaCrLf(linhas)));
    EXPECT_EQ(lido.Entradas[1], Desenhos[1]);
    // Pattern 2 must come out whole as well, which shows that the uneven lines before it did not
    // shift the reading.
    EXPECT_EQ(lido.Entradas[2], Desenhos[2]);
}

TEST(LeArquivoPadroes, AceitaValoresQueNaoSaoMaisOuMenosUm) {
    std::vector<std::string> linhas = LinhasCrLf(BytesDaReferencia("R1.Padrao"));
    linhas[4] = "+5-9007";
    linhas[4] += "0";
    const DescricaoPadroes lido = LePadroes(ArquivoEntrada("x.Padrao", JuntaCrLf(linhas)));
    EXPECT_EQ(lido.Entradas[0][0], 5);
    EXPECT_EQ(lido.Entradas[0][1], -9);
    EXPECT_EQ(lido.Entradas[0][2], 0);
    EXPECT_EQ(lido.Entradas[0][3], 70);
}

TEST(LeArquivoPadroes, GuardaOTextoDaContagemComoEscrito) {
    std::vector<std::string> linhas = LinhasCrLf(BytesDaReferencia("R1.Padrao"));
    // The literal is split after \xf5 because the "e" that follows is a hexadecimal digit and
    // would be taken into the escape.
    linhas[1] =
        "N\xfamero de padr\xf5"
        "es: +03";
    const DescricaoPadroes lido = LePadroes(ArquivoEntrada("x.Padrao", JuntaCrLf(linhas)));
    // The count is kept twice: as written, sign and leading zero included, and as the number 3.
    EXPECT_EQ(lido.TextoNumPadroes, "+03");
    EXPECT_EQ(lido.NumPadroes, 3);
}

TEST(LeArquivoPadroes, RecusaArquivoMalFormadoNomeandoALinha) {
    struct Caso {
        const char* Nome;
        // Changes the lines of a good file in place; they hold Windows-1252 bytes, while Trecho is
        // matched against a UTF-8 message.
        std::function<void(std::vector<std::string>&)> Muda;
        int Linha;
        const char* Trecho;
    };
    const Caso casos[] = {
        {"Truncado", [](auto& l) { l.resize(15); }, 16,
         "termina antes da linha 16: esperava-se os valores de entrada 13 a 20 do padrão 1"},
        {"SemSaida", [](auto& l) { l.resize(25); }, 26, "a linha \"Saída: \" do padrão 2"},
        {"ContagemMaiorQueOsBlocos",
         [](auto& l) {
             l[1] =
                 "N\xfamero de padr\xf5"
                 "es: 4";
         },
         27, "a identificação do padrão 3"},
        {"ContagemNegativa",
         [](auto& l) {
             l[1] =
                 "N\xfamero de padr\xf5"
                 "es: -1";
         },
         2, "um inteiro de 0 ou mais"},
        {"ContagemNaoNumerica",
         [](auto& l) {
             // The file has the single byte \xea, and the message must show it as the UTF-8 "ê".
             l[1] =
                 "N\xfamero de padr\xf5"
                 "es: tr\xeas";
         },
         2, "encontrou-se \"três\""},
        {"LinhaDeTamanhoImpar", [](auto& l) { l[6] = "+1-1-1+"; }, 7, "tem 7 caracteres"},
        {"DoisEspacosComoCampo", [](auto& l) { l[6] = "+1  -1+1"; }, 7,
         "o valor de entrada 10 do padrão 0, um inteiro de dois caracteres como +1 ou -1; "
         "encontrou-se \"  \""},
        {"CampoNaoNumerico", [](auto& l) { l[13] = "-1x1+1-1"; }, 14, "\"x1\""},
        {"CampoComEspacoAntes", [](auto& l) { l[5] = " 1-1-1+1"; }, 6, "\" 1\""},
        {"MaisDe20Valores", [](auto& l) { l[8] = "+1+1+1+1+1"; }, 9, "mais de 20 valores"},
        // Reading goes on into the "Saída: " line, whose first field is no number.
        {"MenosDe20Valores", [](auto& l) { l[8] = "+1+1"; }, 10,
         "o valor de entrada 19 do padrão 0, um inteiro de dois caracteres como +1 ou -1; "
         "encontrou-se \"Sa\""},
    };
    for (const Caso& caso : casos) {
        std::vector<std::string> linhas = LinhasCrLf(BytesDaReferencia("R1.Padrao"));
        caso.Muda(linhas);
        try {
            LePadroes(ArquivoEntrada("mal.Padrao", JuntaCrLf(linhas)));
            // Does not end the test, so the remaining cases still run.
            ADD_FAILURE() << caso.Nome << " foi aceito";
        } catch (const ErroArquivo& erro) {
            const std::string texto = erro.what();
            EXPECT_EQ(erro.Linha, caso.Linha) << caso.Nome << ": " << texto;
            EXPECT_NE(texto.find("\"mal.Padrao\""), std::string::npos) << texto;
            EXPECT_NE(texto.find("linha " + std::to_string(caso.Linha)), std::string::npos)
                << caso.Nome << ": " << texto;
            EXPECT_NE(texto.find(caso.Trecho), std::string::npos) << caso.Nome << ": " << texto;
        }
    }
}

}  // namespace
