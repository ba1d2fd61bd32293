/*
 * Folds the runs of a grid, one at a time, into figures per setting, and writes them as an aligned
 * text table or as JSON objects. Acrescenta adds to the setting's counts and to the value lists
 * behind the medians. PercorreLinhas sorts those lists and hands over one finished row per
 * setting, while Apura keeps the best row and the totals as rows pass. Both writers are built on
 * that walk, and it leaves the data whole, so they can follow one another. The column table drives
 * every step: counts and lists are found by their order in it, so each loop over it must advance
 * its cursors alike.
 */
#include "varredura/TabelaGrade.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <new>

#include "comandos/TestePadroes.h"
#include "plataforma/TextoNumero.h"
#include "plataforma/Utf8.h"

namespace {

// The columns `texto` takes: its characters, not its bytes, so "é" takes one.
std::size_t Colunas(const std::string& texto) {
    // The step is at least one byte, so the loop ends even where the decoder reports a size of 0.
    // The count goes up once per decoded character.
    std::size_t colunas = 0;
    for (std::size_t i = 0; i < texto.size(); ++colunas)
        i += std::max<std::size_t>(DecodificaUtf8(texto, i).Tamanho, 1);
    return colunas;
}

std::string Alinha(const std::string& texto, std::size_t largura) {
    // The padding is worked out from characters because a byte count would shift columns: "Nº" is
    // 3 bytes but 2 columns, so a width of 4 puts 2 spaces before it. Text already as wide as the
    // column is returned whole, not cut.
    const std::size_t colunas = Colunas(texto);
    return colunas >= largura ? texto : std::string(largura - colunas, ' ') + texto;
}

// The median of the values from `inicio` to `fim`, sorted, each with how many runs have it, or
// nothing for none. The median of an even count is the mean of the two middle values.
template <typename Iterador>
std::optional<long double> MedianaContada(Iterador inicio, Iterador fim) {
    // Vezes is a weight, so the ranks below run over runs and not over list entries.
    int64_t total = 0;
    for (Iterador v = inicio; v != fim; ++v) total += v->Vezes;
    if (total == 0) return std::nullopt;
    // With 5 runs both ranks are 2; with 4 they are 1 and 2, the two middle ones.
    const int64_t baixo = (total - 1) / 2, alto = total / 2;  // 0-based ranks of the middle
    std::optional<long double> doBaixo;
    int64_t antes = 0;
    for (Iterador v = inicio; v != fim; ++v) {
        // An entry covers the ranks from `antes` up to `antes + Vezes`, the end excluded. For 10
        // twice and 20 twice, rank 1 falls in the first entry and rank 2 in the second, giving 15.
        if (!doBaixo && baixo < antes + v->Vezes) doBaixo = v->Valor;
        // `doBaixo` is set by now: `baixo` is at most `alto`, and its test comes first in the same
        // pass. When both ranks fall on one entry, the mean is that value itself.
        if (alto < antes + v->Vezes) return (*doBaixo + static_cast<long double>(v->Valor)) / 2;
        antes += v->Vezes;
    }
    return doBaixo;
}

// The same for values kept one per run, sorted.
template <typename Iterador>
std::optional<long double> MedianaDistinta(Iterador inicio, Iterador fim) {
    // No weights here: an entry is a run, so the middle is found by index and not by a scan.
    const auto quantos = static_cast<std::size_t>(fim - inicio);
    if (quantos == 0) return std::nullopt;
    // Read by value: the values are packed, and a reference to one would be misaligned.
    const std::size_t meio = quantos / 2;
    // The upper middle: index 2 of 5 values, which is the median itself, or index 2 of 4, which
    // still needs index 1.
    const double alto = inicio[meio].Valor;
    if (quantos % 2 == 1) return alto;
    const double baixo = inicio[meio - 1].Valor;
    // Widened before the sum, so the addition is done in long double.
    return (static_cast<long double>(baixo) + alto) / 2;
}

// Gives "40 de 40", for the cells and for the best lines of the summary.
std::string De(int64_t parte, int64_t todo) {
    return FormataInteiro(parte) + " de " + FormataInteiro(todo);
}

// a / b < c / d for counts, exactly; an empty row (b or d 0) is never compared.
bool Menor(int64_t a, int64_t b, int64_t c, int64_t d) { return a * d < c * b; }

// Tells which half of a ValorColuna counts: Mediana for these two kinds, Contagem for the others.
// Code that reads a value asks this first.
bool EhMediana(const ColunaGrade& coluna) {
    return coluna.Resumo == ResumoColuna::Mediana ||
           coluna.Resumo == ResumoColuna::MedianaDeDistintos;
}

// The separator goes unused, but the parameter stays so that the function fits the same Celula
// field as the median cells.
std::string CelulaContagem(const ValorColuna& valor, char) {
    return FormataInteiro(valor.Contagem);
}

// Shows the count against the row's runs, diverged ones included.
std::string CelulaDe(const ValorColuna& valor, char) { return De(valor.Contagem, valor.Execucoes); }

// A median's cell, "-" when it has none.
template <std::string (*Formata)(long double, char)>
std::string CelulaMediana(const ValorColuna& valor, char separador) {
    // The formatter is a template argument, so each use is a plain function that the constexpr
    // table can hold.
    return valor.Mediana ? Formata(*valor.Mediana, separador) : std::string("-");
}

// Fixes the 14 decimals, so that the function has the two-argument shape CelulaMediana asks for.
std::string Erro(long double erro, char separador) { return FormataFixo(erro, 14, separador); }

// Every column after the setting's values, one row each, in the table's order. A new column is a
// row here (with the per-run field it reads, in RegistroExecucao) and its keys in the README.
constexpr ColunaGrade Tabela[] = {
    {.Cabecalho = "Execuções",
     .Chave = "execucoes",
     .Resumo = ResumoColuna::Execucoes,
     .Celula = CelulaContagem},
    {.Cabecalho = "Aprendem todos",
     .Chave = "todos_certos",
     .Resumo = ResumoColuna::Conta,
     .Conta = [](const RegistroExecucao& r) { return r.TodosCertos(); },
     .Celula = CelulaDe,
     .Melhor = MelhorColuna::Maior,
     .NomeMelhor = "aprendem todos",
     .ChaveMelhor = "melhor_todos_certos",
     .TotalNoResumo = true},
    {.Cabecalho = "Rodadas",
     .Chave = "mediana_rodadas",
     .Nome = "rodadas",
     .Resumo = ResumoColuna::Mediana,
     .Valor = [](const RegistroExecucao& r) -> long double { return r.Rodadas; },
     .Celula = CelulaMediana<FormataGeral>,
     .Melhor = MelhorColuna::Menor,
     .NomeMelhor = "menos rodadas",
     .ChaveMelhor = "melhor_rodadas"},
    {.Cabecalho = "Pela taxa",
     .Chave = "pela_taxa",
     .Resumo = ResumoColuna::Conta,
     .Conta = [](const RegistroExecucao& r) { return r.TaxaAlcancada; },
     .Celula = CelulaContagem},
    {.Cabecalho = "Erro médio",
     .Chave = "mediana_erro_medio",
     .Nome = "erro médio",
     .Resumo = ResumoColuna::MedianaDeDistintos,
     .Valor = [](const RegistroExecucao& r) -> long double { return r.ErroMedio; },
     .Celula = CelulaMediana<Erro>,
     .Melhor = MelhorColuna::Menor,
     .NomeMelhor = "menor erro médio",
     .ChaveMelhor = "melhor_erro_medio"},
    {.Cabecalho = "Acerto com 1 trocada",
     .Chave = "mediana_taxa_acerto",
     .Nome = "acerto com 1 célula trocada",
     .Resumo = ResumoColuna::Mediana,
     .Valor = [](const RegistroExecucao& r) { return r.TaxaAcerto(); },
     .Celula = CelulaMediana<TextoPercentual>,
     .Melhor = MelhorColuna::Maior,
     .NomeMelhor = "maior acerto com 1 célula trocada",
     .ChaveMelhor = "melhor_taxa_acerto"},
    {.Cabecalho = "Acerto de teste",
     .Chave = "mediana_acerto_teste",
     .Nome = "acerto no conjunto de teste",
     .Resumo = ResumoColuna::Mediana,
     .Conta = [](const RegistroExecucao& r) { return r.AcertoTeste.has_value(); },
     .Valor = [](const RegistroExecucao& r) -> long double { return *r.AcertoTeste; },
     .Celula = CelulaMediana<TextoPercentual>,
     .Melhor = MelhorColuna::Maior,
     .NomeMelhor = "maior acerto no conjunto de teste",
     .ChaveMelhor = "melhor_acerto_teste",
     .SoComValores = true},
    {.Cabecalho = "Divergiram",
     .Chave = "divergiram",
     .Resumo = ResumoColuna::Divergiram,
     .Celula = CelulaContagem,
     .Melhor = MelhorColuna::Menor,
     .NomeMelhor = "menos divergências",
     .ChaveMelhor = "melhor_divergiram"},
};

std::size_t Quantas(std::initializer_list<ResumoColuna> resumos) {
    // The constructor sizes its lists with this, so the kinds it passes must match those for which
    // Acrescenta and PercorreLinhas advance each cursor.
    return static_cast<std::size_t>(
        std::count_if(std::begin(Tabela), std::end(Tabela), [&](const ColunaGrade& coluna) {
            return std::find(resumos.begin(), resumos.end(), coluna.Resumo) != resumos.end();
        }));
}

// Whether the settings of `grade` differ in the parameter `parametro`: only then it gets a column;
// otherwise it is stated once above the table. Compared as the table writes them.
bool Varia(const Grade& grade, const ParametroConfiguracao& parametro) {
    // Needs at least one setting, as front() of an empty list is undefined. The separator is fixed
    // at '.' because only equality of the texts matters, whatever the table is written with.
    const std::string primeira = FormataGeral(parametro.Valor(grade.Configuracoes.front()), '.');
    for (const Configuracao& c : grade.Configuracoes)
        if (FormataGeral(parametro.Valor(c), '.') != primeira) return true;
    return false;
}

// "momento 0,9", "2000 rodadas pedidas": the parameter as a sentence names it.
std::string Frase(const ParametroConfiguracao& parametro, const Configuracao& configuracao,
                  char separador) {
    // Antes and Depois carry their own spacing, as nothing is put between the three parts.
    return std::string(parametro.Antes) +
           parametro.Texto(parametro.Valor(configuracao), separador) +
           std::string(parametro.Depois);
}

// "Rodadas, erro médio e acerto com 1 célula trocada": the names of the medians shown in a
// sentence.
std::string NomesDasMedianas(const std::vector<bool>& mostradas) {
    // Taken in table order and only from the columns shown, so the sentence names no median that
    // the table lacks.
    std::vector<std::string_view> nomes;
    for (std::size_t j = 0; j < std::size(Tabela); ++j)
        if (mostradas[j] && EhMediana(Tabela[j])) nomes.push_back(Tabela[j].Nome);
    std::string texto;
    // The first name gets no joiner, the last gets " e " and those between get ", ". The first
    // test comes before the last, so a single name stands alone.
    for (std::size_t i = 0; i < nomes.size(); ++i)
        texto += (i == 0 ? "" : i + 1 == nomes.size() ? " e " : ", ") + std::string(nomes[i]);
    // Only an ASCII letter is raised, by its distance from 'a'. A name that began with an accented
    // letter would stay as it is, since its first byte is outside this range.
    if (!texto.empty() && texto[0] >= 'a' && texto[0] <= 'z') texto[0] = texto[0] - 'a' + 'A';
    return texto;
}

// Whether `a` is a better value than `b` in `coluna`: a count is compared as its share of the
// row's runs.
bool Melhora(const ColunaGrade& coluna, const ValorColuna& a, const ValorColuna& b) {
    // Both medians are read without a check, so the caller must leave out rows that have none, as
    // Apura does.
    const bool mediana = EhMediana(coluna);
    // Shares are compared by cross products, with no rounding: 3 of 4 against 5 of 8 compares 24
    // with 20, so the first is larger. Equal values make both `menor` and `maior` false, which is
    // how Apura recognises a tie.
    const bool menor =
        mediana ? *a.Mediana < *b.Mediana : Menor(a.Contagem, a.Execucoes, b.Contagem, b.Execucoes);
    const bool maior =
        mediana ? *a.Mediana > *b.Mediana : Menor(b.Contagem, b.Execucoes, a.Contagem, a.Execucoes);
    return coluna.Melhor == MelhorColuna::Menor ? menor : maior;
}

// Settings at most, so that a row's index fits the values' records.
static_assert(MaximoExecucoes <= INT32_MAX);

}  // namespace

