// What a save does to the target it is given: a link is written through to the file it names and
// stays a link; anything that exists and is not a regular file is refused, named, and left as it
// was; a replaced file keeps its permission bits.

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "apoio/GravacaoInterrompida.h"
#include "apoio/PastaTemporaria.h"
#include "plataforma/Erros.h"
#include "plataforma/GravacaoAtomica.h"

namespace {

namespace fs = std::filesystem;

TEST(GravacaoAtomica, LinkEGravadoNoArquivoQueEleNomeiaEContinuaLink) {
    PastaTemporaria pasta;
    fs::create_directory(pasta.Caminho / "dados");
    fs::create_directory(pasta.Caminho / "links");
    GravaBytes(pasta / "dados/real.csv", "velho");
    ::chmod((pasta / "dados/real.csv").c_str(), 0640);
    // A relative link to a relative link: each is read from its own folder.
    fs::create_symlink("../dados/meio.csv", pasta.Caminho / "links/a.csv");
    fs::create_symlink("real.csv", pasta.Caminho / "dados/meio.csv");
    // A link to a file not yet there makes that file.
    fs::create_symlink("../dados/novo.csv", pasta.Caminho / "links/b.csv");

    GravaArquivo(pasta / "links/a.csv", "novo");
    GravaArquivo(pasta / "links/b.csv", "outro");

    EXPECT_TRUE(fs::is_symlink(pasta.Caminho / "links/a.csv"));
    EXPECT_TRUE(fs::is_symlink(pasta.Caminho / "dados/meio.csv"));
    EXPECT_TRUE(fs::is_symlink(pasta.Caminho / "links/b.csv"));
    EXPECT_EQ(LeBytes(pasta / "dados/real.csv"), "novo");
    EXPECT_EQ(LeBytes(pasta / "dados/novo.csv"), "outro");
    EXPECT_EQ(fs::status(pasta.Caminho / "dados/real.csv").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(TemporariosEm(pasta / "dados"), std::vector<std::string>());
    EXPECT_EQ(TemporariosEm(pasta / "links"), std::vector<std::string>());

    // A link that leads to itself is refused, not followed for ever.
    fs::create_symlink("laco.csv", pasta.Caminho / "links/laco.csv");
    EXPECT_THROW(GravaArquivo(pasta / "links/laco.csv", "x"), ErroArquivo);
}

// A target of each kind that is not a regular file, made in the test's folder.
struct Especial {
    const char* Nome;
    std::function<bool(const std::string& caminho)> Cria;  // false: cannot be made here
    const char* Tipo;                                      // as the refusal names it
    const char* SemComo = "";                              // why it cannot be made, when not
};

bool CriaSoquete(const std::string& caminho) {
    const int soquete = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un endereco{};
    endereco.sun_family = AF_UNIX;
    caminho.copy(endereco.sun_path, sizeof endereco.sun_path - 1);
    const bool feito =
        ::bind(soquete, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco) == 0;
    ::close(soquete);
    return feito;
}

TEST(GravacaoAtomica, AlvoQueNaoEArquivoComumERecusadoENadaESubstituido) {
    const Especial especiais[] = {
        {"FIFO", [](const std::string& c) { return ::mkfifo(c.c_str(), 0644) == 0; }, "FIFO"},
        {"pasta", [](const std::string& c) { return fs::create_directory(c); }, "pasta"},
        {"soquete", CriaSoquete, "soquete"},
        // The same numbers as /dev/full; only root may make a device node.
        {"dispositivo de caracteres",
         [](const std::string& c) { return ::mknod(c.c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0; },
         "dispositivo de caracteres", "só o root cria um dispositivo (mknod)"},
    };
    for (const Especial& especial : especiais) {
        SCOPED_TRACE(especial.Nome);
        PastaTemporaria pasta;
        const std::string alvo = pasta / "alvo";
        if (!especial.Cria(alvo)) {
            ASSERT_NE(::geteuid(), 0u) << "não foi possível criar o alvo";
            std::printf("linha \"%s\" pulada: %s\n", especial.Nome, especial.SemComo);
            continue;
        }
        fs::create_symlink("alvo", pasta.Caminho / "link");
        struct stat antes {};
        ASSERT_EQ(::lstat(alvo.c_str(), &antes), 0);
        for (const std::string& nome : {alvo, pasta / "link"}) {
            try {
                GravaArquivo(nome, "bytes");
                ADD_FAILURE() << nome << " foi gravado";
            } catch (const ErroArquivo& erro) {
                const std::string texto = erro.what();
                EXPECT_NE(texto.find("\"" + nome + "\""), std::string::npos) << texto;
                EXPECT_NE(texto.find(especial.Tipo), std::string::npos) << texto;
            }
        }
        struct stat depois {};
        ASSERT_EQ(::lstat(alvo.c_str(), &depois), 0);
        EXPECT_EQ(depois.st_mode, antes.st_mode);
        EXPECT_EQ(depois.st_ino, antes.st_ino);
        EXPECT_EQ(depois.st_rdev, antes.st_rdev);
        EXPECT_TRUE(fs::is_symlink(pasta.Caminho / "link"));
        EXPECT_EQ(pasta.ContaArquivos(), 2);  // the target and the link, no new file
    }
}

}  // namespace
