// Every row of the table of view windows reaches every place a view needs: its item at the end of
// its menu, after a separator when the row asks for one; a window of its own over the main window,
// not modal, that opens on the screen; and a help topic of its own beyond the panels', whose page
// exists and which the contents page links.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTextBrowser>
#include <set>
#include <string>

#include "tests/ui/ArquivosJanela.h"
#include "ui/Ajuda.h"
#include "ui/ConstrucaoJanela.h"
#include "ui/JanelasAnalise.h"

namespace {

using TabelaJanelas = Arquivos;

TEST_F(TabelaJanelas, CadaLinhaTemSeuItemSuaJanelaESeuTopico) {
    CriaSessaoCompleta();
    Menu("MnuDocAjuda")->trigger();
    const QString conteudo = Janela->ObtemAjuda().ObtemJanelaConteudo()->toHtml();
    Janela->ObtemAjuda().ObtemManual()->close();
    std::set<std::string> itens;
    for (const ItemAnalise& item : TabelaAnalises()) itens.insert(item.Nome);
    std::set<int> contextos;
    for (const ItemAnalise& item : TabelaAnalises()) {
        SCOPED_TRACE(item.Nome);
        const auto* menu = Janela->menuBar()->findChild<QMenu*>(QString::fromLatin1(item.Menu));
        ASSERT_NE(menu, nullptr);
        QAction* acao = Menu(item.Nome);
        ASSERT_NE(acao, nullptr);
        EXPECT_EQ(acao->text(), QString::fromUtf8(item.Texto));
        const QList<QAction*> acoes = menu->actions();
        const qsizetype posicao = acoes.indexOf(acao);
        ASSERT_GE(posicao, 1);
        EXPECT_EQ(acoes[posicao - 1]->isSeparator(), item.Separado);
        // Only other views' items come after it, up to the separator of a command added later.
        for (qsizetype i = posicao + 1; i < acoes.size() && !acoes[i]->isSeparator(); ++i)
            EXPECT_EQ(itens.count(acoes[i]->objectName().toStdString()), 1u)
                << acoes[i]->objectName().toStdString();

        acao->trigger();
        JanelaDaRede* janela = nullptr;
        for (QWidget* topo : QApplication::topLevelWidgets())
            if (topo->isVisible() && topo->parentWidget() == Janela.get())
                if (auto* vista = qobject_cast<JanelaDaRede*>(topo)) janela = vista;
        ASSERT_NE(janela, nullptr);
        EXPECT_FALSE(janela->isModal());
        // Wholly on the screen when its least size fits there, else from its top left corner.
        const QRect tela = Janela->screen()->availableGeometry();
        if (tela.size().expandedTo(janela->minimumSize()) == tela.size())
            EXPECT_TRUE(tela.contains(janela->frameGeometry()));
        else
            EXPECT_TRUE(tela.contains(janela->frameGeometry().topLeft()));

        const int contexto = ContextoAjudaDe(janela);
        EXPECT_GT(contexto, ContextoEntrada) << "a panel's topic";
        EXPECT_TRUE(contextos.insert(contexto).second) << contexto;
        const QString pagina = QStringLiteral("topico%1.html").arg(contexto);
        EXPECT_TRUE(QFile::exists(QDir(PastaAjuda()).filePath(pagina))) << contexto;
        EXPECT_TRUE(conteudo.contains(pagina)) << contexto;
        janela->close();
    }
}

}  // namespace
