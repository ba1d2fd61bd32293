// What a user reads: disabled texts with enough contrast, list items and row labels whole, and
// the group box's caption on its frame's edge above the controls inside.

#include <QAbstractItemView>
#include <QFontInfo>
#include <QStyleOptionComboBox>
#include <cmath>

#include "tests/ui/JanelaTeste.h"

namespace {

// The relative luminance and contrast ratio of the Web Content Accessibility Guidelines.
double Luminancia(const QColor& cor) {
    const auto linear = [](int componente) {
        const double c = componente / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(cor.red()) + 0.7152 * linear(cor.green()) + 0.0722 * linear(cor.blue());
}

double Contraste(const QColor& a, const QColor& b) {
    const double la = Luminancia(a), lb = Luminancia(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

using Aparencia = JanelaTeste;

TEST_F(Aparencia, TextoDesabilitadoLegivelNoPainelDeTopologia) {
    ASSERT_FALSE(Controle<QGroupBox>("CamadasNos")->isEnabled());
    const QColor fundo = Janela->centralWidget()->palette().color(QPalette::Window);
    QWidget* const rotulos[] = {Controle<QGroupBox>("CamadasNos"), Controle<QLabel>("LblEntrada"),
                                Controle<QLabel>("LblSaida"), Radio(1), Radio(4)};
    for (QWidget* rotulo : rotulos) {
        const QColor texto = rotulo->palette().color(QPalette::Disabled, QPalette::WindowText);
        EXPECT_GE(Contraste(texto, fundo), 4.5) << rotulo->objectName().toStdString();
        // Still apart from the text of an enabled control.
        EXPECT_NE(texto, rotulo->palette().color(QPalette::Active, QPalette::WindowText));
    }
    for (const char* nome : {"Nos1", "Nos4", "CBTx_Erro"}) {
        const QPalette paleta = Lista(nome)->palette();
        EXPECT_GE(Contraste(paleta.color(QPalette::Disabled, QPalette::ButtonText),
                            paleta.color(QPalette::Disabled, QPalette::Button)),
                  4.5)
            << nome;
    }
    // The identification box, disabled by "Ok", still shows its text.
    Digita("TxtId_Rede", "R1");
    Clica("BtnId_Rede");
    const QPalette caixa = Caixa("TxtId_Rede")->palette();
    EXPECT_GE(Contraste(caixa.color(QPalette::Disabled, QPalette::Text),
                        caixa.color(QPalette::Disabled, QPalette::Base)),
              4.5);
}

// The field a closed list draws its current item in, beside the drop-down button.
QRect CampoDoTexto(QComboBox* lista) {
    QStyleOptionComboBox opcao;
    opcao.initFrom(lista);
    opcao.editable = false;
    return lista->style()->subControlRect(QStyle::CC_ComboBox, &opcao, QStyle::SC_ComboBoxEditField,
                                          lista);
}

TEST_F(Aparencia, CadaItemCabeInteiroNaListaFechadaENaAberta) {
    CriaRede("R1", {2});
    Janela->MontaListaPadrao(16);  // the pattern list's widest items
    for (const char* nome :
         {"Nos1", "CBNum_Padrao", "CBMomento", "CBAprendizado", "CBTx_Erro", "CBPadrao"}) {
        QComboBox* lista = Lista(nome);
        // The style draws the item one pixel in from each side of its field.
        const int largura = CampoDoTexto(lista).width() - 2;
        lista->setEnabled(true);
        lista->showPopup();
        QAbstractItemView* vista = lista->view();
        const int margem = 2 * (lista->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
        for (int i = 0; i < lista->count(); ++i) {
            const QString item = lista->itemText(i);
            EXPECT_LE(lista->fontMetrics().horizontalAdvance(item), largura)
                << nome << ": " << item.toStdString();
            EXPECT_LE(vista->fontMetrics().horizontalAdvance(item) + margem,
                      vista->visualRect(lista->model()->index(i, 0)).width())
                << nome << " aberta: " << item.toStdString();
        }
        lista->hidePopup();
    }
    // The narrower face of the same family, where the window's face would cut "Desativado".
    EXPECT_EQ(QFontInfo(Lista("CBTx_Erro")->font()).family(), "Liberation Sans Narrow");
    EXPECT_EQ(QFontInfo(Lista("CBTx_Erro")->font()).pixelSize(), 11);
    EXPECT_EQ(QFontInfo(Lista("CBMomento")->font()).family(), "Liberation Sans");
}

TEST_F(Aparencia, RotulosDasLinhasDeParametrosTerminamAntesDoControle) {
    const struct {
        const char* Rotulo;
        const char* Controle;
    } linhas[] = {{"Label8", "CBNum_Padrao"},
                  {"LbMomento", "CBMomento"},
                  {"Label2", "CBAprendizado"},
                  {"Label4", "CBTx_Erro"},
                  {"Label5", "TxtNum_Rod"}};
    for (const auto& linha : linhas) {
        auto* rotulo = Controle<QLabel>(linha.Rotulo);
        const int controle = Controle<QWidget>(linha.Controle)->x();
        const int fimDoTexto =
            rotulo->x() + rotulo->fontMetrics().horizontalAdvance(rotulo->text());
        // Neither under the control nor touching it: the " :" is read whole.
        EXPECT_LE(rotulo->geometry().right(), controle - 1) << linha.Rotulo;
        EXPECT_LE(fimDoTexto, controle - 4) << linha.Rotulo;
    }
}

TEST_F(Aparencia, TituloDoGrupoSobreABordaEAcimaDosControles) {
    Digita("TxtId_Rede", "R1");
    Clica("BtnId_Rede");
    auto* grupo = Controle<QGroupBox>("CamadasNos");
    const QImage imagem = grupo->grab().toImage();
    const QColor fundo = grupo->palette().color(QPalette::Window);
    // The frame's top line, right of the caption: its first row that is not the window's colour.
    int linha = -1;
    for (int y = 0; y < imagem.height() && linha < 0; ++y)
        if (imagem.pixelColor(grupo->width() - 4, y) != fundo) linha = y;
    ASSERT_GE(linha, 0);
    // The etched line's two rows end above "Entrada - 20 Nós" and the first radio button.
    EXPECT_LT(linha + 1, Controle<QLabel>("LblEntrada")->y());
    EXPECT_LT(linha + 1, Radio(1)->y());
    // The caption's ink, above the controls, spans the line's row: it sits on the edge.
    const int fimTitulo = 8 + grupo->fontMetrics().horizontalAdvance(grupo->title());
    int topoTinta = imagem.height(), baseTinta = -1;
    for (int y = 0; y < Controle<QLabel>("LblEntrada")->y(); ++y)
        for (int x = 8; x <= fimTitulo; ++x)
            if (imagem.pixelColor(x, y).lightness() < 96) {
                topoTinta = std::min(topoTinta, y);
                baseTinta = std::max(baseTinta, y);
            }
    EXPECT_LE(topoTinta, linha);
    EXPECT_GE(baseTinta, linha);
}

}  // namespace
