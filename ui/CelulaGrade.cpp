#include "ui/CelulaGrade.h"

#include <qdrawutil.h>

#include <QMouseEvent>
#include <QPainter>

#include "ui/Acessibilidade.h"

CelulaGrade::CelulaGrade(QWidget* pai) : QWidget(pai), Cor(CorRealceBotao) {
    // Before any interface of the cell is made, so that its own is.
    InstalaAcessibilidade();
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CelulaGrade::DefineAspecto(Bevel bevel, const QColor& cor) {
    const bool antes = Preenchida();
    BevelExterno = bevel;
    Cor = cor;
    update();
    if (Preenchida() != antes) AvisaLeitorDeTela(this);
}

void CelulaGrade::Aciona() {
    if (isEnabled()) emit Clicada();
}

void CelulaGrade::PoeNaGrade(GradeCelulas* grade, int indice) {
    Grade = grade;
    Indice = indice;
}

void CelulaGrade::paintEvent(QPaintEvent*) {
    // A disabled cell keeps its look, so the palette's active group draws it always.
    QPalette paleta = palette();
    paleta.setCurrentColorGroup(QPalette::Active);
    QPainter pintor(this);
    QRect area = rect();
    // The sunken edge of the single border, two pixels wide.
    qDrawWinPanel(&pintor, area, paleta, true);
    area.adjust(2, 2, -2, -2);
    // The outer bevel, one pixel, lit from the top left when raised.
    const bool levantado = BevelExterno == Bevel::Levantado;
    qDrawShadePanel(&pintor, area, paleta, !levantado, 1);
    pintor.fillRect(area.adjusted(1, 1, -1, -1), Cor);
}

void CelulaGrade::mousePressEvent(QMouseEvent* evento) {
    Pressionada = evento->button() == Qt::LeftButton;
    evento->accept();
}

void CelulaGrade::mouseReleaseEvent(QMouseEvent* evento) {
    const bool clique = Pressionada && evento->button() == Qt::LeftButton &&
                        rect().contains(evento->position().toPoint());
    Pressionada = false;
    evento->accept();
    if (clique) emit Clicada();
}
