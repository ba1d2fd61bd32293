// What the six file commands of the menu have in common, run through the dialogs with real files
// in a temporary folder: the dialog each prepares, the names they write, and what a refused
// command, a cancelled dialog, a bad file or a failed write leave behind. Each file kind's own
// commands are in TesteArquivosRede.cpp, TesteArquivosTreino.cpp and TesteArquivosPadroes.cpp.

#include <sys/resource.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>
#include <csignal>
#include <filesystem>
#include <functional>

#include "apoio/Digitos.h"
#include "arquivos/ArquivoPadroes.h"
#include "arquivos/ArquivoTreino.h"
#include "comandos/RegrasComandos.h"
#include "plataforma/Erros.h"
#include "tests/ui/ArquivosJanela.h"

namespace {

// No answer is queued in this test, so each dialog comes back cancelled. The snapshot taken before
// a command must then match the one taken after it.
TEST_F(Arquivos, CadaComandoPreparaSeuDialogoECancelarNaoMudaNada) {
    CriaSessaoCompleta();
    // The load commands have an empty extension because the loop compares that column, like the
    // proposed name, for the save commands alone.
    const struct {
        const char* Menu;
        Tipo Dialogo;
        const char* Filtro;
        const char* Extensao;
    } comandos[] = {
        {"MnuSalvar", Tipo::Salvar, "Arquivo de Rede (*.Rede)", ".Rede"},
        {"MnuCarregar", Tipo::Abrir, "Arquivo de Rede (*.Rede)", ""},
        {"MnuSalvarTrei", Tipo::Salvar, "Arquivo de Treinamento (*.Treino)", ".Treino"},
        {"MnuCarregarTrei", Tipo::Abrir, "Arquivo de Treinamento (*.Treino)", ""},
        {"MnuSalvarPadrao", Tipo::Salvar, "Arquivo de Padrões (*.Padrao)", ".Padrao"},
        {"MnuCarregarPadrao", Tipo::Abrir, "Arquivo de Padrões (*.Padrao)", ""},
    };
    // Twice over, so each command sets its dialog up again after the others.
    for (int vez = 0; vez < 2; ++vez) {
        for (const auto& comando : comandos) {
            const Retrato antes = Tira();
            // Comparing the count before and after proves that the command opened exactly one
            // dialog, with no message or question around it.
            const std::size_t chamadas = Dialogos.Chamadas.size();
            Aciona(comando.Menu);
            ASSERT_EQ(Dialogos.Chamadas.size(), chamadas + 1) << comando.Menu;
            const DialogosRoteiro::Chamada& chamada = Dialogos.Chamadas.back();
            EXPECT_EQ(chamada.Qual, comando.Dialogo) << comando.Menu;
            EXPECT_EQ(chamada.Texto, QString::fromUtf8(comando.Filtro)) << comando.Menu;
            if (comando.Dialogo == Tipo::Salvar) {
                EXPECT_EQ(chamada.Extensao, comando.Extensao) << comando.Menu;
                // The proposed name stays bare: the extension reaches the dialog as a separate
                // value, not as part of "R1".
                EXPECT_EQ(chamada.NomeProposto, "R1") << comando.Menu;
            }
            EsperaIgual(antes, Tira());
        }
    }
    EXPECT_EQ(Pasta.ContaArquivos(), 0);
}

// What follows the last dot of the file's own name gives way to the command's extension.
// "R4.tar.gz" loses only ".gz" and becomes "R4.tar.Padrao", "R2." has nothing after its dot and
// becomes "R2.Rede", and "R1" has no dot, so the extension is appended.
TEST_F(Arquivos, AExtensaoDoComandoSubstituiAEscolhida) {
    CriaRede("R1", {4});
    DefineParametros(2, "0,5", "0,5", "1", "9");
    AssociaDigitos(2);
    // The dot here belongs to the folder. A search for the last dot over the whole path would cut
    // "pasta.d/R1" down to "pasta.Rede"; the case expects "pasta.d/R1.Rede" instead. The folder
    // must exist before the save can write into it.
    std::filesystem::create_directory(Pasta / "pasta.d");
    const struct {
        const char* Menu;
        const char* Escolhido;
        const char* Gravado;
    } casos[] = {
        {"MnuSalvarPadrao", "R1.txt", "R1.Padrao"},
        {"MnuSalvarTrei", "R1", "R1.Treino"},
        {"MnuSalvar", "pasta.d/R1", "pasta.d/R1.Rede"},
        {"MnuSalvar", "R2.", "R2.Rede"},
        {"MnuSalvarTrei", "R3.Padrao", "R3.Treino"},
        {"MnuSalvarPadrao", "R4.tar.gz", "R4.tar.Padrao"},
    };
    // The six written names all differ, so no save meets a file left by an earlier one. That is
    // why the check for questions after the loop can expect none.
    for (const auto& caso : casos) {
        Responde(caso.Escolhido);
        Aciona(caso.Menu);
        EXPECT_TRUE(std::filesystem::is_regular_file(Pasta / caso.Gravado)) << caso.Gravado;
        if (std::string(caso.Escolhido) != caso.Gravado) {
            EXPECT_FALSE(std::filesystem::exists(Pasta / caso.Escolhido)) << caso.Escolhido;
        }
    }
    EXPECT_TRUE(Dialogos.Textos(Tipo::Erro).empty());
    EXPECT_TRUE(Dialogos.Textos(Tipo::Pergunta).empty());
}

// A name typed as the extension alone names no file: the save says so and asks again.
TEST_F(Arquivos, NomeSoComAExtensaoERecusadoEODialogoVolta) {
    CriaSessaoCompleta();
    const struct {
        const char* Menu;
        const char* Extensao;
    } comandos[] = {
        {"MnuSalvar", ".Rede"}, {"MnuSalvarTrei", ".Treino"}, {"MnuSalvarPadrao", ".Padrao"}};
    for (const auto& comando : comandos) {
        // Each command starts from an empty record, so the single message and the three calls
        // expected below belong to it alone.
        Dialogos.Chamadas.clear();
        // Two answers are queued: the first dialog takes the bare extension, which is refused, and
        // the dialog that returns takes "R1". With one answer the second dialog would have nothing
        // to accept, and the file checked at the end would not be written.
        Responde(comando.Extensao);
        Responde("R1");
        Aciona(comando.Menu);
        EXPECT_EQ(Dialogos.Textos(Tipo::Mensagem),
                  std::vector<QString>{QString::fromStdString("Informe o nome do arquivo: \"" +
                                                              Pasta / comando.Extensao +
                                                              "\" tem só a extensão.")});
        EXPECT_EQ(Dialogos.Chamadas.size(), 3u) << comando.Menu << ": dialog, message, dialog";
        EXPECT_FALSE(std::filesystem::exists(Pasta / comando.Extensao)) << comando.Extensao;
        EXPECT_TRUE(
            std::filesystem::is_regular_file(Pasta / ("R1" + std::string(comando.Extensao))));
    }
}

// Each case prepares a session that lacks one thing its command needs. The command must answer
// with the matching message before it opens a file dialog, and leave the window as it was.
TEST_F(Arquivos, ComandosRecusadosDizemPorQueENaoMudamNada) {
    const struct {
        const char* Nome;
        std::function<void()> Prepara;
        const char* Menu;
        const char* Mensagem;
    } casos[] = {
        {"parâmetros sem a topologia completa",
         [this] {
             // The parameters are filled in while the topology is complete, and the click on the
             // radio button comes last. It reopens the topology, so the parameters are there but
             // the architecture is not.
             CriaRede("R1", {3, 3});
             DefineParametros(2, "0,5", "0,5", "1", "9");
             Clica(Radio(1));
         },
         "MnuCarregarTrei", MensagemDefinaArquitetura},
        {"padrões faltando",
         [this] {
             CriaRede("R1", {4});
             // Three patterns are declared and only two digits associated, so exactly one is
             // missing when the save is asked for.
             DefineParametros(3, "0,5", "0,5", "1", "9");
             AssociaDigitos(2);
         },
         "MnuSalvarPadrao", MensagemPadroesNaoAssociados},
        {"parâmetros incompletos",
         [this] {
             CriaRede("R1", {4});
             // Only the number of patterns and the momentum are chosen; the remaining training
             // parameters stay unset.
             Escolhe("CBNum_Padrao", 2);
             EscolheTexto("CBMomento", "0,5");
         },
         "MnuCarregarPadrao", MensagemDefinaTreinamento},
    };
    for (const auto& caso : casos) {
        // A new window for each case keeps the topology, parameters and patterns of one from
        // completing the next. The expected count of one call also depends on the record of
        // dialogs starting empty each time.
        CriaJanela(',');
        caso.Prepara();
        const Retrato antes = Tira();
        // An answer is ready in case a file dialog does open. The command would then go on with
        // this name instead of looking like a cancelled one.
        Responde("nunca.txt");
        Aciona(caso.Menu);
        EXPECT_EQ(Dialogos.Textos(Tipo::Mensagem),
                  std::vector<QString>{QString::fromUtf8(caso.Mensagem)})
            << caso.Nome;
        EXPECT_EQ(Dialogos.Chamadas.size(), 1u) << caso.Nome << ": no file dialog";
        EsperaIgual(antes, Tira());
    }

    // Saving incomplete parameters answers nothing and only disables its own item.
    CriaJanela(',');
    CriaRede("R1", {4});
    Escolhe("CBNum_Padrao", 0);
    // The item is enabled by hand so that the command itself runs and meets the incomplete
    // parameters. The snapshot is taken after this, with the item enabled.
    Menu("MnuSalvarTrei")->setEnabled(true);
    const Retrato antes = Tira();
    Aciona("MnuSalvarTrei");
    EXPECT_TRUE(Dialogos.Chamadas.empty());
    EXPECT_FALSE(Menu("MnuSalvarTrei")->isEnabled());
    // Turning the item on again undoes the one change the command may make, so the comparison
    // covers everything else.
    Menu("MnuSalvarTrei")->setEnabled(true);
    EsperaIgual(antes, Tira());
    EXPECT_EQ(Pasta.ContaArquivos(), 0);
}

// The expected text is not written out here: the reader is first run directly on the same file,
// and its exception's message must be exactly what the window shows. A change of wording in a
// reader therefore needs no change in this test.
TEST_P(ArquivoMalFormado, MostraOQueOLeitorDizENadaMuda) {
    const CasoMalFormado& caso = GetParam();
    const std::string nome = Pasta / caso.Arquivo;
    // A case with no damaging function writes nothing here, so the reader and the command meet the
    // name as the folder has it.
    if (caso.Estraga) GravaBytes(nome, caso.Estraga(Bom(caso.Arquivo)));
    std::string esperado;
    try {
        caso.Le(nome);
        FAIL() << "o leitor aceitou o arquivo";
    } catch (const ErroArquivo& erro) {
        esperado = erro.what();
    }
    // The message has to name the file. This also stops an empty expected text from passing.
    EXPECT_NE(esperado.find(caso.Arquivo), std::string::npos) << esperado;

    CriaSessaoCompleta();
    const Retrato antes = Tira();
    Responde(caso.Arquivo);
    Aciona(caso.Menu);
    EXPECT_EQ(Dialogos.Textos(Tipo::Erro), std::vector<QString>{QString::fromStdString(esperado)});
    EsperaIgual(antes, Tira());
}

// Files above this size cannot be written while it lives, as on a full disk.
class LimiteDeTamanho {
  public:
    // The limit holds for the whole process, not for one file, so an object of this class should
    // live only around the write that has to fail.
    explicit LimiteDeTamanho(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &Anterior);
        // By default, passing the limit raises SIGXFSZ, which ends the process. With the signal
        // ignored the write fails with an error code that the program can report, so this must
        // come before the limit is lowered.
        SinalAnterior = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limite = Anterior;
        // Only the soft limit goes down. The hard limit keeps its value, which is what lets an
        // unprivileged process raise the soft one again in the destructor.
        limite.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limite);
    }
    // The order is the reverse of the constructor's: the limit is lifted before the signal gets
    // its former handler back, so no write meets the low limit with the default action in place.
    ~LimiteDeTamanho() {
        setrlimit(RLIMIT_FSIZE, &Anterior);
        std::signal(SIGXFSZ, SinalAnterior);
    }

  private:
    rlimit Anterior{};
    void (*SinalAnterior)(int) = nullptr;
};

