// The training set's two files, written with the labels of formatos/: the training parameters
// (.Treino) and the patterns (.Padrao).

#include "formatos/FormatoPadroes.h"
#include "formatos/FormatoTreino.h"
#include "learning/UnitClasseTreinamento.h"
#include "plataforma/ArquivoTexto.h"
#include "plataforma/Erros.h"
#include "plataforma/TextoNumero.h"

// The counts go through FormataInteiro and take no separator; only the three fractional parameters
// use the caller's decimal separator.
void Treinamento::GravaParametros(const std::string& nomeArquivo, char separador) const {
    ArquivoSaida saida(nomeArquivo);
    saida.EscreveLinha(RotulosTreino::Identificacao, Identificacao);
    saida.EscreveLinha(RotulosTreino::NumPadroes, FormataInteiro(NumPadroes));
    saida.EscreveLinha(RotulosTreino::Momento, FormataGeral(Momento, separador));
    saida.EscreveLinha(RotulosTreino::Aprendizado, FormataGeral(Aprendizado, separador));
    saida.EscreveLinha(RotulosTreino::TaxaErro, FormataGeral(TaxaErro, separador));
    saida.EscreveLinha(RotulosTreino::NumRodadas, FormataInteiro(NumRodadas));
    saida.Salva();
}

// Every pattern is checked before the output file is created, so a set with an empty slot throws
// with nothing written under that name.
void Treinamento::GravaPadroes(const std::string& nomeArquivo) const {
    for (int32_t i = 0; i < NumPadroes; ++i)
        if (!Padroes[i])
            throw ErroPrecondicao("Nem todos os padrões estão associados: o padrão " +
                                  FormataInteiro(i) + " está vazio.");
    ArquivoSaida saida(nomeArquivo);
    saida.EscreveLinha(RotulosPadroes::Identificacao, Identificacao);
    saida.EscreveLinha(RotulosPadroes::NumPadroes, FormataInteiro(NumPadroes));
    // The patterns follow the count in index order. With NumPadroes 0 both loops are skipped and
    // only the two heading lines are written.
    for (int32_t i = 0; i < NumPadroes; ++i) Padroes[i]->Grava(saida);
    saida.Salva();
}
