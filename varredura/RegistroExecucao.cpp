/*
 * Turns a run of an experiment into its JSON line and its CSV row, and reads such lines back under
 * checks. One table, Campos, holds for every result how it is written, shown in the CSV and read;
 * the setting's parameters come from ParametrosConfiguracao in the same way, so writer, reader and
 * CSV follow the same rows. LeArquivoExecucoes cuts the input into lines, LeExecucao makes a run
 * of each, and the caller's function receives it with its line number. The order matters when
 * reading: the grid's counts come first, then the setting, then the results, since each check
 * leans on what was read before it. Runs are compared through the text they would be written as,
 * so rounding to the written digits never counts as a difference.
 */
#include "varredura/RegistroExecucao.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <new>
#include <string_view>

#include "comandos/RegrasComandos.h"
#include "comandos/TestePadroes.h"
#include "learning/ObservadorTreinamento.h"
#include "plataforma/ErroSistema.h"
#include "plataforma/Erros.h"
#include "plataforma/GravacaoAtomica.h"
#include "plataforma/LeituraJson.h"
#include "plataforma/TabelaCsv.h"
#include "plataforma/TextoNumero.h"
#include "tipos/TiposRede.h"

// The hits are widened before the division, so 3 of 4 gives 0.75 and not the 0 of a whole-number
// division. Without variants the rate is 0 instead of a division by zero.
long double RegistroExecucao::TaxaAcerto() const {
    return Variantes == 0 ? 0.0L : static_cast<long double>(VariantesCertas) / Variantes;
}

// Writes the error as a JSON line would and reads it back, so the result equals what a reader of
// that line gets. An infinite error becomes NaN as well, which leaves a single value for "no
// error".
double ErroComoEscrito(long double erro) {
    if (!std::isfinite(erro)) return std::numeric_limits<double>::quiet_NaN();
    return static_cast<double>(LeReal(RealJson(erro)));
}