// The error texts pile up over the whole test, so the expected sizes 1, 2 and 3 each stand for one
// more failure, and the last save must leave the size at 3.
TEST_F(Arquivos, GravacaoQueFalhaInformaOArquivoEDeixaOQueHavia) {
    CriaRede("R1", {4});
    DefineParametros(1, "0,5", "0,5", "1", "9");
    AssociaDigitos(1);

    // A folder that is a regular file.
    GravaBytes(Pasta / "arquivo.txt", "x");
    // The path goes through "arquivo.txt" as if it were a folder, so the system cannot create
    // "R1.Rede" under it.
    Responde("arquivo.txt/R1");
    Aciona("MnuSalvar");
    ASSERT_EQ(Dialogos.Textos(Tipo::Erro).size(), 1u);
    EXPECT_TRUE(Dialogos.Textos(Tipo::Erro)[0].contains("arquivo.txt/R1.Rede"))
        << Dialogos.Textos(Tipo::Erro)[0].toStdString();
    EXPECT_EQ(LeBytes(Pasta / "arquivo.txt"), "x");

    // A target that is a folder: replacing it is asked, and refused by the system.
    std::filesystem::create_directory(Pasta / "R1.Treino");
    // The file inside shows afterwards that the refused replacement neither removed nor emptied
    // the folder.
    GravaBytes(Pasta / "R1.Treino/dentro", "y");
    Responde("R1");
    // This answers yes to the question about replacing, so the command goes on to the write and
    // the failure comes from the system, not from a refusal by the user.
    Dialogos.Respostas.push_back(true);
    Aciona("MnuSalvarTrei");
    ASSERT_EQ(Dialogos.Textos(Tipo::Erro).size(), 2u);
    EXPECT_TRUE(Dialogos.Textos(Tipo::Erro)[1].contains("R1.Treino"));
    EXPECT_EQ(LeBytes(Pasta / "R1.Treino/dentro"), "y");

    // A write that fails halfway over an existing file leaves that file whole.
    GravaBytes(Pasta / "R1.Padrao", "antigo");
    {
        // Forty bytes are fewer than the patterns file needs, so the write begins and then fails.
        // The enclosing block ends the limit before the checks and the later save, which need
        // normal writing.
        const LimiteDeTamanho limite(40);
        Responde("R1.Padrao");
        Dialogos.Respostas.push_back(true);
        Aciona("MnuSalvarPadrao");
    }
    ASSERT_EQ(Dialogos.Textos(Tipo::Erro).size(), 3u);
    EXPECT_TRUE(Dialogos.Textos(Tipo::Erro)[2].contains("R1.Padrao"));
    EXPECT_EQ(LeBytes(Pasta / "R1.Padrao"), "antigo");
    // The test itself put three things there: "arquivo.txt", the folder "R1.Treino" with its file,
    // and "R1.Padrao". A leftover temporary file would raise the count to 4.
    EXPECT_EQ(Pasta.ContaArquivos(), 3) << "no partial file is left beside it";

    // The window goes on: the same save with room succeeds.
    Responde("R1.Padrao");
    Dialogos.Respostas.push_back(true);
    Aciona("MnuSalvarPadrao");
    EXPECT_EQ(Dialogos.Textos(Tipo::Erro).size(), 3u);
    // Reading the file back proves that it is complete and well formed, not merely present; its
    // first pattern is the digit 0 associated at the start.
    EXPECT_EQ(LePadroes(ArquivoEntrada::Abre(Pasta / "R1.Padrao")).Entradas[0], Digito(0));
}

