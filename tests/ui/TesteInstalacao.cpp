// `cmake --install` into a temporary prefix, far from the source and build trees, and the
// installed program run from there: its help pages, its version, its command line, its manual
// page and its window. With LUMIVARTA_INSTALADO set, the same on the tree it names (the Debian
// package unpacked).

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <vector>

namespace {

struct Saida {
    int Codigo = -1;
    QString Texto, Erros;
};

class Instalacao : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(Prefixo.isValid() && Casa.isValid());
        Raiz = qEnvironmentVariable("LUMIVARTA_INSTALADO");
        if (!Raiz.isEmpty()) return;
        Raiz = Prefixo.path();
        const Saida instalacao = Executa(
            QStringLiteral(LUMIVARTA_CMAKE),
            {"--install", QStringLiteral(LUMIVARTA_PASTA_BUILD), "--prefix", Prefixo.path()});
        ASSERT_EQ(instalacao.Codigo, 0) << instalacao.Erros.toStdString();
    }

    QString Instalado(const QString& caminho) const {
        return QDir(Raiz).filePath(caminho);
    }

    // Starts `programa` with no display, no settings of the user's and no Qt platform from the
    // environment of the test; `vazias` are set, empty.
    void Inicia(QProcess& processo, const QString& programa, const QStringList& argumentos,
                const QStringList& vazias = {}) const {
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        for (const char* variavel : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            ambiente.remove(QString::fromLatin1(variavel));
        for (const QString& variavel : vazias) ambiente.insert(variavel, QString());
        ambiente.insert("XDG_CONFIG_HOME", Casa.filePath("config"));
        ambiente.insert("XDG_RUNTIME_DIR", Casa.path());
        processo.setProcessEnvironment(ambiente);
        processo.start(programa, argumentos);
    }
    // Runs `programa` as Inicia starts it, to its end.
    Saida Executa(const QString& programa, const QStringList& argumentos,
                  const QStringList& vazias = {}) const {
        QProcess processo;
        Inicia(processo, programa, argumentos, vazias);
        Saida saida;
        if (!processo.waitForFinished(60000)) return saida;
        saida.Codigo = processo.exitStatus() == QProcess::NormalExit ? processo.exitCode() : -1;
        saida.Texto = QString::fromUtf8(processo.readAllStandardOutput());
        saida.Erros = QString::fromUtf8(processo.readAllStandardError());
        return saida;
    }
    Saida Lumivarta(const QStringList& argumentos) const {
        return Executa(Instalado("bin/lumivarta"), argumentos);
    }

    // The options a --help text lists: the leading dashed words of its indented lines.
    static QSet<QString> OpcoesDaAjuda(const QString& ajuda) {
        QSet<QString> opcoes;
        for (const QString& linha : ajuda.split('\n')) {
            if (!linha.startsWith(QLatin1String("  -"))) continue;
            for (QString palavra : linha.split(' ', Qt::SkipEmptyParts)) {
                if (!palavra.startsWith('-')) break;
                opcoes << palavra.remove(',');
            }
        }
        return opcoes;
    }

    QTemporaryDir Prefixo;  // the tree `cmake --install` lays out, without LUMIVARTA_INSTALADO
    QString Raiz;           // the installed tree the tests run
    QTemporaryDir Casa;     // the settings and runtime folders of the programs run
};

TEST_F(Instalacao, ProgramaInstaladoAchaAAjudaAoLadoDele) {
    const QString pasta = Instalado("share/lumivarta/ajuda");
    for (const char* pagina : {"indice.html", "topico2.html", "topico7.html"})
        EXPECT_TRUE(QFile::exists(QDir(pasta).filePath(pagina))) << pagina;
    const Saida ajuda = Lumivarta({"--help"});
    ASSERT_EQ(ajuda.Codigo, 0) << ajuda.Erros.toStdString();
    EXPECT_TRUE(
        ajuda.Texto.contains("Manual da ferramenta: " + QDir(pasta).filePath("indice.html") + '\n'))
        << ajuda.Texto.toStdString();
}

TEST_F(Instalacao, VersaoDoProjeto) {
    for (const char* opcao : {"--version", "-v"}) {
        const Saida versao = Lumivarta({opcao});
        EXPECT_EQ(versao.Codigo, 0) << opcao;
        EXPECT_EQ(versao.Texto, "lumivarta " LUMIVARTA_VERSAO "\n") << opcao;
    }
}