// The span points at a constant array of this file, so it stays valid for the whole program.
std::span<const ColunaGrade> ColunasGrade() { return Tabela; }

// Each setting has PorLinha counters side by side: its runs first, then one per Conta or
// Divergiram column in table order. Each Mediana column has a list of its own, and so has each
// MedianaDeDistintos column. Members are initialised in the order the class declares them, so
// PorLinha must be declared before Contagens, and Contadas before Compactadas. The number of seeds
// must not be 0, since Acrescenta divides by it.
TabelaGrade::TabelaGrade(int64_t numConfiguracoes, int64_t numSementes)
    : NumConfiguracoes(numConfiguracoes),
      NumSementes(numSementes),
      PorLinha(1 + Quantas({ResumoColuna::Divergiram, ResumoColuna::Conta})),
      // Zeros the system gives page by page as they are first written.
      Contagens(static_cast<int32_t*>(std::calloc(
                    static_cast<std::size_t>(numConfiguracoes) * PorLinha, sizeof(int32_t))),
                std::free),
      Contadas(Quantas({ResumoColuna::Mediana})),
      Compactadas(Contadas.size(), 0),
      Distintas(Quantas({ResumoColuna::MedianaDeDistintos})) {
    // calloc may return null for a size of 0, so null is a failure only when there are settings to
    // count.
    if (!Contagens && numConfiguracoes > 0) throw std::bad_alloc();
    // Room for every run at once, so the list never moves: a growing one would hold up to three
    // times as much while it moves, and pages never written take no memory.
    for (std::vector<ValorDistinto>& valores : Distintas)
        valores.reserve(static_cast<std::size_t>(numConfiguracoes * numSementes));
}