// Loading a network keeps the training parameters, here 2 patterns and 9 rounds, but drops the
// associated patterns. Training and saving patterns are refused until patterns are loaded again.
TEST_F(Arquivos, DepoisDeCarregarUmaRedeOsComandosAgemNoTreinamentoDela) {
    GravaRede(Pasta / "arquivada.Rede", {6});
    CriaRede("R1", {4});
    DefineParametros(2, "0,5", "0,5", "1", "9");
    AssociaDigitos(2);
    // The patterns are saved while the first network is still open, because loading the other one
    // discards them and this file is what brings them back.
    Responde("R1");
    Aciona("MnuSalvarPadrao");

    Responde("arquivada.Rede");
    Aciona("MnuCarregar");
    EXPECT_FALSE(Botao("BtnTreinar")->isEnabled());
    Responde("arquivada");
    Aciona("MnuSalvarTrei");
    const DescricaoTreino treino = LeTreino(ArquivoEntrada::Abre(Pasta / "arquivada.Treino"));
    // The training's identification follows the loaded network, not "R1", under which the
    // parameters were typed.
    EXPECT_EQ(treino.Identificacao, "Arquivada_Treinamento");
    EXPECT_EQ(treino.NumPadroes, 2);
    EXPECT_EQ(treino.NumRodadas, 9);
    Aciona("MnuSalvarPadrao");
    EXPECT_EQ(Dialogos.Textos(Tipo::Mensagem).back(),
              QString::fromUtf8(MensagemPadroesNaoAssociados));

    // The patterns were saved with a hidden layer of 4 nodes and are loaded into a network with 6:
    // the file does not depend on the hidden layers.
    Responde("R1.Padrao");
    Aciona("MnuCarregarPadrao");
    EXPECT_EQ(Guardado(1), Digito(1));
    ASSERT_TRUE(Botao("BtnTreinar")->isEnabled());
    Clica("BtnTreinar");
    EXPECT_TRUE(Dialogos.Textos(Tipo::Erro).empty());
    EXPECT_FALSE(Caixa("TxtErroMed")->text().isEmpty());
}

