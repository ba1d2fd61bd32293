#pragma once

#include <QString>

// The user's own settings folder as the test program found it, before it moved the settings,
// data, cache and runtime folders of the whole run into a temporary folder of its own.
const QString& PastaConfiguracaoDoUsuario();