// Sorts by setting and then value, and merges equal neighbours by adding their weights. Three
// entries of setting 0 with values 40, 55, 40 become 40 with weight 2 and 55 with weight 1.
// Running it again on the result changes nothing, so it can be called at any moment.
void TabelaGrade::Compacta(std::vector<ValorContado>& valores) {
    std::sort(valores.begin(), valores.end(), [](const ValorContado& a, const ValorContado& b) {
        return a.Configuracao != b.Configuracao ? a.Configuracao < b.Configuracao
                                                : a.Valor < b.Valor;
    });
    // End of the merged part. It is never ahead of the entry being read, so writing in place
    // overwrites only what has been read already.
    std::size_t fim = 0;
    for (const ValorContado& valor : valores) {
        // Looking at the last merged entry is enough, because sorting has put equal ones side by
        // side. The weights are added, not counted, as an entry may come from an earlier merge.
        if (fim > 0 && valores[fim - 1].Configuracao == valor.Configuracao &&
            valores[fim - 1].Valor == valor.Valor)
            valores[fim - 1].Vezes += valor.Vezes;
        else
            valores[fim++] = valor;
    }
    valores.resize(fim);
}

void TabelaGrade::Acrescenta(const RegistroExecucao& registro) {
    // The seeds of one setting take consecutive positions: with 3 seeds, positions 0 to 2 are
    // setting 0 and position 7 is setting 2. The position must lie within the grid, as it becomes
    // an index into the counters with no check here.
    const auto configuracao = static_cast<int32_t>(registro.Posicao / NumSementes);
    int32_t* contagens = &Contagens[static_cast<std::size_t>(configuracao) * PorLinha];
    // Counter 0 takes in diverged runs too. It is the denominator of every share in the row.
    ++contagens[0];
    ++TotalExecucoes;
    // Each kind of column keeps its own in its own list, in the columns' order.
    std::size_t conta = 1, contada = 0, distinta = 0;
    // A cursor moves on for each column of its kind, even when the run adds nothing to it;
    // otherwise later columns would write to the wrong counter or list.
    for (const ColunaGrade& coluna : Tabela) {
        switch (coluna.Resumo) {
            case ResumoColuna::Execucoes:
                break;
            case ResumoColuna::Divergiram:
                contagens[conta++] += registro.Divergiu;
                break;
            case ResumoColuna::Conta:
                contagens[conta++] += !registro.Divergiu && coluna.Conta(registro);
                break;
            case ResumoColuna::Mediana: {
                std::vector<ValorContado>& valores = Contadas[contada];
                // On a median column Conta is a filter, tested before Valor is called. The test
                // set's column depends on this order, because its Valor reads an optional that may
                // be empty.
                if (!registro.Divergiu && (!coluna.Conta || coluna.Conta(registro))) {
                    valores.push_back({coluna.Valor(registro), configuracao, 1});
                    // Merged whenever they have doubled since the last time: values that repeat
                    // take one place each, and the merging costs a constant per value.
                    if (valores.size() >= std::max<std::size_t>(2 * Compactadas[contada], 4096)) {
                        Compacta(valores);
                        // Sets the next threshold. If 3000 entries are left, the next merge comes
                        // at 6000; if 100 are left, at 4096, so short lists are not sorted again
                        // and again.
                        Compactadas[contada] = valores.size();
                    }
                }
                ++contada;
                break;
            }
            case ResumoColuna::MedianaDeDistintos:
                // A diverged run's error is NaN, which has no place in an order and would break
                // the sort in PercorreLinhas. The constructor's reservation holds as long as no
                // more runs are added than the grid has.
                if (!registro.Divergiu)
                    Distintas[distinta].push_back(
                        {static_cast<double>(coluna.Valor(registro)), configuracao});
                ++distinta;
                break;
        }
    }
}