// The file dialogs on screen: in Portuguese, in the folder last used, proposing a bare name,
// and leaving the question about replacing a file to the command.
TEST(DialogosNaTela, DialogosDeArquivoNaUltimaPastaComONomeProposto) {
    PastaTemporaria pasta;
    const QString nova = QString::fromStdString(pasta / "nova.Rede");
    const QString existente = QString::fromStdString(pasta / "R1.Rede");
    GravaBytes(existente.toStdString(), "antigo");
    struct Visto {
        QString Titulo, Pasta, Nome, Rotulos;
        bool PerguntaAoSubstituir;
    };
    std::vector<Visto> vistos;
    int perguntasDoDialogo = 0;
    // One answer for each dialog, in order: a file that does not exist yet, an empty text that
    // stands for cancelling, and a file that exists.
    std::deque<QString> respostas = {nova, QString(), existente};
    // Each call below blocks in the dialog's own event loop, so the answer has to come from a
    // timer that fires inside that loop.
    QTimer responde;
    responde.setInterval(10);
    QObject::connect(&responde, &QTimer::timeout, [&] {
        // A question of the dialog's own is counted and answered, so the test cannot hang.
        if (auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            ++perguntasDoDialogo;
            caixa->button(QMessageBox::Yes)->click();
            return;
        }
        auto* dialogo = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        // Between dialogs there is no modal widget and the cast gives null, so the tick does
        // nothing and the next one tries again.
        if (!dialogo || respostas.empty()) return;
        // This is the object name Qt gives the name box of its own file dialog. If the box is not
        // found, "?" is recorded and the checks on the name fail instead of a null pointer being
        // used.
        const auto* nome = dialogo->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        // The dialog's state is copied before it is answered, since accepting a file changes the
        // name and can change the folder.
        vistos.push_back({dialogo->windowTitle(), dialogo->directory().absolutePath(),
                          nome ? nome->text() : QStringLiteral("?"),
                          QStringList{dialogo->labelText(QFileDialog::LookIn),
                                      dialogo->labelText(QFileDialog::FileName),
                                      dialogo->labelText(QFileDialog::FileType),
                                      dialogo->labelText(QFileDialog::Accept),
                                      dialogo->labelText(QFileDialog::Reject)}
                              .join('|'),
                          !dialogo->testOption(QFileDialog::DontConfirmOverwrite)});
        const QString resposta = respostas.front();
        respostas.pop_front();
        if (resposta.isEmpty()) {
            dialogo->reject();
        } else {
            AceitaArquivo(dialogo, resposta);  // a question it asks then meets this timer again
        }
    });
    responde.start();

    DialogosQt dialogos;
    // The chosen file need not exist.
    EXPECT_EQ(dialogos.EscolheArquivoAbrir(nullptr, "Arquivo de Rede (*.Rede)"), nova);
    EXPECT_EQ(dialogos.EscolheArquivoSalvar(nullptr, "Arquivo de Rede (*.Rede)", ".Rede", "R1"),
              QString());
    EXPECT_EQ(dialogos.EscolheArquivoSalvar(nullptr, "Arquivo de Rede (*.Rede)", ".Rede", "R1"),
              existente);
    ASSERT_EQ(vistos.size(), 3u);
    EXPECT_EQ(vistos[0].Titulo, "Abrir");
    EXPECT_EQ(vistos[0].Nome, "");
    EXPECT_EQ(vistos[0].Rotulos, "Examinar:|&Nome do arquivo:|Arquivos do tipo:|&Abrir|Cancelar");
    const QString pastaUsada = QString::fromStdString(pasta.Caminho.string());
    // The first dialog's folder is not checked, because no file had been chosen yet. The other two
    // must open where "nova.Rede" was chosen, the third even though the second was cancelled.
    for (std::size_t i = 1; i < 3; ++i) {
        EXPECT_EQ(vistos[i].Titulo, "Salvar como") << i;
        EXPECT_EQ(vistos[i].Pasta, pastaUsada) << i;
        EXPECT_EQ(vistos[i].Nome, "R1") << i;
        EXPECT_EQ(vistos[i].Rotulos,
                  "Salvar em:|&Nome do arquivo:|Salvar como tipo:|&Salvar|Cancelar")
            << i;
        EXPECT_FALSE(vistos[i].PerguntaAoSubstituir) << i;
    }
    // The last file chosen already exists, so a dialog that confirmed replacement itself would
    // have raised a question here.
    EXPECT_EQ(perguntasDoDialogo, 0);
    EXPECT_EQ(LeBytes(existente.toStdString()), "antigo");
}

