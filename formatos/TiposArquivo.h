#pragma once

#include <string_view>

#include "formatos/FormatoPadroes.h"
#include "formatos/FormatoRede.h"
#include "formatos/FormatoTeste.h"
#include "formatos/FormatoTreino.h"
#include "plataforma/ArquivoTexto.h"

// The four kinds of file as the user names them, each with the labels of its format header, for
// a reader to say which kind a file it refuses looks like.
inline constexpr std::string_view TipoRede = "um arquivo de rede (.Rede)";
inline constexpr std::string_view TipoTreino = "um arquivo de parâmetros de treinamento (.Treino)";
inline constexpr std::string_view TipoPadroes = "um arquivo de padrões (.Padrao)";
inline constexpr std::string_view TipoTeste = "um arquivo de conjunto de teste (.Teste)";

inline constexpr TipoDeArquivo TiposDeArquivo[] = {
    {TipoRede, RotulosRede::Todos},
    {TipoTreino, RotulosTreino::Todos},
    {TipoPadroes, RotulosPadroes::Todos},
    {TipoTeste, RotulosTeste::Todos},
};
