// The pattern file commands of the menu: patterns saved and loaded through the dialogs, a file
// with more or fewer patterns than the training set, and the bad pattern files.

#include <filesystem>

#include "apoio/Digitos.h"
#include "arquivos/ArquivoPadroes.h"
#include "tests/ui/ArquivosJanela.h"

namespace {

// A pattern file of `num` slots, slot d holding the digit 15 - d, written by the core.
void GravaPadroesInvertidos(const std::string& nome, int32_t num) {
    Rede rede("Arquivada");
    rede.DefineTreinamento(num, 1, 0, 0, 0);
    for (int32_t d = 0; d < num; ++d) rede.AssociaPadrao(d, Digito(15 - d));
    rede.GravaPadroes(nome);
}

TEST_F(Arquivos, CarregarPadroesCanceladoReavaliaTreinar) {
    CriaSessaoCompleta();
    // A stale state of the button shows that the cancelled command looked again.
    Botao("BtnTreinar")->setEnabled(false);
    Aciona("MnuCarregarPadrao");
    EXPECT_EQ(Dialogos.Chamadas.back().Qual, Tipo::Abrir);
    EXPECT_TRUE(Botao("BtnTreinar")->isEnabled());

    Escolhe("CBNum_Padrao", 3);  // 4 patterns: slot 3 is empty
    ASSERT_FALSE(Botao("BtnTreinar")->isEnabled());
    Botao("BtnTreinar")->setEnabled(true);
    Aciona("MnuCarregarPadrao");
    EXPECT_FALSE(Botao("BtnTreinar")->isEnabled());
}

TEST_F(Arquivos, SubstituirUmArquivoPerguntaPeloNomeGravado) {
    CriaRede("R1", {4});
    DefineParametros(1, "0,5", "0,5", "1", "9");
    AssociaDigitos(1);
    GravaBytes(Pasta / "R1.Padrao", "antigo");

    // "R1.txt" is new, but R1.Padrao is what would be written. No: the dialog comes back.
    Responde("R1.txt");
    Aciona("MnuSalvarPadrao");
    ASSERT_EQ(Dialogos.Chamadas.size(), 3u);
    EXPECT_EQ(Dialogos.Chamadas[0].Qual, Tipo::Salvar);
    EXPECT_EQ(Dialogos.Chamadas[1].Qual, Tipo::Pergunta);
    EXPECT_EQ(Dialogos.Chamadas[1].Texto,
              QString::fromUtf8("O arquivo R1.Padrao já existe.\nDeseja substituí-lo?"));
    EXPECT_EQ(Dialogos.Chamadas[2].Qual, Tipo::Salvar);
    EXPECT_EQ(LeBytes(Pasta / "R1.Padrao"), "antigo");
    EXPECT_EQ(Pasta.ContaArquivos(), 1);

    Responde("R1.txt");
    Dialogos.Respostas.push_back(true);
    Aciona("MnuSalvarPadrao");
    EXPECT_EQ(LePadroes(ArquivoEntrada::Abre(Pasta / "R1.Padrao")).Entradas[0], Digito(0));
}

TEST_F(Arquivos, PadroesSalvosECarregadosVoltamParaAsCasas) {
    CriaRede("R1", {4});
    DefineParametros(3, "0,5", "0,5", "1", "9");
    AssociaDigitos(3);
    Responde("R1.txt");
    Aciona("MnuSalvarPadrao");
    const DialogosRoteiro::Chamada salvar = Dialogos.Chamadas.back();
    EXPECT_EQ(salvar.Texto, QString::fromUtf8("Arquivo de Padrões (*.Padrao)"));
    EXPECT_EQ(salvar.Extensao, ".Padrao");
    EXPECT_EQ(salvar.NomeProposto, "R1");
    ASSERT_TRUE(std::filesystem::exists(Pasta / "R1.Padrao"));
    EXPECT_FALSE(std::filesystem::exists(Pasta / "R1.txt"));

    // Other drawings in the three slots, then the file again.
    for (int d = 0; d < 3; ++d) {
        Escolhe("CBPadrao", d);
        Desenha(0, Digito(d + 7));
        Clica("BtnAssociar");
    }
    Escolhe("CBPadrao", 1);
    Desenha(0, Digito(12));
    Responde("R1.Padrao");
    Aciona("MnuCarregarPadrao");
    EXPECT_TRUE(Dialogos.Textos(Tipo::Mensagem).empty());
    for (int32_t d = 0; d < 3; ++d) EXPECT_EQ(Guardado(d), Digito(d)) << d;
    EXPECT_TRUE(Botao("BtnTreinar")->isEnabled());
    // The list and the grid are left as they were; choosing an item shows the loaded pattern.
    EXPECT_EQ(Lista("CBPadrao")->currentIndex(), 1);
    EXPECT_EQ(Grade(0), Digito(12));
    Escolhe("CBPadrao", 2);
    EXPECT_EQ(Grade(0), Digito(2));
}

TEST_F(Arquivos, ArquivoDe16PadroesCom10EscolhidosAvisaEUsaOsDez) {
    GravaPadroesInvertidos(Pasta / "dezesseis.Padrao", 16);
    CriaRede("R1", {4});
    DefineParametros(10, "0,5", "0,5", "1", "9");
    Responde("dezesseis.Padrao");
    Aciona("MnuCarregarPadrao");
    EXPECT_EQ(Dialogos.Textos(Tipo::Mensagem),
              std::vector<QString>{QString::fromUtf8(
                  "O Arquivo escolhido contêm 16 padrão(ões), devido a configuração do "
                  "treinamento, só serão utilizados 10 padrão(ões) do arquivo.")});
    EXPECT_EQ(Treino().ObtemNumPadroes(), 10);
    for (int32_t d = 0; d < 10; ++d) EXPECT_EQ(Guardado(d), Digito(15 - d)) << d;
    EXPECT_TRUE(Botao("BtnTreinar")->isEnabled());
}

TEST_F(Arquivos, ArquivoDe3PadroesCom10EscolhidosMudaSoAsTresPrimeiras) {
    GravaPadroesInvertidos(Pasta / "tres.Padrao", 3);
    CriaRede("R1", {4});
    DefineParametros(10, "0,5", "0,5", "1", "9");
    AssociaDigitos(10);
    Responde("tres.Padrao");
    Aciona("MnuCarregarPadrao");
    for (int32_t d = 0; d < 3; ++d) EXPECT_EQ(Guardado(d), Digito(15 - d)) << d;
    for (int32_t d = 3; d < 10; ++d) EXPECT_EQ(Guardado(d), Digito(d)) << d;
    EXPECT_TRUE(Botao("BtnTreinar")->isEnabled());

    // With slots 1 to 9 emptied, the three loaded leave "Treinar" off.
    Escolhe("CBNum_Padrao", 0);
    Escolhe("CBNum_Padrao", 9);
    Responde("tres.Padrao");
    Aciona("MnuCarregarPadrao");
    for (int32_t d = 0; d < 3; ++d) EXPECT_EQ(Guardado(d), Digito(15 - d)) << d;
    EXPECT_EQ(Guardado(3), TEntrada{});
    EXPECT_FALSE(Botao("BtnTreinar")->isEnabled());
    EXPECT_TRUE(Dialogos.Textos(Tipo::Mensagem).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Janela, ArquivoMalFormado,
    ::testing::Values(
        CasoMalFormado{"PadroesComCampoIncompleto", "MnuCarregarPadrao", "impar.Padrao",
                       [](const std::string& bom) { return TrocaLinha(bom, 21, "+1-1-1+"); },
                       [](const std::string& n) { LePadroes(ArquivoEntrada::Abre(n)); }},
        CasoMalFormado{"PadroesMenosQueOCabecalho", "MnuCarregarPadrao", "faltam.Padrao",
                       [](const std::string& bom) {
                           return TrocaLinha(bom, 2,
                                             "N\xfamero de padr\xf5"
                                             "es: 4");
                       },
                       [](const std::string& n) { LePadroes(ArquivoEntrada::Abre(n)); }}),
    [](const auto& info) { return std::string(info.param.Nome); });

}  // namespace