// The texts of the "Recentes" submenu, in order.
QStringList TextosRecentes(TFormPrincipal& janela) {
    QStringList textos;
    for (QAction* acao : janela.findChild<QMenu*>("MnuRecentes")->actions()) textos << acao->text();
    return textos;
}

TEST_F(Arquivos, CadaTipoDeArquivoAbreNaUltimaPastaDoSeuTipoMesmoEmOutroInicio) {
    const QString redes = Em("redes"), treinos = Em("treinos");
    // Both folders must exist, since the commands write into them and a remembered folder that is
    // gone is not proposed.
    ASSERT_TRUE(QDir().mkpath(redes) && QDir().mkpath(treinos));
    CriaSessaoCompleta();
    Responde("redes/R1.Rede");
    Aciona("MnuSalvar");
    Responde("treinos/R1.Treino");
    Aciona("MnuSalvarTrei");
    EXPECT_EQ(Dialogos.Chamadas.back().Pasta, "");  // the first of its kind: Qt's last folder

    CriaJanela(',');  // the program starts again; every dialog below is cancelled
    // "?" marks that no dialog opened at all, which must not be confused with "", a dialog opened
    // without a proposed folder.
    const auto pastaDoDialogo = [this](const char* menu) {
        Aciona(menu);
        return Dialogos.Chamadas.empty() ? QStringLiteral("?") : Dialogos.Chamadas.back().Pasta;
    };
    EXPECT_EQ(pastaDoDialogo("MnuCarregar"), redes);
    // The new window has no network yet, and saving one or loading a training needs a complete
    // topology.
    CriaRede("R2", {2});
    EXPECT_EQ(pastaDoDialogo("MnuSalvar"), redes);
    EXPECT_EQ(pastaDoDialogo("MnuCarregarTrei"), treinos);
    // Saving a training and loading patterns both need complete parameters, so they are set before
    // those two commands.
    DefineParametros(1, "0,5", "0,5", "1", "10");
    EXPECT_EQ(pastaDoDialogo("MnuSalvarTrei"), treinos);
    EXPECT_EQ(pastaDoDialogo("MnuCarregarPadrao"), "");  // never chosen
    // A folder that is gone is not proposed.
    ASSERT_TRUE(QDir(treinos).removeRecursively());
    EXPECT_EQ(pastaDoDialogo("MnuCarregarTrei"), "");
}