// Only a column marked SoComValores can be hidden, and only when no run gave it a value. A list is
// emptied neither by merging nor by sorting, so the answer holds until another run is added.
std::vector<bool> TabelaGrade::Mostradas() const {
    std::vector<bool> mostradas;
    std::size_t contada = 0, distinta = 0;
    for (const ColunaGrade& coluna : Tabela) {
        bool temValores = true;
        // The cursor moves for each Mediana column, marked or not, to stay on the list that
        // Acrescenta filled for it.
        if (coluna.Resumo == ResumoColuna::Mediana) temValores = !Contadas[contada++].empty();
        if (coluna.Resumo == ResumoColuna::MedianaDeDistintos)
            temValores = !Distintas[distinta++].empty();
        mostradas.push_back(!coluna.SoComValores || temValores);
    }
    return mostradas;
}

// Hands over every setting in order, even one without runs, whose counts are 0 and whose medians
// are empty. It reorders the lists but loses nothing, so it may be called again. Callers use this
// to go through the rows twice.
void TabelaGrade::PercorreLinhas(
    const std::function<void(std::size_t i, const Linha& linha)>& recebe) {
    // Values added since the last merge are still unsorted at the end of the list, so each walk
    // merges first. The new size is kept as the base for the next threshold.
    for (std::size_t c = 0; c < Contadas.size(); ++c) {
        Compacta(Contadas[c]);
        Compactadas[c] = Contadas[c].size();
    }
    for (std::vector<ValorDistinto>& valores : Distintas)
        std::sort(valores.begin(), valores.end(),
                  [](const ValorDistinto& a, const ValorDistinto& b) {
                      return a.Configuracao != b.Configuracao ? a.Configuracao < b.Configuracao
                                                              : a.Valor < b.Valor;
                  });
    // Where each list's values of the next row begin.
    std::vector<std::size_t> inicioContadas(Contadas.size(), 0),
        inicioDistintas(Distintas.size(), 0);
    // One row is reused for all settings, so `recebe` must copy what it wants to keep after it
    // returns.
    Linha linha(std::size(Tabela));
    for (std::size_t i = 0; i < static_cast<std::size_t>(NumConfiguracoes); ++i) {
        // The median of the row's values in `valores`, which begin at `inicio`; moves `inicio`
        // past them.
        const auto mediana = [i](const auto& valores, std::size_t& inicio, auto calcula) {
            // The lists are sorted by setting, so a row's values are contiguous and one pass over
            // each list serves all rows. A setting without values gives an empty range, hence no
            // median, and leaves the start where it was for the next row.
            std::size_t fim = inicio;
            while (fim < valores.size() && static_cast<std::size_t>(valores[fim].Configuracao) == i)
                ++fim;
            const auto resultado = calcula(valores.begin() + static_cast<std::ptrdiff_t>(inicio),
                                           valores.begin() + static_cast<std::ptrdiff_t>(fim));
            inicio = fim;
            return resultado;
        };
        const int32_t* contagens = &Contagens[i * PorLinha];
        // The same starting points as in Acrescenta: counter 0 holds the runs, so the columns'
        // counters begin at 1.
        std::size_t conta = 1, contada = 0, distinta = 0;
        for (std::size_t j = 0; j < std::size(Tabela); ++j) {
            // Made anew for each column, so a value of the row before cannot remain in the reused
            // one.
            ValorColuna valor;
            // Set for every kind of column, since "x de y" cells and the comparison of shares both
            // need the row's runs.
            valor.Execucoes = contagens[0];
            switch (Tabela[j].Resumo) {
                case ResumoColuna::Execucoes:
                    valor.Contagem = contagens[0];
                    break;
                case ResumoColuna::Divergiram:
                case ResumoColuna::Conta:
                    valor.Contagem = contagens[conta++];
                    break;
                case ResumoColuna::Mediana:
                    // The calculation is passed as a generic lambda because a template's name
                    // alone cannot be an argument here.
                    valor.Mediana = mediana(Contadas[contada], inicioContadas[contada],
                                            [](auto a, auto b) { return MedianaContada(a, b); });
                    ++contada;
                    break;
                case ResumoColuna::MedianaDeDistintos:
                    valor.Mediana = mediana(Distintas[distinta], inicioDistintas[distinta],
                                            [](auto a, auto b) { return MedianaDistinta(a, b); });
                    ++distinta;
                    break;
            }
            linha[j] = valor;
        }
        recebe(i, linha);
    }
}

