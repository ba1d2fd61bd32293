#pragma once

#include <QColor>
#include <QFont>

// The font of the windows: "MS Sans Serif" at 8 points, 11 pixels high, drawn with Liberation
// Sans, whose widths come within a few per cent of it where the layout was measured.
inline QFont FonteJanela() {
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont fonte(QStringLiteral("MS Sans Serif"));
    fonte.setPixelSize(11);
    return fonte;
}

// The narrower face of the same family and size, about four fifths as wide, for the texts that
// a fixed width would cut in the window's face.
inline QFont FonteEstreita() {
    QFont fonte(QStringLiteral("Liberation Sans Narrow"));
    fonte.setPixelSize(11);
    return fonte;
}

// The colour of the main window: the system colour of an inactive title bar.
inline const QColor CorTituloInativo{191, 205, 219};

// The text of a disabled control: a slate grey that still reads at a contrast of 5.1 to 1 on
// the window's colour and 7.1 to 1 on a button's face, while it stays apart from the black of
// an enabled one.
inline const QColor CorTextoDesabilitado{72, 80, 88};
