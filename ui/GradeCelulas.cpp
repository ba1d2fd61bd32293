/*
 * Gives a grid of cell widgets a keyboard cursor without owning the cells. The constructor places
 * them and lays this control exactly over their joint area; key presses then either change Cursor
 * through MoveCursor or act on the cell it points to. Focus decides what shows: the outline is
 * painted and the cell reported to screen readers only while the control has it.
 */
#include "ui/GradeCelulas.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QPainter>

#include "ui/Acessibilidade.h"
#include "ui/CelulaGrade.h"

namespace {

constexpr int Colunas = 4;
constexpr int Linhas = NosEntrada / Colunas;
// The cursor's outline: orange shows on the white of a blank cell and on the black of a marked one.
const QColor CorCursor{255, 140, 0};

}  // namespace

GradeCelulas::GradeCelulas(const std::array<CelulaGrade*, NosEntrada>& celulas, const QString& nome,
                           QWidget* pai)
    : QWidget(pai), Celulas(celulas) {
    InstalaAcessibilidade();
    setAccessibleName(nome);
    setAccessibleDescription(
        QStringLiteral("As setas movem o cursor de célula; a barra de espaço inverte a célula."));
    setFocusPolicy(Qt::TabFocus);
    // Clicks go to the cells beneath; the control draws only the cursor, over them.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    QRect area;
    for (int i = 0; i < NosEntrada; ++i) {
        Celulas[i]->PoeNaGrade(this, i);
        area |= Celulas[i]->geometry();
    }
    setGeometry(area);
    raise();
    setEnabled(Celulas[0]->isEnabled());
    // The grid's cells are enabled and disabled together.
    Celulas[0]->installEventFilter(this);
}

QRect GradeCelulas::RetanguloDoCursor() const {
    // Both places are in the parent's coordinates: a cell at (50, 30) under a control at (10, 10)
    // gives (40, 20) here.
    return Celulas[Cursor]->geometry().translated(-pos());
}

bool GradeCelulas::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == Celulas[0] && evento->type() == QEvent::EnabledChange)
        setEnabled(Celulas[0]->isEnabled());
    return QWidget::eventFilter(objeto, evento);
}

void GradeCelulas::keyPressEvent(QKeyEvent* evento) {
    // Arrows from the numeric keypad carry KeypadModifier and still count; with Ctrl, Shift or Alt
    // the key goes on to the base class.
    if (evento->modifiers() & ~Qt::KeypadModifier) {
        QWidget::keyPressEvent(evento);
        return;
    }
    // Index 7 is row 1, column 3; Right clamps the column to 3, so the cursor stays on 7 and does
    // not wrap to 8.
    const int linha = Cursor / Colunas, coluna = Cursor % Colunas;
    switch (evento->key()) {
        case Qt::Key_Left:
            MoveCursor(linha * Colunas + std::max(coluna - 1, 0));
            break;
        case Qt::Key_Right:
            MoveCursor(linha * Colunas + std::min(coluna + 1, Colunas - 1));
            break;
        case Qt::Key_Up:
            MoveCursor(std::max(linha - 1, 0) * Colunas + coluna);
            break;
        case Qt::Key_Down:
            MoveCursor(std::min(linha + 1, Linhas - 1) * Colunas + coluna);
            break;
        case Qt::Key_Space:
            Celulas[Cursor]->Aciona();
            break;
        default:
            QWidget::keyPressEvent(evento);
            return;
    }
    evento->accept();
}

void GradeCelulas::MoveCursor(int indice) {
    // A move clamped at an edge ends here, so screen readers are not told twice.
    if (indice == Cursor) return;
    Cursor = indice;
    update();
    if (hasFocus()) {
        QAccessibleEvent foco(Celulas[Cursor], QAccessible::Focus);
        QAccessible::updateAccessibility(&foco);
    }
}

void GradeCelulas::paintEvent(QPaintEvent*) {
    if (!hasFocus()) return;
    QPainter pintor(this);
    pintor.setPen(QPen(CorCursor, 3));
    // drawRect strokes one pixel past the rectangle's right and bottom, hence 5 there: in a cell
    // 60 wide the lines are centred on pixels 4 and 55, four in from either edge.
    pintor.drawRect(RetanguloDoCursor().adjusted(4, 4, -5, -5));
}

void GradeCelulas::focusInEvent(QFocusEvent* evento) {
    QWidget::focusInEvent(evento);
    update();
    QAccessibleEvent foco(Celulas[Cursor], QAccessible::Focus);
    QAccessible::updateAccessibility(&foco);
}

void GradeCelulas::focusOutEvent(QFocusEvent* evento) {
    QWidget::focusOutEvent(evento);
    update();
}
