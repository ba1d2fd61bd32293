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

// The colour of the main window: the system colour of an inactive title bar.
inline const QColor CorTituloInativo{191, 205, 219};
