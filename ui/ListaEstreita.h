#pragma once

class QComboBox;

// Fits the items of a drop-down list whose fixed width cuts them in the window's face: the
// narrower face of the same family, and a drop-down button of 12 pixels instead of the style's
// 19, the text field taking the rest. The open list keeps growing to its longest item.
void EstreitaLista(QComboBox* lista);