// Takes the rows one by one and needs each exactly once: a second pass would double the totals and
// count every best row as tied with itself.
void TabelaGrade::Apura(Apuracao& apuracao, std::size_t i, const Linha& linha) {
    // Sizes the lists on the first row; on later ones the size is already right and nothing
    // changes.
    apuracao.Melhores.resize(std::size(Tabela));
    apuracao.Totais.resize(std::size(Tabela), 0);
    for (std::size_t j = 0; j < std::size(Tabela); ++j) {
        const ColunaGrade& coluna = Tabela[j];
        const ValorColuna& valor = linha[j];
        apuracao.Totais[j] += valor.Contagem;
        if (coluna.Melhor == MelhorColuna::Nenhuma) continue;
        // A row without runs, or without a median, takes no part.
        if (EhMediana(coluna) ? !valor.Mediana : valor.Execucoes == 0) continue;
        Melhor& melhor = apuracao.Melhores[j];
        // Only a strictly better row takes the place, so among equals the one with the lowest
        // number stays. For shares of 3 of 4, 6 of 8 and 4 of 4, the second is a tie, then the
        // third wins and the ties go back to 0.
        if (!melhor.Indice || Melhora(coluna, valor, melhor.Valor)) {
            melhor.Indice = i;
            melhor.Valor = valor;
            melhor.Empatadas = 0;
        } else if (!Melhora(coluna, melhor.Valor, valor)) {
            ++melhor.Empatadas;
        }
    }
}