TEST_F(Instalacao, OpcoesDoQtDaAjudaSaoAceitasEUmArgumentoDesconhecidoERecusado) {
    const Saida ajuda = Lumivarta({"-h"});
    ASSERT_EQ(ajuda.Codigo, 0);
    const QString qt = ajuda.Texto.section("Opções do Qt aceitas:\n", 1).section("\n\n", 0, 0);
    ASSERT_FALSE(qt.isEmpty()) << ajuda.Texto.toStdString();
    // Every option the help lists for this platform, with a value where it takes one: Qt takes
    // them all out of the command line, and the unknown one at the end is the one refused.
    QStringList argumentos = {"-platform", "offscreen"};
    int opcoes = 0;
    for (const QString& linha : qt.split('\n')) {
        const QStringList palavras = linha.split(' ', Qt::SkipEmptyParts);
        if (palavras.isEmpty() || palavras[0] == "-platform" || linha.contains("plataforma xcb"))
            continue;
        ++opcoes;
        argumentos << palavras[0];
        const bool temValor = palavras.size() > 1 && palavras[1] == palavras[1].toUpper() &&
                              palavras[1].at(0).isLetter();
        if (palavras[0] == "-qwindowgeometry")
            argumentos << "200x100+0+0";
        else if (palavras[0] == "-style")
            argumentos << "fusion";
        else if (temValor)
            argumentos << "nenhum";
    }
    EXPECT_GE(opcoes, 10);
    const Saida recusa = Lumivarta(argumentos << "--opcao-que-nao-existe");
    EXPECT_EQ(recusa.Codigo, 2) << recusa.Erros.toStdString();
    EXPECT_TRUE(
        recusa.Erros.contains("lumivarta: argumento desconhecido \"--opcao-que-nao-existe\"."
                              "\nExperimente 'lumivarta --help'.\n"))
        << recusa.Erros.toStdString();
    EXPECT_TRUE(recusa.Texto.isEmpty());
}

TEST_F(Instalacao, PaginaDeManualComAsMesmasOpcoesDaAjuda) {
    // A Debian package holds the page compressed.
    QFile pagina(Instalado("share/man/man1/lumivarta.1"));
    QString texto;
    if (pagina.open(QIODevice::ReadOnly)) {
        texto = QString::fromUtf8(pagina.readAll());
    } else {
        const Saida gzip = Executa("gzip", {"-dc", pagina.fileName() + ".gz"});
        ASSERT_EQ(gzip.Codigo, 0) << pagina.fileName().toStdString() << gzip.Erros.toStdString();
        texto = gzip.Texto;
    }
    // The options the page sets in bold at the head of an entry.
    QSet<QString> opcoesDaPagina;
    for (QString linha : texto.split('\n')) {
        if (!linha.startsWith(QLatin1String(".B"))) continue;
        for (const QString& palavra : linha.replace(QLatin1String("\\-"), QLatin1String("-"))
                                          .split(QRegularExpression("[ \",]+"), Qt::SkipEmptyParts))
            if (palavra.startsWith('-')) opcoesDaPagina << palavra;
    }
    const Saida ajuda = Lumivarta({"--help"});
    ASSERT_EQ(ajuda.Codigo, 0);
    const QSet<QString> opcoesDaAjuda = OpcoesDaAjuda(ajuda.Texto);
    EXPECT_GE(opcoesDaAjuda.size(), 16);
    EXPECT_EQ(opcoesDaPagina, opcoesDaAjuda);
}

// Where there is no display the application object cannot be made: an argument the program does
// not take is refused before it, with the usage line and status 2, not with Qt's abort.
TEST_F(Instalacao, ArgumentoDesconhecidoSemTelaERecusadoComOUso) {
    const std::vector<QStringList> linhas = {
        {"--bogus"}, {"-style", "fusion", "--bogus"}, {"-reverse", "rede.Rede"}, {"-style"}};
    for (const QStringList& argumentos : linhas) {
        SCOPED_TRACE(argumentos.join(' ').toStdString());
        const Saida recusa = Executa(Instalado("bin/lumivarta"), argumentos, {"DISPLAY"});
        EXPECT_EQ(recusa.Codigo, 2) << recusa.Erros.toStdString();
        EXPECT_TRUE(recusa.Erros.contains("lumivarta: argumento desconhecido \"" +
                                          argumentos.back() +
                                          "\".\nExperimente 'lumivarta --help'.\n"))
            << recusa.Erros.toStdString();
    }
}

TEST_F(Instalacao, JanelaAbreSemTela) {
    // A window that cannot start (a library or a Qt plugin missing where it is installed) ends
    // within a moment; this one is still open seconds later and ends only when told to.
    QProcess janela;
    Inicia(janela, Instalado("bin/lumivarta"), {"-platform", "offscreen"});
    ASSERT_TRUE(janela.waitForStarted());
    EXPECT_FALSE(janela.waitForFinished(3000))
        << janela.exitCode() << ' ' << janela.readAllStandardError().toStdString();
    janela.terminate();
    EXPECT_TRUE(janela.waitForFinished(10000));
}

}  // namespace