TEST_F(Arquivos, RecentesNoFimDoMenuRedeComAsCincoUltimasRedes) {
    // The submenu follows the two file commands, in a group of its own; the seed and the views
    // come after it.
    const QList<QAction*> itens = Janela->findChild<QMenu*>("MnuRede")->actions();
    ASSERT_GE(itens.size(), 5);
    EXPECT_EQ(itens[0], Menu("MnuSalvar"));
    EXPECT_EQ(itens[1], Menu("MnuCarregar"));
    EXPECT_TRUE(itens[2]->isSeparator());
    ASSERT_EQ(itens[3]->menu(), Janela->findChild<QMenu*>("MnuRecentes"));
    EXPECT_EQ(itens[3]->text(), "Recen&tes");
    EXPECT_FALSE(itens[3]->isEnabled());  // nothing opened yet
    EXPECT_TRUE(itens[4]->isSeparator());

    // Six networks for a list of five: the first, "R1.Rede", has to fall off. Each has as many
    // hidden nodes as its number, which later tells which file was really opened.
    for (int n = 1; n <= 6; ++n) {
        const std::string nome = "R" + std::to_string(n) + ".Rede";
        GravaRede(Pasta / nome, {n});
        Responde(nome);
        Aciona("MnuCarregar");
    }
    EXPECT_TRUE(itens[3]->isEnabled());
    EXPECT_EQ(TextosRecentes(*Janela),
              QStringList({"&1 R6.Rede", "&2 R5.Rede", "&3 R4.Rede", "&4 R3.Rede", "&5 R2.Rede"}));
    // Opened again, a network moves to the top without a second entry; saved, it counts too.
    Responde("R3.Rede");
    Aciona("MnuCarregar");
    Responde("Nova.Rede");
    Aciona("MnuSalvar");
    // From R6, R5, R4, R3, R2, opening R3 gives R3, R6, R5, R4, R2; saving "Nova.Rede" then puts
    // it first and pushes R2 out. The digits number the positions, not the networks.
    EXPECT_EQ(TextosRecentes(*Janela), QStringList({"&1 Nova.Rede", "&2 R3.Rede", "&3 R6.Rede",
                                                    "&4 R5.Rede", "&5 R4.Rede"}));

    CriaJanela(',');  // the list outlives the program
    EXPECT_EQ(TextosRecentes(*Janela).size(), 5);
    Janela->findChild<QAction*>("MnuRecente5")->trigger();  // R4, with its 4 hidden nodes
    EXPECT_TRUE(Dialogos.Chamadas.empty()) << "nenhum diálogo para uma rede recente";
    EXPECT_EQ(RedeAtual().ObtemIdentificacao(), "Arquivada");
    // The list starts at one node, so index 3 means 4 nodes: the entry opened "R4.Rede" and not
    // another file.
    EXPECT_EQ(Lista("Nos1")->currentIndex(), 3);
    EXPECT_EQ(TextosRecentes(*Janela).front(), "&1 R4.Rede");
}

