#pragma once

#include <QPixmap>
#include <QSize>

// The program's picture: the digit A drawn on a 4 x 5 grid beside a small layered network,
// painted to `tamanho` (65 x 57 is its own proportion; other sizes keep it, centred).
QPixmap DesenhaLogotipo(QSize tamanho);
