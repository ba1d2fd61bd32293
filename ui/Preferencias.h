#pragma once

// What the window remembers from one start of the program to the next, in the user's settings
// under the organisation and application names: the folder of each file kind, the networks
// opened last, the manual window's size and the place of each view window the user moved.

#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>

#include "ui/TituloAplicacao.h"

// The organisation the settings are kept under, beside the application name.
inline const QString NomeOrganizacao = QStringLiteral("Lumivarta");
// How many networks the "Recentes" menu keeps.
inline constexpr int MaximoRecentes = 5;

// The folder where a file of the kind `extensao` (".Rede") was last chosen, or empty when none
// was or the folder is gone.
QString PastaDoTipo(const QString& extensao);
// Remembers the folder of `arquivo` for its kind.
void GuardaPastaDoTipo(const QString& extensao, const QString& arquivo);

// The networks opened or saved last, the latest first, as absolute names.
QStringList RedesRecentes();
// Puts `arquivo` first among the recent networks, dropping the oldest beyond MaximoRecentes.
void AcrescentaRedeRecente(const QString& arquivo);
// Takes `arquivo` out of the recent networks.
void RetiraRedeRecente(const QString& arquivo);

// The manual window's size when it was last closed, or `padrao` the first time.
QSize TamanhoManual(QSize padrao);
void GuardaTamanhoManual(QSize tamanho);

// Where the user left the window named `janela`: its frame's top left corner and its size without
// the frame; none before the user first moved or resized it.
std::optional<QRect> LugarDaJanela(const QString& janela);
void GuardaLugarDaJanela(const QString& janela, const QRect& lugar);
