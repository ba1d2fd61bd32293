#pragma once

// Where the windows the main window opens appear on the screen: beside it and beside each other,
// covering none of them while the screen has room, each at the size its content needs.

#include <QRect>
#include <QSize>
#include <functional>
#include <span>
#include <vector>

class QWidget;

// The gap kept between two windows placed side by side.
inline constexpr int EspacoEntreJanelas = 8;

// The sizes a window asks for, all of its frame (title bar and borders included).
struct NecessidadeJanela {
    QSize Desejado;  // the size that shows its whole content
    QSize Minimo;    // the least size at which it is still of use
    // The height its content needs at a given width, when the content wraps into rows as the
    // window narrows; absent, the content only shrinks, and needs Desejado's height.
    std::function<int(int largura)> AlturaPara;
};

// Where a new window opens on the screen area `tela`, beside the windows already there,
// `ocupados` (the main window's frame first). In a part of the screen none of them covers, with a
// gap of EspacoEntreJanelas: first one that holds its whole content, as near the main window as
// there is one, from the main window's top right; else the largest part that holds its least size,
// the window narrowed or shortened to it. Where no part of the screen is free, the window keeps its
// size, or is shortened to the room under the main window's title bar and menu, where it covers the
// least of the others: the main window counting double, the title bars and the main window's menu
// much more, so that each window can still be brought forward. Always wholly on the screen area,
// whose size bounds every size asked for.
QRect LugarLivre(const QRect& tela, std::span<const QRect> ocupados,
                 const NecessidadeJanela& necessidade);

// The frames of the windows a new window of `principal` must not cover: the main window's first,
// then every other visible window it owns but `nova`.
std::vector<QRect> JanelasOcupadas(const QWidget* principal, const QWidget* nova);

// Moves and sizes the not yet shown window `janela` (a window of `principal`) where LugarLivre puts
// it. `necessidade` is of its client area, without the frame: the frame's margins are known only
// once a window is on screen, so the main window's stand in for them.
void PoeNoLugar(QWidget* janela, const QWidget* principal, const NecessidadeJanela& necessidade);
// Moves the window `janela` of `principal` to `lugar`, its frame's top left corner and its size
// without the frame, on the screen that holds that corner (else the main window's), wholly on it
// where its least size allows, else from its top left corner.
void PoeEm(QWidget* janela, const QWidget* principal, const QRect& lugar);
