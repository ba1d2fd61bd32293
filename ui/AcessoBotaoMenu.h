#pragma once

class QPushButton;

// A push button that opens a pop-up menu ("Exportar") reaches screen readers with its menu: Qt
// lists no pop-up among the application's windows and shows none as a button's child, so without
// this the menu's items are painted but missing from the accessibility tree. `botao` then has the
// role of a menu button, its menu as its one child, states "has pop-up" and "expanded", and the
// actions "Press" and "ShowMenu", which open the menu after the call returns.
void TornaMenuAcessivel(QPushButton* botao);
