#pragma once

#include <string_view>

#include "formatos/FormatoPadroes.h"
#include "formatos/FormatoRede.h"
#include "formatos/FormatoTreino.h"
#include "plataforma/ArquivoTexto.h"

// The three kinds of file as the user names them, and every label of each, for a reader to say
// which kind a file it refuses looks like.
inline constexpr std::string_view TipoRede = "um arquivo de rede (.Rede)";
inline constexpr std::string_view TipoTreino = "um arquivo de parâmetros de treinamento (.Treino)";
inline constexpr std::string_view TipoPadroes = "um arquivo de padrões (.Padrao)";

inline constexpr RotuloDoTipo RotulosDosTipos[] = {
    {&RotulosRede::Identificacao, TipoRede},
    {&RotulosRede::NumCamadasOcultas, TipoRede},
    {&RotulosRede::IdentificacaoCamada, TipoRede},
    {&RotulosRede::NumNos, TipoRede},
    {&RotulosRede::IdentificacaoNo, TipoRede},
    {&RotulosRede::NumNosProxima, TipoRede},
    {&RotulosRede::Pesos, TipoRede},
    {&RotulosTreino::Identificacao, TipoTreino},
    {&RotulosTreino::NumPadroes, TipoTreino},
    {&RotulosTreino::Momento, TipoTreino},
    {&RotulosTreino::Aprendizado, TipoTreino},
    {&RotulosTreino::TaxaErro, TipoTreino},
    {&RotulosTreino::NumRodadas, TipoTreino},
    {&RotulosPadroes::Identificacao, TipoPadroes},
    {&RotulosPadroes::NumPadroes, TipoPadroes},
    {&RotulosPadroes::IdentificacaoPadrao, TipoPadroes},
    {&RotulosPadroes::Entrada, TipoPadroes},
    {&RotulosPadroes::Saida, TipoPadroes},
};
