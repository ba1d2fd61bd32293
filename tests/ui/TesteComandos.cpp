// Commands outside the panels: the error report, the menu's shortcuts and refusals, the
// context help, the help window and the About box.

#include <QApplication>
#include <QMessageBox>
#include <QTextBrowser>
#include <QTimer>

#include "tests/ui/JanelaTeste.h"
#include "ui/Ajuda.h"
#include "ui/UnitAboutBox.h"

namespace {

using Comandos = JanelaTeste;
using Tipo = DialogosRoteiro::Tipo;

TEST_F(Comandos, ErroNumTratadorEMostradoEAJanelaSegue) {
    CriaRede("R1", {4});
    // A valid 25 goes in first, so the check further down can tell a value kept from one that was
    // never set.
    Digita("TxtNum_Rod", "25");
    // Too large for a count of rounds: the conversion fails inside the change handler.
    Cola("TxtNum_Rod", "99999999999");
    const auto erros = Dialogos.Textos(Tipo::Erro);
    ASSERT_EQ(erros.size(), 1u);
    EXPECT_TRUE(erros[0].contains("99999999999")) << erros[0].toStdString();
    // The box and the network differ on purpose here: the rejected text stays for the user to
    // correct, while the network keeps the last count that converted, 25.
    EXPECT_EQ(Caixa("TxtNum_Rod")->text(), "99999999999");
    EXPECT_EQ(RedeAtual().ObtemTreinamento()->ObtemNumRodadas(), 25);

    // A new identification is not refused for it: the new network takes no count from the box.
    Clica("BtnId_Rede");
    // The script's record of errors accumulates, so a size still at 1 means that the new
    // identification added none.
    EXPECT_EQ(Dialogos.Textos(Tipo::Erro).size(), 1u);
    EXPECT_EQ(RedeAtual().ObtemTreinamento()->ObtemNumRodadas(), 0);
    Clica(Radio(1));
    Escolhe("Nos1", 3);

    // The window goes on: the next edit and the next choices work.
    Digita("TxtNum_Rod", "30");
    EXPECT_EQ(RedeAtual().ObtemTreinamento()->ObtemNumRodadas(), 30);
    DefineParametros(1, "0,5", "0,5", "1", "12");
    EXPECT_TRUE(Lista("CBPadrao")->isEnabled());
    EXPECT_EQ(Dialogos.Textos(Tipo::Erro).size(), 1u);
}

TEST_F(Comandos, CtrlCNaCaixaDeIdentificacaoCarregaUmaRede) {
    // Qt matches a menu shortcut only in the active window, so the window is activated before any
    // key is sent.
    Ativa();
    Caixa("TxtId_Rede")->setFocus();
    QTest::keyClicks(Caixa("TxtId_Rede"), "abc");
    QTest::keyClick(Caixa("TxtId_Rede"), Qt::Key_C, Qt::ControlModifier);
    // The size is asserted before the index below. The single call also shows that Ctrl+C reached
    // the menu although the focused box has a copy command on the same keys.
    ASSERT_EQ(Dialogos.Chamadas.size(), 1u);
    EXPECT_EQ(Dialogos.Chamadas[0].Qual, Tipo::Abrir);
    EXPECT_EQ(Dialogos.Chamadas[0].Texto, "Arquivo de Rede (*.Rede)");
    // The box's own keys still work.
    QTest::keyClick(Caixa("TxtId_Rede"), Qt::Key_A, Qt::ControlModifier);
    // Selecting everything yields exactly "abc", which also shows that Ctrl+C left the typed text
    // alone.
    EXPECT_EQ(Caixa("TxtId_Rede")->selectedText(), "abc");
}

TEST_F(Comandos, AtalhosDoMenuComOFocoNumaCaixa) {
    Ativa();
    Caixa("TxtErroMed")->setFocus();
    QTest::keyClick(Caixa("TxtErroMed"), Qt::Key_E, Qt::ControlModifier);
    EXPECT_TRUE(Janela->ObtemAboutBox()->isVisible());
    // The About box is put away and the main window activated again, otherwise the next shortcut
    // would have no active main window to act on.
    Janela->ObtemAboutBox()->hide();
    Ativa();
    Caixa("TxtErroMed")->setFocus();
    QTest::keyClick(Caixa("TxtErroMed"), Qt::Key_I, Qt::ControlModifier);
    EXPECT_FALSE(Janela->isVisible());
}

TEST_F(Comandos, ComandosRecusadosDizemOQueFalta) {
    Menu("MnuCarregarTrei")->trigger();
    Menu("MnuSalvarPadrao")->trigger();
    Menu("MnuCarregarPadrao")->trigger();
    EXPECT_EQ(Dialogos.Textos(Tipo::Mensagem),
              (std::vector<QString>{"Defina a Arquitetura da Rede Primeiro",
                                    QString::fromUtf8("Nem todos os padrões estão associados"),
                                    "Defina o Treinamento da Rede Primeiro"}));
    // This counts calls of every kind. The three messages account for all of them, so no refused
    // command went on to open a file dialog.
    EXPECT_EQ(Dialogos.Chamadas.size(), 3u);

    // Saving incomplete parameters only disables the item.
    CriaRede("R1", {4});
    Escolhe("CBNum_Padrao", 0);
    // QAction::trigger() does nothing on a disabled action, so the item is enabled by force to
    // make its handler run with the parameters incomplete.
    Menu("MnuSalvarTrei")->setEnabled(true);
    Menu("MnuSalvarTrei")->trigger();
    EXPECT_FALSE(Menu("MnuSalvarTrei")->isEnabled());
    EXPECT_EQ(Dialogos.Chamadas.size(), 3u);
}

TEST_F(Comandos, F1MostraOTopicoDoControleOuDoQueOContem) {
    CriaRede("R1", {2, 2});
    Ativa();
    const struct {
        const char* Controle;
        int Contexto;
    } casos[] = {{"Nos2", 2}, {"TxtDec", 6}, {"CBMomento", 3}, {"BtnClass", 7}};
    for (const auto& caso : casos) {
        QWidget* controle = Controle<QWidget>(caso.Controle);
        controle->setFocus();
        // F1 is answered for the control in focus, so a control that could not take it would make
        // the checks below meaningless.
        ASSERT_EQ(QApplication::focusWidget(), controle) << caso.Controle;
        QTest::keyClick(controle, Qt::Key_F1);
        PopupAjuda* popup = Janela->ObtemAjuda().ObtemPopup();
        ASSERT_NE(popup, nullptr) << caso.Controle;
        EXPECT_TRUE(popup->isVisible());
        EXPECT_EQ(popup->ObtemContexto(), caso.Contexto) << caso.Controle;
        // The pop-up's corner lies on the control's own top left corner, in screen coordinates.
        EXPECT_EQ(popup->pos(), controle->mapToGlobal(QPoint(0, 0))) << caso.Controle;
        // The topic is the help file's own text, not the note of a missing file.
        EXPECT_FALSE(
            popup->findChild<QLabel*>()->text().contains(QString::fromUtf8("não encontrado")));
        QTest::keyClick(popup, Qt::Key_Escape);
        // Pending events run here, so that the closing is complete before the pop-up is expected
        // to be gone. The next case then fetches a new one.
        QTest::qWait(0);
        EXPECT_EQ(Janela->ObtemAjuda().ObtemPopup(), nullptr) << caso.Controle;
        Ativa();
    }
}

TEST_F(Comandos, ManualAbreOConteudoComLigacoesAosTopicos) {
    Menu("MnuDocAjuda")->trigger();
    QTextBrowser* manual = Janela->ObtemAjuda().ObtemJanelaConteudo();
    ASSERT_NE(manual, nullptr);
    EXPECT_TRUE(manual->isVisible());
    EXPECT_TRUE(manual->source().toLocalFile().endsWith("indice.html"));
    const QString html = manual->toHtml();
    for (int contexto = 2; contexto <= 7; ++contexto)
        EXPECT_TRUE(html.contains(QStringLiteral("topico%1.html").arg(contexto))) << contexto;
    // A second request must bring back the same window, not build another, hence the comparison of
    // pointers.
    Menu("MnuDocAjuda")->trigger();
    EXPECT_EQ(Janela->ObtemAjuda().ObtemJanelaConteudo(), manual);
}

TEST_F(Comandos, SobreNaoModalUmaSoCaixaEOkEsconde) {
    Menu("mnuSobre")->trigger();
    TAboutBox* sobre = Janela->ObtemAboutBox();
    ASSERT_TRUE(sobre->isVisible());
    EXPECT_FALSE(sobre->isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(sobre->windowTitle(), "Sobre");
    EXPECT_EQ(sobre->size(), QSize(298, 237));
    EXPECT_EQ(sobre->findChild<QLabel*>("ProductName")->text(), "Dolvaran");
    EXPECT_EQ(sobre->findChild<QLabel*>("Version")->text(), QString::fromUtf8("Versão 1.0"));
    EXPECT_TRUE(sobre->OKButton->isDefault());
    // The main window stays usable while the box is open.
    Digita("TxtId_Rede", "R1");
    Clica("BtnId_Rede");
    EXPECT_NE(Janela->ObtemRedeAtual(), nullptr);

    Menu("mnuSobre")->trigger();
    EXPECT_EQ(Janela->findChildren<TAboutBox*>().size(), 1);
    // The button only hides the box, so the pointer `sobre` stays valid for the checks that
    // follow.
    Clica(sobre->OKButton);
    EXPECT_FALSE(sobre->isVisible());
    Menu("mnuSobre")->trigger();
    EXPECT_TRUE(sobre->isVisible());
}

TEST_F(Comandos, SairEncerraOProgramaMesmoComOSobreAberto) {
    // The event loop runs here as in the program: closing the main window must end it.
    bool esgotado = false;
    // Queued before exec(), this runs once the loop has started. A failed ASSERT leaves only the
    // lambda, so "MnuSair" would then not be triggered and the guard timer would have to end the
    // loop.
    QTimer::singleShot(0, [this] {
        Menu("mnuSobre")->trigger();
        ASSERT_TRUE(Janela->ObtemAboutBox()->isVisible());
        Menu("MnuSair")->trigger();
    });
    QTimer guarda;
    guarda.setSingleShot(true);
    // Without this guard a loop that does not end would hang the whole test run. After 5000 ms it
    // exits with 1, which the check for 0 turns into a failure.
    QObject::connect(&guarda, &QTimer::timeout, [&esgotado] {
        esgotado = true;
        QCoreApplication::exit(1);
    });
    guarda.start(5000);
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_FALSE(esgotado);
    EXPECT_FALSE(Janela->isVisible());
}

// The message boxes on screen carry the program's title.
TEST(DialogosNaTela, CaixasDeMensagemComOTituloDoPrograma) {
    DialogosQt dialogos;
    QStringList vistos;
    QTimer responde;
    // Each dialog blocks its caller in an event loop of its own, so a repeating timer, started
    // before the first one, has to find the box and answer it.
    responde.setInterval(10);
    QObject::connect(&responde, &QTimer::timeout, [&] {
        if (auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            vistos << caixa->windowTitle() + ": " + caixa->text();
            // A box with several buttons is taken for the question and answered Yes, which is why
            // Pergunta must return true. A box with one button gets Ok.
            caixa->button(caixa->buttons().size() > 1 ? QMessageBox::Yes : QMessageBox::Ok)
                ->click();
        }
    });
    responde.start();
    dialogos.MostraMensagem(nullptr, "aviso");
    dialogos.MostraErro(nullptr, "falha");
    EXPECT_TRUE(dialogos.Pergunta(nullptr, "pergunta?"));
    // The exact list also proves the order, and that each box was answered once.
    EXPECT_EQ(vistos,
              QStringList({"Lumivarta: aviso", "Lumivarta: falha", "Lumivarta: pergunta?"}));
}

}  // namespace
