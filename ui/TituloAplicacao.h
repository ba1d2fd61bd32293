#pragma once

#include <QString>

// The title of the program's windows and of every message box, and the application name its
// settings are kept under.
inline const QString TituloAplicacao = QStringLiteral("Lumivarta");