// Hands the text over in pieces: the heading, the header, one piece per row and the summary. The
// rows' text is therefore never held all at once, and the price is computing the rows twice.
void TabelaGrade::EscreveTexto(const Grade& grade, const RodapeTabela& rodape, char separador,
                               const std::function<void(std::string_view)>& escreve) {
    const std::vector<bool> mostradas = Mostradas();
    const std::span<const ParametroConfiguracao> parametros = ParametrosConfiguracao();
    // Worked out once, as it compares texts over all the settings. Heading, columns and names all
    // follow it, so a parameter is either stated once above or shown in each row.
    std::vector<bool> variam;
    for (const ParametroConfiguracao& parametro : parametros)
        variam.push_back(Varia(grade, parametro));

    // The settings' values that every row shares.
    // An exact grid's heading is the one it always was; a double one says so.
    std::string texto =
        std::string(grade.PrecisaoDoTreino == Precisao::Dupla ? "Grade em precisão dupla: "
                                                              : "Grade: ") +
        FormataInteiro(static_cast<int64_t>(grade.Configuracoes.size())) +
        (grade.Configuracoes.size() == 1 ? " configuração, " : " configurações, ") +
        FormataInteiro(grade.NumSementes) +
        (grade.NumSementes == 1 ? " semente em cada" : " sementes em cada");
    // Puts "; em todas: " before the first shared value and commas before the others. When every
    // parameter varies, the sentence ends after the seeds.
    bool primeiroComum = true;
    for (std::size_t p = 0; p < parametros.size(); ++p) {
        if (variam[p]) continue;
        texto += (primeiroComum ? "; em todas: " : ", ") +
                 Frase(parametros[p], grade.Configuracoes.front(), separador);
        primeiroComum = false;
    }
    texto += ".\n";
    escreve(texto);

    // The name of a setting in the summary: its number, its network and what varies.
    const auto nome = [&](std::size_t i) {
        // Numbered from 1, as in the table's first column, while `i` counts from 0.
        const Configuracao& c = grade.Configuracoes[i];
        std::string texto = "nº " + FormataInteiro(static_cast<int64_t>(i) + 1) + " (" +
                            TextoTopologiaDasOcultas(c.Camadas);
        for (std::size_t p = 0; p < parametros.size(); ++p)
            if (variam[p]) texto += ", " + Frase(parametros[p], c, separador);
        return texto + ")";
    };

    // The cells, header first, then right-aligned in columns as wide as their widest cell: the
    // rows are gone through twice, for the widths and to write them.
    std::vector<std::string> cabecalho = {"Nº", "Camadas"};
    for (std::size_t p = 0; p < parametros.size(); ++p)
        if (variam[p]) cabecalho.emplace_back(parametros[p].Cabecalho);
    // Columns are added in the same order and under the same conditions as in `celulas`, since
    // widths are matched to cells by position alone.
    for (std::size_t j = 0; j < std::size(Tabela); ++j)
        if (mostradas[j]) cabecalho.emplace_back(Tabela[j].Cabecalho);
    const auto celulas = [&](std::size_t i, const Linha& valores) {
        const Configuracao& c = grade.Configuracoes[i];
        std::vector<std::string> linha = {FormataInteiro(static_cast<int64_t>(i) + 1),
                                          TextoTopologiaDasOcultas(c.Camadas)};
        for (std::size_t p = 0; p < parametros.size(); ++p)
            if (variam[p]) linha.push_back(parametros[p].Texto(parametros[p].Valor(c), separador));
        for (std::size_t j = 0; j < std::size(Tabela); ++j)
            if (mostradas[j]) linha.push_back(Tabela[j].Celula(valores[j], separador));
        return linha;
    };
    // Sized by the header, so a row must not have more cells than it.
    std::vector<std::size_t> larguras(cabecalho.size(), 0);
    const auto mede = [&](const std::vector<std::string>& linha) {
        for (std::size_t j = 0; j < linha.size(); ++j)
            larguras[j] = std::max(larguras[j], Colunas(linha[j]));
    };
    const auto alinhada = [&](const std::vector<std::string>& linha) {
        std::string texto;
        for (std::size_t j = 0; j < linha.size(); ++j)
            texto += (j > 0 ? "  " : "") + Alinha(linha[j], larguras[j]);
        return texto + "\n";
    };
    Apuracao apuracao;
    mede(cabecalho);
    // The first walk finds widths and best rows together. The second only writes, because running
    // Apura again would spoil its totals and ties.
    PercorreLinhas([&](std::size_t i, const Linha& linha) {
        Apura(apuracao, i, linha);
        mede(celulas(i, linha));
    });
    // The header waits for the first walk, as a later row may hold the widest cell of a column.
    escreve(alinhada(cabecalho));
    PercorreLinhas(
        [&](std::size_t i, const Linha& linha) { escreve(alinhada(celulas(i, linha))); });
    texto.clear();
    const std::string medianas = NomesDasMedianas(mostradas);
    if (!medianas.empty()) texto += medianas + ": medianas das execuções que não divergiram.\n";

    // The best line shows what was compared: a count as its share of the row's runs.
    texto += "Melhor configuração por coluna:\n";
    for (std::size_t j = 0; j < std::size(Tabela); ++j) {
        const ColunaGrade& coluna = Tabela[j];
        if (coluna.Melhor == MelhorColuna::Nenhuma || !mostradas[j]) continue;
        const Melhor& melhor = apuracao.Melhores[j];
        texto += "  " + std::string(coluna.NomeMelhor) + ": ";
        // No row took part: for a median, every run diverged or gave no value; for a count, no
        // setting has runs.
        if (!melhor.Indice) {
            texto += "nenhuma\n";
            continue;
        }
        const ValorColuna& valor = melhor.Valor;
        // A count is written here as a share even where its cell shows the bare number: "2" under
        // "Divergiram" becomes "2 de 10".
        texto += nome(*melhor.Indice) + ", " +
                 (EhMediana(coluna) ? coluna.Celula(valor, separador)
                                    : De(valor.Contagem, valor.Execucoes));
        if (melhor.Empatadas > 0)
            texto += ", empatada com mais " + FormataInteiro(melhor.Empatadas);
        texto += "\n";
    }

    texto += "Execuções: " + FormataInteiro(TotalExecucoes) + "\n";
    if (rodape.Parte)
        texto += "Parte " + FormataInteiro(rodape.Parte->Indice) + "/" +
                 FormataInteiro(rodape.Parte->Total) + " da grade de " +
                 FormataInteiro(grade.NumExecucoes()) + " execuções\n";
    // An interruption is reported even when the number of runs left is 0.
    if (rodape.NaoRodaram > 0 || rodape.Interrompido)
        texto += "Não rodaram: " + FormataInteiro(rodape.NaoRodaram) +
                 (rodape.Interrompido ? " (interrompido)" : "") + "\n";
    escreve(texto);
}

