#pragma once

// How the program's own widgets appear to screen readers: each view window as a window named by
// its title; each grid as a group of 20 check boxes, one per cell, named by its place and state
// ("linha 2, coluna 3, preenchida"), the cursor's cell the focused one, listed under its grid and
// not under the window as well; each map of the cells that decide as a group of 20 texts, one per
// cell, named the same way and by what its flip does. Qt's own widgets keep Qt's interfaces.

// Makes the interfaces above the ones Qt gives; once is enough, and more calls change nothing.
void InstalaAcessibilidade();

class CelulaGrade;

// Tells screen readers that `celula` turned from blank to marked or back: its state and its name.
void AvisaLeitorDeTela(CelulaGrade* celula);
