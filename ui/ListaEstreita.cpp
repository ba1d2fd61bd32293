#include "ui/ListaEstreita.h"

#include <QApplication>
#include <QComboBox>
#include <QProxyStyle>
#include <QStyleOptionComplex>

#include "ui/Aparencia.h"

namespace {

// The drop-down button's width, frame included; the application's style gives it 19 pixels.
constexpr int LarguraBotao = 12;

// The application's style with a slimmer drop-down button and the text field beside it.
class EstiloListaEstreita : public QProxyStyle {
  public:
    using QProxyStyle::QProxyStyle;

    QRect subControlRect(ComplexControl controle, const QStyleOptionComplex* opcao,
                         SubControl parte, const QWidget* widget) const override {
        if (controle == CC_ComboBox &&
            (parte == SC_ComboBoxArrow || parte == SC_ComboBoxEditField)) {
            const QRect r = opcao->rect;
            const QRect area =
                parte == SC_ComboBoxArrow
                    ? QRect(r.right() - LarguraBotao + 1, r.top(), LarguraBotao, r.height())
                    : QRect(r.left() + 1, r.top() + 2, r.width() - LarguraBotao - 1,
                            r.height() - 4);
            return visualRect(opcao->direction, r, area);
        }
        return QProxyStyle::subControlRect(controle, opcao, parte, widget);
    }
};

}  // namespace

void EstreitaLista(QComboBox* lista) {
    lista->setFont(FonteEstreita());
    // Owned by the list, so it outlives every use the list makes of it.
    auto* estilo = new EstiloListaEstreita(QApplication::style()->name());
    estilo->setParent(lista);
    lista->setStyle(estilo);
}