TEST_F(Arquivos, RedeRecenteQueSumiuSaiDaListaComMensagemENadaMuda) {
    GravaRede(Pasta / "R1.Rede", {3});
    GravaRede(Pasta / "R2.Rede", {2});
    // R1 is opened first, so it ends up second in the list, and "MnuRecente2" is the entry whose
    // file was removed.
    for (const char* nome : {"R1.Rede", "R2.Rede"}) {
        Responde(nome);
        Aciona("MnuCarregar");
    }
    ASSERT_TRUE(std::filesystem::remove(Pasta / "R1.Rede"));
    // Everything but the list itself stays as it was.
    const auto semRecentes = [this] {
        Retrato retrato = Tira();
        QStringList linhas = QString::fromStdString(retrato.Controles).split('\n');
        // The prefix covers the submenu "MnuRecentes" as well as its numbered entries, which are
        // the lines that may differ once an entry is removed.
        linhas.removeIf([](const QString& linha) { return linha.startsWith("MnuRecente"); });
        retrato.Controles = linhas.join('\n').toStdString();
        return retrato;
    };
    const Retrato antes = semRecentes();
    // The dialogs that loaded the two networks are forgotten, so only what the missing file causes
    // is left in the record.
    Dialogos.Chamadas.clear();
    Janela->findChild<QAction*>("MnuRecente2")->trigger();
    EXPECT_EQ(Dialogos.Textos(Tipo::Mensagem),
              std::vector<QString>{"O arquivo " + Em("R1.Rede") +
                                   " não existe mais e foi retirado das redes recentes."});
    EXPECT_EQ(TextosRecentes(*Janela), QStringList({"&1 R2.Rede"}));
    EsperaIgual(antes, semRecentes());
}

}  // namespace