// Joins the pieces of EscreveTexto, so the whole table is held in memory.
std::string TabelaGrade::Texto(const Grade& grade, const RodapeTabela& rodape, char separador) {
    std::string texto;
    EscreveTexto(grade, rodape, separador, [&](std::string_view parte) { texto += parte; });
    return texto;
}

// Writes one object per setting in grid order, then a summary. One walk is enough, as no widths
// are needed.
void TabelaGrade::EscreveJson(const Grade& grade, const RodapeTabela& rodape,
                              const std::function<void(const ObjetoJson&)>& escreve) {
    const std::vector<bool> mostradas = Mostradas();
    Apuracao apuracao;
    PercorreLinhas([&](std::size_t i, const Linha& linha) {
        Apura(apuracao, i, linha);
        ObjetoJson json;
        json.Texto("passo", "configuracao")
            .Booleano("recusado", false)
            .Inteiro("configuracao", static_cast<int64_t>(i) + 1);
        AcrescentaConfiguracao(json, grade.Configuracoes[i]);
        for (std::size_t j = 0; j < std::size(Tabela); ++j) {
            const ValorColuna& valor = linha[j];
            if (!mostradas[j]) continue;
            // A hidden column has no key at all, while a shown median without a value is written
            // as null, so a reader can tell the two apart. Counts go out bare, with "execucoes" in
            // the same object as their denominator.
            if (!EhMediana(Tabela[j]))
                json.Inteiro(Tabela[j].Chave, valor.Contagem);
            else if (valor.Mediana)
                json.Real(Tabela[j].Chave, *valor.Mediana);
            else
                json.Nulo(Tabela[j].Chave);
        }
        escreve(json);
    });
    // Built after the walk, because the best rows and totals are complete only once every row has
    // passed through Apura.
    ObjetoJson resumo;
    resumo.Texto("passo", "resumo")
        .Booleano("recusado", false)
        .Inteiro("execucoes", TotalExecucoes)
        .Inteiro("execucoes_grade", grade.NumExecucoes())
        .Inteiro("configuracoes", static_cast<int64_t>(grade.Configuracoes.size()))
        .Inteiro("sementes", grade.NumSementes)
        .Inteiro("nao_rodaram", rodape.NaoRodaram)
        .Booleano("interrompido", rodape.Interrompido);
    // Totals cover the runs added to this table, as "execucoes" does, while "execucoes_grade" is
    // the size of the whole grid.
    for (std::size_t j = 0; j < std::size(Tabela); ++j)
        if (Tabela[j].TotalNoResumo) resumo.Inteiro(Tabela[j].Chave, apuracao.Totais[j]);
    if (rodape.Parte)
        resumo.Inteiro("parte", rodape.Parte->Indice).Inteiro("partes", rodape.Parte->Total);
    for (std::size_t j = 0; j < std::size(Tabela); ++j) {
        const ColunaGrade& coluna = Tabela[j];
        if (coluna.Melhor == MelhorColuna::Nenhuma || !mostradas[j]) continue;
        const Melhor& melhor = apuracao.Melhores[j];
        // Written from 1, so it matches the "configuracao" key of that setting's own object. Only
        // the first of tied settings is named, and the number of ties is left to the text table.
        if (melhor.Indice)
            resumo.Inteiro(coluna.ChaveMelhor, static_cast<int64_t>(*melhor.Indice) + 1);
        else
            resumo.Nulo(coluna.ChaveMelhor);
    }
    resumo.Texto("precisao", NomeDaPrecisao(grade.PrecisaoDoTreino));
    if (rodape.Aviso) resumo.Texto("aviso", *rodape.Aviso);
    escreve(resumo);
}

// Keeps a copy of every object, so memory grows with the number of settings; EscreveJson hands
// them over one at a time.
std::vector<ObjetoJson> TabelaGrade::Json(const Grade& grade, const RodapeTabela& rodape) {
    std::vector<ObjetoJson> objetos;
    EscreveJson(grade, rodape, [&](const ObjetoJson& json) { objetos.push_back(json); });
    return objetos;
}
