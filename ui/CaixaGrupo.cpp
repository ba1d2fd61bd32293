#include "ui/CaixaGrupo.h"

#include <qdrawutil.h>

#include <QPainter>
#include <QStyle>

namespace {

// The caption's distance from the frame's left edge.
constexpr int RecuoTitulo = 8;

}  // namespace

void CaixaGrupo::paintEvent(QPaintEvent*) {
    QPainter pintor(this);
    const QFontMetrics medidas(font());
    // The frame's top line runs through the middle of the caption.
    const int meio = medidas.height() / 2;
    qDrawShadeRect(&pintor, rect().adjusted(0, meio, 0, 0), palette(), true, 1);
    if (title().isEmpty()) return;
    const QRect faixa(RecuoTitulo, 0, medidas.horizontalAdvance(title()) + 4, medidas.height());
    pintor.fillRect(faixa, palette().window());
    style()->drawItemText(&pintor, faixa, Qt::AlignCenter | Qt::TextShowMnemonic, palette(),
                          isEnabled(), title(), QPalette::WindowText);
}
