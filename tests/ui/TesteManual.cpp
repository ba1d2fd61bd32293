// The manual window: its buttons and keys through the pages and the size it keeps from one start
// to the next.

#include <QApplication>
#include <QFileInfo>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>

#include "tests/ui/JanelaTeste.h"
#include "ui/Ajuda.h"

namespace {

// The tests open the manual through the help command of the main window and tell where they are by
// the file name of the text browser's source. Moves between pages go through that browser's own
// history, so what a back or forward step should show depends on the order of the earlier calls to
// Segue. The helpers hold no window: a pointer returned by Abre must be fetched again once the
// manual is closed or the main window is created anew.
class Manual : public JanelaTeste {
  protected:
    JanelaManual* Abre() {
        Menu("MnuDocAjuda")->trigger();
        JanelaManual* manual = Janela->ObtemAjuda().ObtemManual();
        EXPECT_NE(manual, nullptr);
        return manual;
    }
    static QString Pagina(const JanelaManual* manual) {
        return QFileInfo(manual->ObtemTexto()->source().toLocalFile()).fileName();
    }
    // The name is resolved against the page now shown, so a bare file name means a page in the
    // same folder.
    static void Segue(JanelaManual* manual, const QString& pagina) {
        QTextBrowser* texto = manual->ObtemTexto();
        texto->setSource(texto->source().resolved(QUrl(pagina)));  // as a click on a link does
    }
    // Clicks the real tool button instead of triggering the action, so an action left off the
    // toolbar fails too: widgetForAction then gives null. A failed ASSERT leaves only this helper,
    // and the calling test goes on.
    static void Aperta(JanelaManual* manual, QAction* acao) {
        QWidget* botao = manual->findChild<QToolBar*>()->widgetForAction(acao);
        ASSERT_NE(qobject_cast<QToolButton*>(botao), nullptr) << acao->text().toStdString();
        ASSERT_TRUE(botao->isEnabled()) << acao->text().toStdString();
        QTest::mouseClick(botao, Qt::LeftButton);
    }
};

TEST_F(Manual, BotoesVoltarAvancarEConteudoPercorremAsPaginas) {
    JanelaManual* manual = Abre();
    ASSERT_NE(manual, nullptr);
    ASSERT_TRUE(manual->isVisible());
    EXPECT_EQ(Pagina(manual), "indice.html");
    EXPECT_FALSE(manual->ObtemVoltar()->isEnabled());
    EXPECT_FALSE(manual->ObtemAvancar()->isEnabled());
    EXPECT_TRUE(manual->ObtemConteudo()->isEnabled());

    Segue(manual, "topico3.html");
    Segue(manual, "topico5.html");
    Aperta(manual, manual->ObtemVoltar());
    EXPECT_EQ(Pagina(manual), "topico3.html");
    Aperta(manual, manual->ObtemAvancar());
    EXPECT_EQ(Pagina(manual), "topico5.html");
    EXPECT_FALSE(manual->ObtemAvancar()->isEnabled());
    // The contents page is reached as a new step, not by rewinding the history, which is why there
    // is still a page to go back to.
    Aperta(manual, manual->ObtemConteudo());
    EXPECT_EQ(Pagina(manual), "indice.html");
    EXPECT_TRUE(manual->ObtemVoltar()->isEnabled());
}

TEST_F(Manual, AltEsquerdaVoltaComOFocoNoTextoOuNumBotao) {
    JanelaManual* manual = Abre();
    ASSERT_NE(manual, nullptr);
    QApplication::setActiveWindow(manual);
    ASSERT_TRUE(QTest::qWaitForWindowActive(manual));
    Segue(manual, "topico2.html");
    Segue(manual, "topico4.html");
    QWidget* focos[] = {manual->ObtemTexto(),
                        manual->findChild<QToolBar*>()->widgetForAction(manual->ObtemConteudo())};
    // The history holds indice, topico2, topico4, so the first key press lands on topico2 and the
    // second on indice.
    const char* const esperadas[] = {"topico2.html", "indice.html"};
    for (int i = 0; i < 2; ++i) {
        focos[i]->setFocus();
        QTest::keyClick(focos[i], Qt::Key_Left, Qt::AltModifier);
        EXPECT_EQ(Pagina(manual), esperadas[i]) << i;
    }
    QTest::keyClick(manual->ObtemTexto(), Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(Pagina(manual), "topico2.html");
}

TEST_F(Manual, ReabreNoTamanhoEmQueFoiFechadoMesmoEmOutroInicio) {
    JanelaManual* manual = Abre();
    ASSERT_NE(manual, nullptr);
    EXPECT_EQ(manual->size(), JanelaManual::TamanhoInicial);
    manual->resize(500, 380);
    manual->close();
    // The closed window is destroyed by a deferred delete, which is forced here because no event
    // loop runs to do it. From here on the old pointer dangles until it is assigned again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(Janela->ObtemAjuda().ObtemManual(), nullptr);
    EXPECT_EQ(Abre()->size(), QSize(500, 380));

    Abre()->resize(520, 400);
    CriaJanela(',');  // the program ends with the manual open and starts again
    manual = Abre();
    ASSERT_NE(manual, nullptr);
    EXPECT_EQ(manual->size(), QSize(520, 400));
    const QRect tela = Janela->screen()->availableGeometry();
    EXPECT_TRUE(tela.contains(manual->frameGeometry())) << "fora da tela";
}

}  // namespace
