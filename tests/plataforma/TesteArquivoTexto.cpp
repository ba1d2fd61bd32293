/*
 * Exercises text files in both directions through ArquivoSaida and ArquivoEntrada. The output side
 * collects Windows-1252 lines ending in CR LF in memory, and Salva puts them on disk, either
 * completely or leaving the old file as it was. The input side splits raw bytes into lines, tracks
 * the current line for its messages and converts values to UTF-8. Failures in both arrive as
 * ErroArquivo, whose full Portuguese text is often compared, so rewording a message means changing
 * these tests. The last test covers the texts for system error codes.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <string>
#include <system_error>

#include "apoio/PastaTemporaria.h"
#include "plataforma/ArquivoTexto.h"
#include "plataforma/ErroSistema.h"
#include "plataforma/Erros.h"
#include "plataforma/Windows1252.h"

namespace {

TEST(ArquivoSaida, EscreveWindows1252ComCrLfEmTodaLinha) {
    ArquivoSaida saida("x.txt");
    saida.EscreveLinha("Número de Nós: 20");
    saida.EscreveLinha("");
    saida.EscreveLinha("Saída: 0A");
    // The literal is split after \xed because a hexadecimal escape takes in every hex digit that
    // follows, and "da" would become part of it.
    EXPECT_EQ(saida.ObtemConteudo(),
              "N\xfamero de N\xf3s: 20\r\n\r\nSa\xed"
              "da: 0A\r\n");
    // The empty line counts as well, and it is written as a bare CR LF.
    EXPECT_EQ(saida.ObtemNumLinhas(), 3);
}

TEST(ArquivoSaida, RecusaCaractereSemByteNomeandoArquivoELinha) {
    ArquivoSaida saida("rede.Rede");
    saida.EscreveLinha("primeira");
    try {
        // The letter ā has no byte in Windows-1252. The other accented letters in the line do, so
        // the message must pick out the one at fault.
        saida.EscreveLinha("Identificação da Rede: Rede ā");
        FAIL() << "a linha foi aceita";
    } catch (const ErroArquivo& erro) {
        EXPECT_EQ(erro.NomeArquivo, "rede.Rede");
        // The number of the line that was being added, counted from 1, not of the last one
        // accepted.
        EXPECT_EQ(erro.Linha, 2);
        const std::string texto = erro.what();
        EXPECT_NE(texto.find("rede.Rede"), std::string::npos) << texto;
        EXPECT_NE(texto.find("linha 2"), std::string::npos) << texto;
        EXPECT_NE(texto.find("\"ā\""), std::string::npos) << texto;
    }
    // A refused line is not counted, so the object still holds just the first.
    EXPECT_EQ(saida.ObtemNumLinhas(), 1);
}

TEST(ArquivoSaida, RecusaQuebraDeLinhaDentroDoTexto) {
    ArquivoSaida saida("x.txt");
    // A break inside the text would turn one line into two for whoever reads the file back. LF and
    // CR are each refused on their own.
    EXPECT_THROW(saida.EscreveLinha("duas\nlinhas"), ErroArquivo);
    try {
        saida.EscreveLinha("duas\rlinhas");
        FAIL() << "a linha foi aceita";
    } catch (const ErroArquivo& erro) {
        EXPECT_EQ(erro.Linha, 1);
        EXPECT_STREQ(erro.what(),
                     "Não foi possível gravar o arquivo \"x.txt\", linha 1: o texto tem uma "
                     "quebra de linha.");
    }
    EXPECT_EQ(saida.ObtemConteudo(), "");
}

TEST(ArquivoSaida, SalvaSubstituindoOArquivoSemDeixarTemporario) {
    PastaTemporaria pasta;
    const std::string nome = pasta / "a.Treino";
    // Longer than the new content, so that writing over it without truncating would leave a
    // visible tail.
    GravaBytes(nome, "conteúdo antigo, mais longo que o novo\r\n");
    ArquivoSaida saida(nome);
    saida.EscreveLinha("novo");
    saida.Salva();
    EXPECT_EQ(LeBytes(nome), "novo\r\n");
    // The one entry is the file itself; a temporary left beside it would make two.
    EXPECT_EQ(pasta.ContaArquivos(), 1);
}

// Each row is a place where no file can be written, even by root.
TEST(ArquivoSaida, FalhaAoSalvarNomeiaOArquivoENaoDeixaNada) {
    PastaTemporaria pasta;
    GravaBytes(pasta / "arquivo", "intacto");
    std::filesystem::create_directory(pasta / "pasta");
    GravaBytes(pasta / "pasta/dentro", "intacto");
    // A regular file used as a folder, an existing folder used as a file, and a folder that does
    // not exist. These fail because of what the path is, not because of permissions, which root
    // bypasses.
    for (const std::string& nome :
         {pasta / "arquivo/filho.Rede", pasta / "pasta", pasta / "nao-existe/x.Rede"}) {
        ArquivoSaida saida(nome);
        saida.EscreveLinha("linha");
        try {
            saida.Salva();
            ADD_FAILURE() << nome << " foi gravado";
        } catch (const ErroArquivo& erro) {
            EXPECT_EQ(erro.NomeArquivo, nome);
            EXPECT_NE(std::string(erro.what()).find("\"" + nome + "\""), std::string::npos)
                << erro.what();
        }
    }
    EXPECT_EQ(LeBytes(pasta / "arquivo"), "intacto");
    EXPECT_EQ(LeBytes(pasta / "pasta/dentro"), "intacto");
    // The setup accounts for both entries, so a leftover temporary would raise the count.
    EXPECT_EQ(pasta.ContaArquivos(), 2);
}

// A write that fails half-way (here the file size limit, which binds root too) leaves the old
// file whole and removes the partial one.
TEST(ArquivoSaida, EscritaQueFalhaNoMeioPreservaOArquivoAntigo) {
    PastaTemporaria pasta;
    const std::string nome = pasta / "rede.Rede";
    const std::string antigo(3000, 'a');
    GravaBytes(nome, antigo);
    ArquivoSaida saida(nome);
    // 40 characters plus CR LF, 200 times, make 8400 bytes, well past the limit of 1000 set below.
    for (int i = 0; i < 200; ++i) saida.EscreveLinha("uma linha de texto para passar do limite");

    struct rlimit limiteAntigo {};
    getrlimit(RLIMIT_FSIZE, &limiteAntigo);
    // Writing past the limit raises SIGXFSZ, which by default kills the process. Once it is
    // ignored, the write fails with an error that Salva can report.
    const auto tratadorAntigo = signal(SIGXFSZ, SIG_IGN);
    struct rlimit limite = limiteAntigo;
    // Lowers just the soft limit. The hard one stays as it was, so the old value can be put back
    // without privileges.
    limite.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limite), 0);
    // A flag instead of an immediate check, so that the limit and the signal handler are restored
    // before the outcome is judged.
    bool falhou = false;
    try {
        saida.Salva();
    } catch (const ErroArquivo& erro) {
        falhou = true;
        EXPECT_NE(std::string(erro.what()).find(nome), std::string::npos) << erro.what();
    }
    // The limit binds the whole process, so it has to go before later tests write their files.
    setrlimit(RLIMIT_FSIZE, &limiteAntigo);
    signal(SIGXFSZ, tratadorAntigo);

    EXPECT_TRUE(falhou);
    EXPECT_EQ(LeBytes(nome), antigo);
    EXPECT_EQ(pasta.ContaArquivos(), 1);
}

TEST(ArquivoSaida, SalvaPorUmLinkSubstituindoOArquivoApontado) {
    PastaTemporaria pasta;
    GravaBytes(pasta / "real.Rede", "velho");
    std::filesystem::create_symlink(pasta / "real.Rede", pasta / "link.Rede");
    ArquivoSaida saida(pasta / "link.Rede");
    saida.EscreveLinha("novo");
    saida.Salva();
    // Renaming a new file over the link's own path would turn the link into a regular file; the
    // file it points to must be the one replaced.
    EXPECT_TRUE(std::filesystem::is_symlink(pasta.Caminho / "link.Rede"));
    EXPECT_EQ(LeBytes(pasta / "real.Rede"), "novo\r\n");
}

TEST(ArquivoEntrada, DivideEmLinhasTirandoOCrFinal) {
    // A line ends at LF, and just one CR before it is dropped: the fourth line ends in two and
    // keeps one. A CR in the middle stays, and the last line needs no LF.
    ArquivoEntrada arquivo("x", "um\r\ndois\n\ntr\r\xeas\r\r\nquatro");
    EXPECT_EQ(arquivo.LeLinha("1"), "um");
    EXPECT_EQ(arquivo.LeLinha("2"), "dois");
    EXPECT_EQ(arquivo.LeLinha("3"), "");
    // Looks ahead without moving, counting from the line after the last one read. With three lines
    // read, 1 is the fourth line and 3 would be the sixth, which does not exist.
    EXPECT_EQ(arquivo.EspiaLinha(1), std::optional<std::string_view>("tr\r\xeas\r"));
    EXPECT_EQ(arquivo.EspiaLinha(2), std::optional<std::string_view>("quatro"));
    EXPECT_EQ(arquivo.EspiaLinha(3), std::nullopt);
    // The peeks left the position alone. The bytes come back as they are in the file, with 0xEA
    // not converted to UTF-8.
    EXPECT_EQ(arquivo.LeLinha("4"), "tr\r\xeas\r");
    EXPECT_EQ(arquivo.LeLinha("5"), "quatro");
    EXPECT_EQ(arquivo.ObtemLinhaAtual(), 5);
    EXPECT_TRUE(arquivo.Terminou());
}

TEST(ArquivoEntrada, FimDoArquivoNomeiaALinhaQueFalta) {
    // The final CR LF closes the first line and does not begin an empty second one, so the next
    // read is already past the end.
    ArquivoEntrada arquivo("curto.Treino", "uma\r\n");
    arquivo.LeLinha("a primeira");
    try {
        // The argument of LeLinha describes what was expected there and goes into the message word
        // for word.
        arquivo.LeLinha("o momento");
        FAIL() << "leu além do fim";
    } catch (const ErroArquivo& erro) {
        EXPECT_EQ(erro.Linha, 2);
        EXPECT_EQ(std::string(erro.what()),
                  "Arquivo \"curto.Treino\": o arquivo termina antes da linha 2: esperava-se o "
                  "momento.");
    }
}

TEST(ArquivoEntrada, LeValorCortaORotuloEmBytesEConverteParaUtf8) {
    // Two letters of the label take two bytes each here and one in the file.
    constexpr Rotulo rotulo("Identificação da Rede: ");
    // 25 bytes in UTF-8 but 23 in the file. Cutting 25 would also take the "Re" of the value and
    // leave "de €".
    static_assert(rotulo.Tamanho == rotulo.Texto.size() - 2);
    EXPECT_EQ(rotulo.Tamanho, ConverteParaWindows1252(rotulo.Texto).size());
    ArquivoEntrada arquivo("x", "Identifica\xe7\xe3o da Rede: Rede \x80\r\nN\xfamero: \r\n");
    EXPECT_EQ(arquivo.LeValor(rotulo, "a identificação"), "Rede €");
    // This line has 8 bytes, fewer than the label's 23, and gives an empty value instead of an
    // error. The label's text is not compared here: its length alone decides the cut.
    EXPECT_EQ(arquivo.LeValor(rotulo, "um valor"), "");
}

TEST(ArquivoEntrada, RecusaNomeiaArquivoLinhaEOQueSeEsperava) {
    ArquivoEntrada arquivo("a.Rede", "x\r\ny\r\n");
    arquivo.LeLinha("1");
    arquivo.LeLinha("2");
    try {
        arquivo.Recusa("um inteiro", "abc");
    } catch (const ErroArquivo& erro) {
        EXPECT_EQ(erro.Linha, 2);
        EXPECT_EQ(std::string(erro.what()),
                  "Arquivo \"a.Rede\", linha 2: esperava-se um inteiro; encontrou-se \"abc\".");
    }
}

TEST(ArquivoEntrada, RecusaEncurtaOEncontradoEntreCaracteres) {
    ArquivoEntrada arquivo("a.Rede", "x\r\n");
    arquivo.LeLinha("1");
    // The limit is 60 bytes, not letters. With 59 letters in front, "é" takes bytes 60 and 61, so
    // a plain cut at 60 would leave half a letter. The "…" comes on top of the limit.
    const std::string a59(59, 'a');
    const struct {
        std::string Encontrado;
        std::string Mostrado;
    } casos[] = {
        {std::string(60, 'a'), std::string(60, 'a')},
        {std::string(61, 'a'), std::string(60, 'a') + "…"},
        // The 60th byte begins "é": the whole letter goes.
        {a59 + "é" + "b", a59 + "…"},
        {a59 + "b" + "é", a59 + "b…"},
    };
    for (const auto& caso : casos) {
        try {
            arquivo.Recusa("um inteiro", caso.Encontrado);
            ADD_FAILURE() << "nada foi recusado";
        } catch (const ErroArquivo& erro) {
            EXPECT_EQ(std::string(erro.what()),
                      "Arquivo \"a.Rede\", linha 1: esperava-se um "
                      "inteiro; encontrou-se \"" +
                          caso.Mostrado + "\".")
                << caso.Encontrado;
        }
    }
}

TEST(ArquivoEntrada, AbreRecusaArquivoQueNaoPodeSerLido) {
    PastaTemporaria pasta;
    // The second name is the folder itself. Linux lets a folder be opened for reading and fails at
    // the read, so checking the opening alone would not be enough.
    for (const std::string& nome : {pasta / "nao-existe.Rede", pasta.Caminho.string()}) {
        try {
            ArquivoEntrada::Abre(nome);
            ADD_FAILURE() << nome << " foi lido";
        } catch (const ErroArquivo& erro) {
            EXPECT_EQ(erro.NomeArquivo, nome);
            EXPECT_NE(std::string(erro.what()).find("Não foi possível ler o arquivo \"" + nome),
                      std::string::npos)
                << erro.what();
        }
    }
    // The same call on a readable file, to show that Abre does not simply refuse everything.
    GravaBytes(pasta / "b.Rede", "linha\r\n");
    ArquivoEntrada lido = ArquivoEntrada::Abre(pasta / "b.Rede");
    EXPECT_EQ(lido.LeLinha("a linha"), "linha");
}

// The system's errors reach the user in Portuguese: a link that points to itself, a name too
// long for the disk.
TEST(ArquivoEntrada, ErroDoSistemaEmPortugues) {
    PastaTemporaria pasta;
    // A link may be created before its target exists, so the two can point at each other and no
    // path through them ever resolves.
    std::filesystem::create_symlink(pasta / "b.Rede", pasta / "a.Rede");
    std::filesystem::create_symlink(pasta / "a.Rede", pasta / "b.Rede");
    // 300 letters exceed the 255 bytes that common Linux file systems allow for a name.
    const struct {
        std::string Nome;
        std::string Motivo;
    } casos[] = {
        {pasta / "a.Rede",
         "o caminho passa por links simbólicos demais (talvez um link que aponta para si mesmo)"},
        {pasta / std::string(300, 'r'), "o nome é longo demais"},
        {pasta / "nao-existe/x.Rede", "o arquivo ou a pasta não existe"},
    };
    for (const auto& caso : casos) {
        try {
            ArquivoEntrada::Abre(caso.Nome);
            ADD_FAILURE() << caso.Nome << " foi lido";
        } catch (const ErroArquivo& erro) {
            EXPECT_EQ(std::string(erro.what()),
                      "Não foi possível ler o arquivo \"" + caso.Nome + "\": " + caso.Motivo + ".");
        }
    }
}

// No code reaches the user in the system's English: the common ones have a text of their own,
// the rest a Portuguese one with the number.
TEST(TextoDoErroDoSistema, NuncaUsaOTextoEmInglesDoSistema) {
    // The range goes past the last code Linux defines, so numbers without a meaning must also get
    // a text of their own.
    for (int codigo = 1; codigo < 200; ++codigo) {
        const std::string texto = TextoDoErroDoSistema(codigo);
        EXPECT_FALSE(texto.empty()) << codigo;
        EXPECT_NE(texto, std::system_category().message(codigo)) << codigo;
    }
    EXPECT_EQ(TextoDoErroDoSistema(EROFS), "o disco só permite leitura");
    EXPECT_EQ(TextoDoErroDoSistema(EMFILE), "o programa já tem arquivos abertos demais");
    // On Linux EHWPOISON is 133. It stands for the codes without a sentence of their own, which
    // fall back to the number.
    EXPECT_EQ(TextoDoErroDoSistema(EHWPOISON), "erro do sistema número 133");
}

}  // namespace
