/*
 * Paints the picture in a fixed space of 65 by 57 units, which one shift and one scale map onto
 * the pixmap, so the drawing helpers never deal with the requested size. The background goes
 * first, because the grid and the network are painted over it.
 */
#include "ui/Logotipo.h"

#include <QPainter>
#include <QPainterPath>

#include "ui/Aparencia.h"

namespace {

constexpr qreal Largura = 65, Altura = 57;

void DesenhaGrade(QPainter& p) {
    static const char* const letraA = ".##.#..######..##..#";
    const qreal lado = 8, x0 = 4, y0 = 8;
    // Row by row, four cells each: i = 7 is column 3, row 1, a filled cell at (28, 16).
    for (int i = 0; i < 20; ++i) {
        const QRectF celula(x0 + lado * (i % 4), y0 + lado * (i / 4), lado, lado);
        p.setPen(QPen(QColor(128, 128, 128), 0.6));
        p.setBrush(letraA[i] == '#' ? QColor(20, 40, 110) : QColor(255, 255, 255));
        p.drawRect(celula);
    }
}

void DesenhaRede(QPainter& p) {
    const qreal colunas[3] = {43, 52, 61};
    const int nos[3] = {4, 3, 2};
    auto centro = [&](int c, int k) {
        // Shares 40 units among the column's nodes, centring each column on y = 28: four nodes
        // fall at 13, 23, 33 and 43, two at 18 and 38.
        const qreal passo = 40.0 / nos[c];
        return QPointF(colunas[c], 8 + passo * (k + 0.5));
    };
    // Connections come before the nodes, whose filled circles then hide the line ends.
    p.setPen(QPen(QColor(90, 110, 150), 0.5));
    for (int c = 0; c < 2; ++c)
        for (int k = 0; k < nos[c]; ++k)
            for (int j = 0; j < nos[c + 1]; ++j) p.drawLine(centro(c, k), centro(c + 1, j));
    p.setPen(QPen(QColor(20, 40, 110), 0.6));
    p.setBrush(QColor(250, 200, 60));
    for (int c = 0; c < 3; ++c)
        for (int k = 0; k < nos[c]; ++k) p.drawEllipse(centro(c, k), 2.6, 2.6);
    // The arrow from the drawing into the network.
    p.setPen(QPen(QColor(128, 0, 0), 1.0));
    p.drawLine(QPointF(37, 28), QPointF(40, 28));
}

}  // namespace

QPixmap DesenhaLogotipo(QSize tamanho) {
    QPixmap imagem(tamanho);
    imagem.fill(Qt::transparent);
    QPainter p(&imagem);
    p.setRenderHint(QPainter::Antialiasing);
    // The smaller ratio makes the whole picture fit: 130 x 57 gives scale 1 and a shift of 32.5 to
    // the right.
    const qreal escala = std::min(tamanho.width() / Largura, tamanho.height() / Altura);
    p.translate((tamanho.width() - Largura * escala) / 2, (tamanho.height() - Altura * escala) / 2);
    p.scale(escala, escala);
    QPainterPath fundo;
    fundo.addRoundedRect(QRectF(0.5, 0.5, Largura - 1, Altura - 1), 6, 6);
    p.fillPath(fundo, CorTituloInativo);
    p.setPen(QPen(QColor(20, 40, 110), 1));
    p.drawPath(fundo);
    DesenhaGrade(p);
    DesenhaRede(p);
    return imagem;
}