namespace {

// A line of a run is well under 2 KB; one this long is no line of this program, and is refused
// before more of it is kept (a file of one endless line, /dev/zero given as "-").
constexpr std::size_t MaximoLinha = 64 * 1024;

// The member `chave` of a run's line, checked; each throws ErroLumivarta saying what was expected.
const ValorJson& Membro(const ValorJson& objeto, const std::string& chave, TipoJson tipo,
                        const std::string& esperado) {
    const ValorJson& valor = objeto[chave];
    if (valor.Tipo != tipo) throw ErroLumivarta("\"" + chave + "\" deve ser " + esperado);
    return valor;
}

int64_t Inteiro(const ValorJson& objeto, const std::string& chave, int64_t minimo, int64_t maximo) {
    // The message is made only for a refusal: every line reads a dozen of these.
    const ValorJson& membro = objeto[chave];
    // Taken before the type is known, but it counts only after the type test, which comes first in
    // the condition below.
    const long double valor = membro.Numero;
    // Both bounds are included, and 2.5 fails the floor test. A caller that gives the same number
    // as both bounds demands exactly that value, as the rows "k" and "variantes" do.
    if (membro.Tipo != TipoJson::Numero || valor != std::floor(valor) || valor < minimo ||
        valor > maximo)
        throw ErroLumivarta("\"" + chave + "\" deve ser um número inteiro de " +
                            FormataInteiro(minimo) + " a " + FormataInteiro(maximo));
    return static_cast<int64_t>(valor);
}

double Real(const ValorJson& objeto, const std::string& chave) {
    const long double valor = Membro(objeto, chave, TipoJson::Numero, "um número").Numero;
    // Has to come before the cast: converting a long double beyond the range of double is
    // undefined behaviour.
    if (std::fabs(valor) > std::numeric_limits<double>::max())
        throw ErroLumivarta("\"" + chave + "\" é grande demais");
    return static_cast<double>(valor);
}

bool Booleano(const ValorJson& objeto, const std::string& chave) {
    return Membro(objeto, chave, TipoJson::Booleano, "true ou false").Booleano;
}

std::string Texto(const ValorJson& objeto, const std::string& chave) {
    return Membro(objeto, chave, TipoJson::Texto, "um texto").Texto;
}

// A share the line writes from its counts must be, to the digit, what the counts give.
void ConfereComoEscrito(const ValorJson& objeto, const std::string& chave, long double valor) {
    // The expected value takes the same trip through text as the written one. Of 1 right in 3 the
    // line holds 0.333333333333333, which is not the long double 1/3, so comparing with the bare
    // quotient would refuse a good line.
    const std::string escrito = RealJson(valor);
    if (Membro(objeto, chave, TipoJson::Numero, "um número").Numero != LeReal(escrito))
        throw ErroLumivarta("\"" + chave + "\" deve ser " + escrito +
                            ", o que as contagens da linha dão");
}

// Reads the key straight from the line, so it can be used before the row "num_padroes" has filled
// the record. The minimum of 1 is what lets the reader divide by the count later.
int32_t NumPadroes(const ValorJson& objeto) {
    return static_cast<int32_t>(Inteiro(objeto, "num_padroes", 1, MaximoPadroes));
}

std::string UmOuZero(bool valor) { return valor ? "1" : "0"; }

// How far the written mean error may sit from a bound it was compared with: it is written to 15
// significant digits, the comparison was made before the rounding.
bool QuaseMenorOuIgual(long double a, long double b) { return a <= b + std::fabs(b) * 1e-14L; }

// One result of a run: its key in the run's JSON line and how the line writes it, its column and
// cell in the CSV (none when the CSV leaves it out), and how a read line's value is checked and
// kept into `lida`. Lines are read in the rows' order after the setting, so a check may use the
// setting and the results before it; each row checks its own value against them.
struct CampoResultado {
    std::string_view Chave;
    // Called for every row without a test for null, so a row can't leave it out.
    void (*Escreve)(ObjetoJson& json, std::string_view chave, const RegistroExecucao& registro,
                    const TextosExecucao& textos);
    // Goes with Celula: LinhaDasColunas looks only at Celula to decide whether the column exists,
    // so a row that gives one must give both.
    std::string_view ColunaCsv = {};
    std::string (*Celula)(const RegistroExecucao& registro, char separador) = nullptr;
    // A row without it is written but not checked when read. It throws ErroLumivarta to refuse the
    // line.
    void (*Le)(const ValorJson& objeto, const std::string& chave, ExecucaoLida& lida) = nullptr;
};

// Every result, in the order of the JSON line. A new one is a row here, its member of
// RegistroExecucao, the line of ExecutaGrupo that sets it, and its key in the README. (The
// rows' functions take their parameters' types from CampoResultado.)
constexpr CampoResultado Campos[] = {
    {.Chave = "rodadas",
     .Escreve = [](auto& json, auto chave, auto& r, auto&) { json.Inteiro(chave, r.Rodadas); },
     .ColunaCsv = "rodadas",
     .Celula = [](auto& r, char) { return FormataInteiro(r.Rodadas); },
     .Le =
         [](auto& objeto, auto& chave, auto& lida) {
             // The upper bound is the setting's own number of rounds, so the setting must already
             // be in lida.Valores. Zero rounds are accepted here, and the rows below treat that
             // case apart.
             lida.Registro.Rodadas =
                 static_cast<int32_t>(Inteiro(objeto, chave, 0, lida.Valores.NumRodadas));
         }},
    {.Chave = "taxa_alcancada",
     .Escreve = [](auto& json, auto chave, auto& r,
                   auto&) { json.Booleano(chave, r.TaxaAlcancada); },
     .ColunaCsv = "taxa_alcancada",
     .Celula = [](auto& r, char) { return UmOuZero(r.TaxaAlcancada); },
     // A run ends at its last round or, from its second round on, on the error rate.
     .Le =
         [](auto& objeto, auto& chave, auto& lida) {
             RegistroExecucao& r = lida.Registro;
             r.TaxaAlcancada = Booleano(objeto, chave);
             // Written as "not above 0" so that a negative rate, which Real lets through, counts
             // as disabled too.
             if (r.TaxaAlcancada && !(lida.Valores.TaxaErro > 0))
                 throw ErroLumivarta("\"" + chave +
                                     "\" é true, mas a taxa de erro da configuração é "
                                     "desativada (0)");
             if (r.TaxaAlcancada && r.Rodadas < 2)
                 throw ErroLumivarta("\"" + chave + "\" é true com " + FormataInteiro(r.Rodadas) +
                                     " rodada: a taxa só é testada a partir da segunda");
             // With 500 rounds asked for, a run of 120 must say true. A run of 500 may say either,
             // since the rate can be reached in the very last round.
             if (!r.TaxaAlcancada && r.Rodadas != lida.Valores.NumRodadas)
                 throw ErroLumivarta("\"" + chave + "\" é false, mas \"rodadas\" (" +
                                     FormataInteiro(r.Rodadas) + ") não chega a \"num_rodadas\" (" +
                                     FormataInteiro(lida.Valores.NumRodadas) +
                                     "): só a taxa de erro para um treinamento antes do fim");
         }},
    {.Chave = "divergiu",
     .Escreve = [](auto& json, auto chave, auto& r, auto&) { json.Booleano(chave, r.Divergiu); },
     .ColunaCsv = "divergiu",
     .Celula = [](auto& r, char) { return UmOuZero(r.Divergiu); },
     .Le =
         [](auto& objeto, auto& chave, auto& lida) {
             RegistroExecucao& r = lida.Registro;
             r.Divergiu = Booleano(objeto, chave);
             // Relies on the two rows before it. A run without rounds has no error that could have
             // stopped being a number, and a NaN never compares as below the rate.
             if (r.Divergiu && (r.TaxaAlcancada || r.Rodadas == 0))
                 throw ErroLumivarta("\"" + chave + "\" é true, mas " +
                                     (r.Rodadas == 0 ? std::string("nenhuma rodada rodou")
                                                     : "\"taxa_alcancada\" também: um erro que "
                                                       "não é um número não fica abaixo da taxa"));
         }},
    {.Chave = "erro_medio",
     .Escreve = [](auto& json, auto chave, auto&,
                   auto& textos) { json.Texto(chave, textos.ErroMedio); },
     .Le = [](auto& objeto, auto& chave,
              auto& lida) { lida.Textos.ErroMedio = Texto(objeto, chave); }},
    {.Chave = "erro_medio_valor",
     .Escreve = [](auto& json, auto chave, auto& r, auto&) { json.Real(chave, r.ErroMedio); },
     .ColunaCsv = "erro_medio",
     // A diverged run has no error: an empty cell, which every plotting tool reads as missing.
     .Celula =
         [](auto& r, char separador) {
             return r.Divergiu ? std::string() : FormataGeral(r.ErroMedio, separador);
         },
     .Le =
         [](auto& objeto, auto& chave, auto& lida) {
             RegistroExecucao& r = lida.Registro;
             // Refuses both mismatches at once: null in a run that did not diverge, and a number
             // in one that did.
             if (r.Divergiu != (objeto[chave].Tipo == TipoJson::Nulo))
                 throw ErroLumivarta("\"" + chave +
                                     "\" deve ser null só quando \"divergiu\" é true");
             // For a diverged run the null is kept as NaN, so every comparison from here on has to
             // look at Divergiu first.
             r.ErroMedio =
                 r.Divergiu ? std::numeric_limits<double>::quiet_NaN() : Real(objeto, chave);
             // Half the sum of four squares of differences below 1.
             if (!r.Divergiu && !(r.ErroMedio >= 0 && r.ErroMedio <= 2))
                 throw ErroLumivarta("\"" + chave + "\" deve ir de 0 a 2");
             // Kept by the row "erro_medio", which must therefore stay before this one in the
             // table.
             const std::string& texto = lida.Textos.ErroMedio;
             // A text that is no number is an answer here and not yet a refusal: for a diverged
             // run it is the expected one.
             const auto textoDiz = [&]() -> std::optional<long double> {
                 try {
                     return LeReal(texto);
                 } catch (const ErroConversao&) {
                     return std::nullopt;
                 }
             }();
             // Three cases: before any round the text is empty and the error 0; a diverged run's
             // text must not read as a number; otherwise text and value must agree. The margin
             // covers the two roundings: the text 0.12345678901234 and the value 0.123456789012345
             // differ by 5e-15, well inside 1e-13.
             const bool concorda = r.Rodadas == 0 ? texto.empty() && r.ErroMedio == 0
                                   : r.Divergiu
                                       ? !textoDiz
                                       : textoDiz && std::fabs(*textoDiz - r.ErroMedio) <= 1e-13L;
             if (!concorda)
                 throw ErroLumivarta("\"erro_medio\" (\"" + texto + "\") não é o erro de \"" +
                                     chave + "\" com 14 casas");
             // The error is compared with the rate only from the second round on, so with fewer
             // rounds either side of the limit is possible and nothing can be concluded.
             if (r.Divergiu || r.Rodadas < 2) return;
             // The rate is a percentage and the error is not: a rate of 5 gives a limit of 0.05.
             const long double limite = lida.Valores.TaxaErro / 100.0L;
             // An error that sits on the limit passes both this test and the next, because
             // rounding may have moved it across. For a limit of 0.05 the slack is 5e-16.
             if (r.TaxaAlcancada && !QuaseMenorOuIgual(r.ErroMedio, limite))
                 throw ErroLumivarta("\"" + chave +
                                     "\" não está abaixo da taxa de erro, mas "
                                     "\"taxa_alcancada\" é true");
             // With the rate disabled the limit is 0, and an error of 0 or more can't fall below
             // it, so such runs always pass here.
             if (!r.TaxaAlcancada && !QuaseMenorOuIgual(limite, r.ErroMedio))
                 throw ErroLumivarta("\"" + chave +
                                     "\" está abaixo da taxa de erro, mas o "
                                     "treinamento não parou por ela");
         }},
    {.Chave = "dica",
     .Escreve = [](auto& json, auto chave, auto&, auto& textos) { json.Texto(chave, textos.Dica); },
     .Le =
         [](auto& objeto, auto& chave, auto& lida) {
             lida.Textos.Dica = Texto(objeto, chave);
             // The hint is made again by the function that words it, from the three values the
             // line has already given, so a change in its wording makes lines with the old wording
             // be refused.
             ProgressoTreinamento progresso;
             progresso.Rodada = lida.Registro.Rodadas;
             progresso.NumRodadas = lida.Valores.NumRodadas;
             progresso.TaxaAlcancada = lida.Registro.TaxaAlcancada;
             // Before any round the progress bar keeps no hint.
             const std::string esperada =
                 progresso.Rodada == 0 ? std::string() : DicaProgresso(progresso);
             if (lida.Textos.Dica != esperada)
                 throw ErroLumivarta("\"" + chave + "\" deve ser \"" + esperada +
                                     "\", o que as rodadas da linha dão");
         }},
    {.Chave = "padroes_certos",
     .Escreve = [](auto& json, auto chave, auto& r,
                   auto&) { json.Inteiro(chave, r.PadroesCertos); },
     .ColunaCsv = "padroes_certos",
     .Celula = [](auto& r, char) { return FormataInteiro(r.PadroesCertos); },
     .Le =
         [](auto& objeto, auto& chave, auto& lida) {
             // "num_padroes" comes after this key in the table, so Registro.NumPadroes is not set
             // yet and the bound is read from the line itself.
             lida.Registro.PadroesCertos =
                 static_cast<int32_t>(Inteiro(objeto, chave, 0, NumPadroes(objeto)));
         }},
    {.Chave = "num_padroes",
     .Escreve = [](auto& json, auto chave, auto& r, auto&) { json.Inteiro(chave, r.NumPadroes); },
     .ColunaCsv = "num_padroes",
     .Celula = [](auto& r, char) { return FormataInteiro(r.NumPadroes); },
     .Le = [](auto& objeto, auto&, auto& lida) { lida.Registro.NumPadroes = NumPadroes(objeto); }},
    {.Chave = "acerto",
     .Escreve =
         [](auto& json, auto chave, auto& r, auto&) {
             // A record with no patterns is written as 0 instead of dividing by zero.
             json.Real(chave, r.NumPadroes == 0
                                  ? 0.0L
                                  : static_cast<long double>(r.PadroesCertos) / r.NumPadroes);
         },
     .Le =
         [](auto& objeto, auto& chave, auto& lida) {
             // No guard against zero is needed when reading: the row "num_padroes", just before,
             // refuses a count below 1.
             const RegistroExecucao& r = lida.Registro;
             ConfereComoEscrito(objeto, chave,
                                static_cast<long double>(r.PadroesCertos) / r.NumPadroes);
         }},
    {.Chave = "k",
     .Escreve = [](auto& json, auto chave, auto&, auto&) { json.Inteiro(chave, CelulasTrocadas); },
     .Le = [](auto& objeto, auto& chave,
              auto&) { Inteiro(objeto, chave, CelulasTrocadas, CelulasTrocadas); }},
    {.Chave = "variantes",
     .Escreve = [](auto& json, auto chave, auto& r, auto&) { json.Inteiro(chave, r.Variantes); },
     .Le =
         [](auto& objeto, auto& chave, auto& lida) {
             RegistroExecucao& r = lida.Registro;
             // The count follows entirely from the number of patterns, so it is used as both
             // bounds and only that value is accepted. The row "num_padroes" must have run first.
             const int64_t variantes = NumVariantes(CelulasTrocadas) * r.NumPadroes;
             r.Variantes = Inteiro(objeto, chave, variantes, variantes);
         }},
    {.Chave = "variantes_certas",
     .Escreve = [](auto& json, auto chave, auto& r,
                   auto&) { json.Inteiro(chave, r.VariantesCertas); },
     .Le =
         [](auto& objeto, auto& chave, auto& lida) {
             // Bounded by the count the previous row has just set, which keeps TaxaAcerto between
             // 0 and 1.
             lida.Registro.VariantesCertas = Inteiro(objeto, chave, 0, lida.Registro.Variantes);
         }},
    {.Chave = "taxa_acerto",
     .Escreve = [](auto& json, auto chave, auto& r, auto&) { json.Real(chave, r.TaxaAcerto()); },
     .ColunaCsv = "taxa_acerto",
     .Celula = [](auto& r, char separador) { return FormataGeral(r.TaxaAcerto(), separador); },
     .Le = [](auto& objeto, auto& chave,
              auto& lida) { ConfereComoEscrito(objeto, chave, lida.Registro.TaxaAcerto()); }},
    // null, and an empty cell, without a test set (and in a line written before there were test
    // sets).
    {.Chave = "acerto_teste",
     .Escreve =
         [](auto& json, auto chave, auto& r, auto&) {
             // The key is written even without a test set, as null, so every new line has the same
             // result keys.
             if (r.AcertoTeste)
                 json.Real(chave, *r.AcertoTeste);
             else
                 json.Nulo(chave);
         },
     .ColunaCsv = "acerto_teste",
     .Celula =
         [](auto& r, char separador) {
             return r.AcertoTeste ? FormataGeral(*r.AcertoTeste, separador) : std::string();
         },
     .Le =
         [](auto& objeto, auto& chave, auto& lida) {
             // Leaves AcertoTeste empty, so a missing key and a null end up the same and are
             // written again as null.
             if (!objeto.Tem(chave) || objeto[chave].Tipo == TipoJson::Nulo) return;
             const double acerto = Real(objeto, chave);
             // The line carries no counts behind this rate, unlike "acerto" and "taxa_acerto", so
             // its range is all that can be checked.
             if (!(acerto >= 0 && acerto <= 1))
                 throw ErroLumivarta("\"" + chave + "\" deve ser null ou um número de 0 a 1");
             lida.Registro.AcertoTeste = acerto;
         }},
    {.Chave = "precisao",
     .Escreve = [](auto& json, auto chave, auto& r,
                   auto&) { json.Texto(chave, NomeDaPrecisao(r.PrecisaoDoTreino)); },
     .ColunaCsv = "precisao",
     .Celula = [](auto& r, char) { return std::string(NomeDaPrecisao(r.PrecisaoDoTreino)); },
     .Le =
         [](auto& objeto, auto& chave, auto& lida) {
             // A line written before there was a choice is of an exact run.
             lida.Registro.PrecisaoDoTreino = Precisao::Exata;
             // Only a missing key means exact. A null is refused as not being a text, and an
             // unknown name is refused below instead of falling back to exact.
             if (!objeto.Tem(chave)) return;
             const std::optional<Precisao> precisao =
                 PrecisaoDoNome(Membro(objeto, chave, TipoJson::Texto, "um texto").Texto);
             if (!precisao)
                 throw ErroLumivarta("\"" + chave + "\" deve ser \"exata\" ou \"dupla\"");
             lida.Registro.PrecisaoDoTreino = *precisao;
         }},
};

// The JSON text of a setting as a run's line writes it.
std::string TextoDaConfiguracao(const Configuracao& configuracao) {
    // Serves only for comparing: two settings with the same text are the same setting, whatever
    // their doubles hold beyond the written digits.
    ObjetoJson json;
    AcrescentaConfiguracao(json, configuracao);
    return json.Escreve();
}

// The run of one line, or nothing for another line of an experiment. Throws ErroLumivarta.
std::optional<ExecucaoLida> LeExecucao(std::string_view linha) {
    const std::string naoEExecucao = "a linha não é um objeto JSON das execuções do lumivarta-lote";
    ValorJson objeto;
    try {
        objeto = LeJson(linha);
    } catch (const ErroLumivarta& erro) {
        // "JSON inválido na coluna N: <why>": where, then what the line is not, then why.
        const std::string texto = erro.what();
        // Splits at the first ": " so the column stays in front: "JSON inválido na coluna 5: X"
        // becomes "JSON inválido na coluna 5: a linha não é um objeto JSON das execuções do
        // lumivarta-lote (X)". A message without that separator goes on unchanged.
        const std::size_t dois = texto.find(": ");
        if (dois == std::string::npos) throw;
        throw ErroLumivarta(texto.substr(0, dois + 2) + naoEExecucao + " (" +
                            texto.substr(dois + 2) + ")");
    }
    if (objeto.Tipo != TipoJson::Objeto) throw ErroLumivarta(naoEExecucao);
    if (!objeto.Tem("passo")) throw ErroLumivarta(naoEExecucao + " (falta a chave \"passo\")");
    const std::string passo = Texto(objeto, "passo");
    // These lines of an experiment's output hold no run, so they are passed over. That lets the
    // whole output of --json be read and not only a file of runs.
    if (passo == "configuracao" || passo == "resumo") return std::nullopt;
    if (passo != "experimento")
        throw ErroLumivarta("a linha é de um passo \"" + passo + "\", não de um experimento");
    // The line of a refused experiment also has the step "experimento", but there is no run in it
    // to read.
    if (Booleano(objeto, "recusado")) return std::nullopt;

    ExecucaoLida execucao;
    execucao.Impressao = Texto(objeto, "grade");
    // What the line claims is held to what a grid may hold before anything is made for it.
    execucao.ExecucoesGrade = Inteiro(objeto, "execucoes_grade", 1, MaximoExecucoes);
    // Having no more settings than runs makes the division below give at least 1, so the later
    // divisions by the seeds per setting can't be by zero.
    execucao.NumConfiguracoes = Inteiro(objeto, "configuracoes", 1, execucao.ExecucoesGrade);
    // Every setting runs with every seed, so the division must be exact: 12 runs of 4 settings are
    // 3 seeds each, while 13 runs of 4 settings are no grid.
    if (execucao.ExecucoesGrade % execucao.NumConfiguracoes != 0)
        throw ErroLumivarta("\"execucoes_grade\" não é um múltiplo de \"configuracoes\"");
    const int64_t porConfiguracao = execucao.ExecucoesGrade / execucao.NumConfiguracoes;
    if (porConfiguracao > MaximoSementes)
        throw ErroLumivarta("a grade da linha teria " + FormataInteiro(porConfiguracao) +
                            " sementes por configuração, mais que as " +
                            FormataInteiro(MaximoSementes) + " de um experimento");
    RegistroExecucao& registro = execucao.Registro;
    // Below the number of runs, so callers may use it as an index into tables of that size.
    registro.Posicao = Inteiro(objeto, "posicao", 0, execucao.ExecucoesGrade - 1);
    // The line counts settings from 1. With 3 seeds per setting, position 7 belongs to 7 / 3 + 1 =
    // setting 3, and the line must say so.
    if (Inteiro(objeto, "configuracao", 1, execucao.NumConfiguracoes) !=
        registro.Posicao / porConfiguracao + 1)
        throw ErroLumivarta("\"configuracao\" não é a da posição");

    Configuracao& valores = execucao.Valores;
    const ValorJson& camadas = Membro(objeto, "camadas", TipoJson::Lista, "uma lista");
    // The size is checked before any layer is copied, and an empty list is refused because a
    // setting needs at least one hidden layer.
    if (camadas.Lista.empty() || camadas.Lista.size() > MaximoCamadasOcultas)
        throw ErroLumivarta("\"camadas\" deve ter de 1 a " + FormataInteiro(MaximoCamadasOcultas) +
                            " camadas");
    // The items of the list have no key, so Inteiro can't check them and the same tests are made
    // here.
    for (const ValorJson& nos : camadas.Lista) {
        if (nos.Tipo != TipoJson::Numero || nos.Numero != std::floor(nos.Numero) ||
            nos.Numero < 1 || nos.Numero > MaximoNosOcultos)
            throw ErroLumivarta("cada item de \"camadas\" deve ser um número inteiro de 1 a " +
                                FormataInteiro(MaximoNosOcultos));
        valores.Camadas.push_back(static_cast<int32_t>(nos.Numero));
    }
    // Must come before the loop over Campos, whose checks read the rounds and the error rate from
    // these values.
    for (const ParametroConfiguracao& parametro : ParametrosConfiguracao()) {
        const std::string chave(parametro.Chave);
        // A line written before the parameter was one has its value of then.
        if (parametro.Antigo && !objeto.Tem(chave))
            parametro.Poe(valores, *parametro.Antigo);
        else if (parametro.Inteiro)
            parametro.Poe(valores, Inteiro(objeto, chave, 0, INT32_MAX));
        else
            parametro.Poe(valores, Real(objeto, chave));
    }

    // The bounds are those of uint32_t, so the cast loses nothing.
    registro.Semente = static_cast<uint32_t>(Inteiro(objeto, "semente", 0, UINT32_MAX));
    // One of the two keys is enough to have both read: a share is an index and a total together.
    if (objeto.Tem("parte") || objeto.Tem("partes")) {
        ParteGrade parte;
        // The total is read first because it bounds the index, which counts from 0.
        parte.Total = static_cast<int32_t>(Inteiro(objeto, "partes", 1, MaximoPartes));
        parte.Indice = static_cast<int32_t>(Inteiro(objeto, "parte", 0, parte.Total - 1));
        // Shares are dealt round the grid by remainder: with 3 shares, position 7 is of share 7 %
        // 3 = 1. A line whose share doesn't match its position is refused.
        if (registro.Posicao % parte.Total != parte.Indice)
            throw ErroLumivarta("a posição " + FormataInteiro(registro.Posicao) +
                                " não é da parte " + FormataInteiro(parte.Indice) + "/" +
                                FormataInteiro(parte.Total) + " que a linha diz");
        execucao.Parte = parte;
    }
    // The rows run in the table's order, each finding in `execucao` what the earlier ones stored.
    for (const CampoResultado& campo : Campos)
        if (campo.Le) campo.Le(objeto, std::string(campo.Chave), execucao);
    // An absent key leaves the warning empty, which callers compare as a value of its own.
    if (objeto.Tem("aviso")) execucao.Aviso = Texto(objeto, "aviso");
    return execucao;
}

// Puts the file and the line in front of the message and a full stop after it, so the messages
// thrown for a line are written without one.
[[noreturn]] void RecusaArquivo(const std::string& nomeArquivo, int64_t linha,
                                const std::string& mensagem) {
    throw ErroArquivo(
        nomeArquivo, static_cast<int>(linha),
        "Arquivo \"" + nomeArquivo + "\", linha " + FormataInteiro(linha) + ": " + mensagem + ".");
}

// For trouble with the file as a whole, hence the line number 0.
[[noreturn]] void RecusaLeitura(const std::string& nomeArquivo, const std::string& motivo) {
    throw ErroArquivo(nomeArquivo, 0,
                      "Não foi possível ler o arquivo \"" + nomeArquivo + "\": " + motivo + ".");
}

// A descriptor of `nomeArquivo` open for reading, or of standard input for "-"; closed at the end
// unless it is standard input. A file that is not a regular one is refused without being read:
// a FIFO would hold the program for ever, a device such as /dev/zero never end.
class Leitura {
  public:
    explicit Leitura(const std::string& nomeArquivo) {
        if (nomeArquivo == "-") {
            // Reading a terminal would wait with no sign of why.
            if (::isatty(STDIN_FILENO))
                throw ErroArquivo("-", 0,
                                  "A entrada padrão é um terminal; passe o arquivo por ela, como "
                                  "em \"lumivarta-lote juntar parte-0.jsonl - < parte-1.jsonl\".");
            // Fechar stays false, so the destructor leaves standard input open for the rest of the
            // program.
            Descritor = STDIN_FILENO;
            return;
        }
        // Not held by a FIFO without a writer at the opening: it is refused just after.
        Descritor = ::open(nomeArquivo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (Descritor < 0) RecusaLeitura(nomeArquivo, TextoDoErroDoSistema(errno));
        struct stat estado {};
        if (::fstat(Descritor, &estado) != 0)
            RecusaLeitura(nomeArquivo, TextoDoErroDoSistema(errno));
        // Opening a directory for reading succeeds on Linux, so it has to be caught here. EISDIR
        // gives it the system's own wording.
        if (S_ISDIR(estado.st_mode)) RecusaLeitura(nomeArquivo, TextoDoErroDoSistema(EISDIR));
        if (!S_ISREG(estado.st_mode))
            RecusaLeitura(nomeArquivo, "o nome é de " + TipoDoArquivo(estado.st_mode) +
                                           ", não de um arquivo comum (só \"-\" lê a entrada "
                                           "padrão)");
        ::fcntl(Descritor, F_SETFL, 0);
        Fechar = true;
    }
    ~Leitura() {
        if (Fechar) ::close(Descritor);
    }
    // A copy would close the same descriptor a second time.
    Leitura(const Leitura&) = delete;
    Leitura& operator=(const Leitura&) = delete;

    int Descritor = -1;
    bool Fechar = false;
};

// Only the results, without the position, the setting or the share. As text, two diverged runs can
// compare as equal, which their NaN errors never would with ==.
std::string TextoDosResultados(const RegistroExecucao& registro, const TextosExecucao& textos) {
    ObjetoJson json;
    for (const CampoResultado& campo : Campos) campo.Escreve(json, campo.Chave, registro, textos);
    return json.Escreve();
}

}  // namespace

// Writes the keys that LeExecucao reads back, through the same rows. TextoDaConfiguracao uses it
// too, so a parameter added to the rows takes part in the comparison of runs without a change
// here.
void AcrescentaConfiguracao(ObjetoJson& json, const Configuracao& configuracao) {
    json.Inteiros("camadas", configuracao.Camadas);
    for (const ParametroConfiguracao& parametro : ParametrosConfiguracao()) {
        const long double valor = parametro.Valor(configuracao);
        if (parametro.Inteiro)
            json.Inteiro(parametro.Chave, static_cast<int64_t>(valor));
        else
            json.Real(parametro.Chave, valor);
    }
}

ObjetoJson JsonDaExecucao(const Grade& grade, const RegistroExecucao& registro,
                          const TextosExecucao& textos, const std::optional<ParteGrade>& parte,
                          const std::optional<std::string>& aviso) {
    // Counted from 0 to index the grid, while the line shows it from 1. `registro.Posicao` must be
    // a position of this grid, since neither index is checked.
    const int64_t indice = grade.ConfiguracaoDa(registro.Posicao);
    const Configuracao& configuracao = grade.Configuracoes[indice];
    ObjetoJson json;
    json.Texto("passo", "experimento")
        .Booleano("recusado", false)
        .Texto("grade", grade.Impressao)
        .Inteiro("execucoes_grade", grade.NumExecucoes())
        .Inteiro("configuracoes", static_cast<int64_t>(grade.Configuracoes.size()))
        .Inteiro("posicao", registro.Posicao)
        .Inteiro("configuracao", indice + 1);
    AcrescentaConfiguracao(json, configuracao);
    json.Inteiro("semente", registro.Semente);
    // Both keys or neither, as LeExecucao expects. A run made without a share has none.
    if (parte) json.Inteiro("parte", parte->Indice).Inteiro("partes", parte->Total);
    for (const CampoResultado& campo : Campos) campo.Escreve(json, campo.Chave, registro, textos);
    if (aviso) json.Texto("aviso", *aviso);
    return json;
}

// Hands each run to `recebe` in the order of the lines. Returns nothing when the input ends at a
// line end or is empty, otherwise the byte offset where the unfinished last line starts. That last
// piece is not parsed, even if its JSON happens to be complete.
std::optional<int64_t> LeArquivoExecucoes(
    const std::string& nomeArquivo,
    const std::function<void(const ExecucaoLida& execucao, int64_t linha)>& recebe) {
    const Leitura leitura(nomeArquivo);
    std::string lido;             // the bytes read and not yet handed out
    std::size_t inicioLinha = 0;  // where the next line starts in `lido`
    std::size_t procurado = 0;    // how far `lido` is known to hold no line end
    // `numero` counts the lines ended so far, and `inicio` is the offset of the next line in the
    // whole input, unlike `inicioLinha`, which restarts whenever the buffer is trimmed.
    int64_t numero = 0, inicio = 0;
    char bloco[65536];
    for (;;) {
        // Goes on from where the last search stopped, so a line that arrives in many reads is not
        // searched again from its start.
        const std::size_t fim = lido.find('\n', procurado);
        if (fim == std::string::npos) {
            // Tested before reading more, so the buffer holds at most one line of the maximum
            // length plus one block, 128 KB, however long the input's line is.
            if (lido.size() - inicioLinha > MaximoLinha)
                RecusaArquivo(nomeArquivo, numero + 1,
                              "a linha passa de " + FormataInteiro(MaximoLinha) +
                                  " bytes, muito mais que a de uma execução");
            // Done once per read and not once per line: the lines already handed out are dropped
            // together, and only the unfinished piece is moved to the front.
            lido.erase(0, inicioLinha);
            inicioLinha = 0;
            procurado = lido.size();
            const ssize_t n = ::read(leitura.Descritor, bloco, sizeof bloco);
            if (n < 0) {
                // A signal interrupted the read before any byte came. The loop finds no line end
                // in the unchanged buffer and reads again.
                if (errno == EINTR) continue;
                RecusaLeitura(nomeArquivo, TextoDoErroDoSistema(errno));
            }
            if (n == 0) {
                // Nothing is left over, so the input ended right after a line end or had no bytes
                // at all.
                if (lido.empty()) return std::nullopt;
                return inicio;  // cut off in its middle
            }
            lido.append(bloco, static_cast<std::size_t>(n));
            continue;
        }
        // A view into `lido`, good only until the buffer is next erased or appended to. LeExecucao
        // is done with it before that.
        std::string_view linha(lido.data() + inicioLinha, fim - inicioLinha);
        ++numero;
        // The test above sees only unfinished lines. One of 70000 bytes passes it after the first
        // 65536 and gets its end with the next block, so it is caught here.
        if (linha.size() > MaximoLinha)
            RecusaArquivo(nomeArquivo, numero,
                          "a linha passa de " + FormataInteiro(MaximoLinha) +
                              " bytes, muito mais que a de uma execução");
        // Counted before the '\r' is dropped, so the offset stays one of bytes in the input: "abc"
        // ended by "\r\n" advances it by 4 + 1 = 5.
        inicio += static_cast<int64_t>(linha.size()) + 1;
        inicioLinha = procurado = fim + 1;
        if (!linha.empty() && linha.back() == '\r') linha.remove_suffix(1);
        // Blank lines are skipped but have been counted, so the numbers in the messages match
        // those of a text editor.
        if (linha.find_first_not_of(" \t") == std::string_view::npos) continue;
        try {
            // `recebe` runs inside the try as well, so what the caller refuses about a run is
            // reported with this file and line.
            if (const std::optional<ExecucaoLida> execucao = LeExecucao(linha))
                recebe(*execucao, numero);
        } catch (const ErroArquivo&) {
            // Already names its own file and line, perhaps another file's when `recebe` reads one
            // itself, so it must not be wrapped again.
            throw;
        } catch (const ErroLumivarta& erro) {
            RecusaArquivo(nomeArquivo, numero, erro.what());
        } catch (const std::bad_alloc&) {
            // Memory asked for on account of the line, by the parsing or by tables `recebe` sizes
            // from its counts, is reported as a refusal of that line.
            RecusaArquivo(nomeArquivo, numero, "não há memória para o que a linha pede");
        }
    }
}

// Returns the first difference as an unfinished sentence, such as "\"camadas\" é A, e não B",
// which the caller completes with where the expected value comes from. Nothing is returned when
// the settings are the same.
std::optional<std::string> DiferencaDeConfiguracao(const Configuracao& lida,
                                                   const Configuracao& esperada) {
    if (lida.Camadas != esperada.Camadas)
        return "\"camadas\" é " + TextoTopologiaDasOcultas(lida.Camadas) + ", e não " +
               TextoTopologiaDasOcultas(esperada.Camadas);
    for (const ParametroConfiguracao& parametro : ParametrosConfiguracao()) {
        // Compared as the lines write them: a real to 15 significant digits.
        const std::string deLida = RealJson(parametro.Valor(lida));
        // At the written precision 0.1 + 0.2 and 0.3 are the same value, although their doubles
        // differ. Whole numbers go through the same text.
        const std::string deEsperada = RealJson(parametro.Valor(esperada));
        if (deLida != deEsperada)
            return "\"" + std::string(parametro.Chave) + "\" é " + deLida + ", e não " + deEsperada;
    }
    return std::nullopt;
}

void ConfereComAGrade(const ExecucaoLida& lida, const Grade& grade,
                      const std::vector<uint32_t>& sementes, int32_t numPadroes) {
    // Told apart from another grid: the fingerprint differs too, but the user should know why.
    const Precisao precisao = lida.Registro.PrecisaoDoTreino;
    if (precisao != grade.PrecisaoDoTreino)
        throw ErroLumivarta("a execução foi treinada em precisão " +
                            std::string(NomeDaPrecisao(precisao)) + " e esta grade é em precisão " +
                            std::string(NomeDaPrecisao(grade.PrecisaoDoTreino)) +
                            "; --retomar não mistura precisões");
    // Also what makes the indexing below sound: LeExecucao holds the position below the line's
    // number of runs, and from here on that number is the grid's.
    if (lida.Impressao != grade.Impressao || lida.ExecucoesGrade != grade.NumExecucoes() ||
        lida.NumConfiguracoes != static_cast<int64_t>(grade.Configuracoes.size()))
        throw ErroLumivarta(
            "a execução é de outra grade (outras listas, outras sementes ou outros "
            "arquivos de entrada); --retomar continua só a mesma grade");
    const RegistroExecucao& registro = lida.Registro;
    const int64_t indice = grade.ConfiguracaoDa(registro.Posicao);
    if (const auto diferenca = DiferencaDeConfiguracao(lida.Valores, grade.Configuracoes[indice]))
        throw ErroLumivarta(*diferenca + ": a posição " + FormataInteiro(registro.Posicao) +
                            " é da configuração " + FormataInteiro(indice + 1) + " da grade");
    // `sementes` must have the grid's NumSementes entries, in its order. With 3 seeds, position 7
    // takes the entry 7 % 3 = 1, the second.
    const uint32_t semente =
        sementes[static_cast<std::size_t>(registro.Posicao % grade.NumSementes)];
    if (registro.Semente != semente)
        throw ErroLumivarta("\"semente\" é " + FormataInteiro(registro.Semente) +
                            ", mas a posição " + FormataInteiro(registro.Posicao) +
                            " da grade é da semente " + FormataInteiro(semente));
    if (registro.NumPadroes != numPadroes)
        throw ErroLumivarta("\"num_padroes\" é " + FormataInteiro(registro.NumPadroes) +
                            ", mas a grade treina " + FormataInteiro(numPadroes) + " padrões");
}

// Compares everything the line says about the run except its share, since the same run may come
// from grids cut into different numbers of shares.
bool MesmaExecucao(const ExecucaoLida& a, const ExecucaoLida& b) {
    return a.Impressao == b.Impressao && a.ExecucoesGrade == b.ExecucoesGrade &&
           a.NumConfiguracoes == b.NumConfiguracoes && a.Registro.Posicao == b.Registro.Posicao &&
           a.Registro.Semente == b.Registro.Semente &&
           TextoDaConfiguracao(a.Valores) == TextoDaConfiguracao(b.Valores) &&
           TextoDosResultados(a.Registro, a.Textos) == TextoDosResultados(b.Registro, b.Textos) &&
           a.Aviso == b.Aviso;
}

namespace {

// A run's CSV line (MontaLinhaCsv), each column written as `celula` takes it from the column's
// heading and cell: the header and the rows are made by this one list, so they have the same
// columns.
template <typename Celula>
std::string LinhaDasColunas(const Configuracao& configuracao, int64_t indice,
                            const RegistroExecucao& registro, char separador, Celula celula) {
    std::vector<std::string> celulas;
    const auto coluna = [&](std::string_view cabecalho, const std::string& texto) {
        celulas.push_back(std::string(celula(cabecalho, texto)));
    };
    coluna("posicao", FormataInteiro(registro.Posicao));
    // `indice` counts from 0 and the column from 1, as in the JSON line.
    coluna("configuracao", FormataInteiro(indice + 1));
    coluna("camadas", TextoTopologiaDasOcultas(configuracao.Camadas));
    for (const ParametroConfiguracao& parametro : ParametrosConfiguracao()) {
        const long double valor = parametro.Valor(configuracao);
        coluna(parametro.Chave, parametro.Inteiro ? FormataInteiro(static_cast<int64_t>(valor))
                                                  : FormataGeral(valor, separador));
    }
    coluna("semente", FormataInteiro(registro.Semente));
    // Results without a cell, such as "dica" and "k", are in the JSON line only.
    for (const CampoResultado& campo : Campos)
        if (campo.Celula) coluna(campo.ColunaCsv, campo.Celula(registro, separador));
    return MontaLinhaCsv(celulas, separador);
}

}  // namespace

// The cells of a blank run are still made and then dropped, so every cell function and every
// parameter's Valor must accept a default-made record and setting.
std::string CabecalhoCsv(char separador) {
    // The headings do not depend on the run.
    return LinhaDasColunas(
        Configuracao{}, 0, RegistroExecucao{}, separador,
        [](std::string_view cabecalho, const std::string&) { return cabecalho; });
}

// `indice` is the place of `configuracao` in the grid, counted from 0. Nothing here checks that it
// matches the position in `registro`, so the caller must pass the two in agreement.
std::string LinhaCsv(const Configuracao& configuracao, int64_t indice,
                     const RegistroExecucao& registro, char separador) {
    return LinhaDasColunas(configuracao, indice, registro, separador,
                           [](std::string_view, const std::string& texto) { return texto; });
}
