#include "varredura/RegistroExecucao.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string_view>

#include "plataforma/ArquivoTexto.h"
#include "plataforma/ErroSistema.h"
#include "plataforma/Erros.h"
#include "plataforma/LeituraJson.h"
#include "plataforma/TabelaCsv.h"
#include "plataforma/TextoNumero.h"
#include "tipos/TiposRede.h"

long double RegistroExecucao::TaxaAcerto() const {
    return Variantes == 0 ? 0.0L : static_cast<long double>(VariantesCertas) / Variantes;
}

double ErroComoEscrito(long double erro) {
    if (!std::isfinite(erro)) return std::numeric_limits<double>::quiet_NaN();
    return static_cast<double>(LeReal(RealJson(erro)));
}

namespace {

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
    const long double valor = membro.Numero;
    if (membro.Tipo != TipoJson::Numero || valor != std::floor(valor) || valor < minimo ||
        valor > maximo)
        throw ErroLumivarta("\"" + chave + "\" deve ser um número inteiro de " +
                            FormataInteiro(minimo) + " a " + FormataInteiro(maximo));
    return static_cast<int64_t>(valor);
}

double Real(const ValorJson& objeto, const std::string& chave) {
    const long double valor = Membro(objeto, chave, TipoJson::Numero, "um número").Numero;
    if (std::fabs(valor) > std::numeric_limits<double>::max())
        throw ErroLumivarta("\"" + chave + "\" é grande demais");
    return static_cast<double>(valor);
}

bool Booleano(const ValorJson& objeto, const std::string& chave) {
    return Membro(objeto, chave, TipoJson::Booleano, "true ou false").Booleano;
}

constexpr int64_t Muitas = int64_t{1} << 40;  // more runs than any grid holds

int32_t NumPadroes(const ValorJson& objeto) {
    return static_cast<int32_t>(Inteiro(objeto, "num_padroes", 0, INT32_MAX));
}

std::string UmOuZero(bool valor) { return valor ? "1" : "0"; }

// One result of a run: its key in the run's JSON line and how the line writes it, its column and
// cell in the CSV (none when the CSV leaves it out), and how a read line's value is checked and
// kept (none when it is not read back). Lines are read in the rows' order, so a check may use
// the results before it.
struct CampoResultado {
    std::string_view Chave;
    void (*Escreve)(ObjetoJson& json, std::string_view chave, const RegistroExecucao& registro,
                    const TextosExecucao& textos);
    std::string_view ColunaCsv = {};
    std::string (*Celula)(const RegistroExecucao& registro, char separador) = nullptr;
    void (*Le)(const ValorJson& objeto, const std::string& chave,
               RegistroExecucao& registro) = nullptr;
};

// Every result, in the order of the JSON line. A new one is a row here, its member of
// RegistroExecucao, the line of ExecutaExecucao that sets it, and its key in the README. (The
// rows' functions take their parameters' types from CampoResultado.)
constexpr CampoResultado Campos[] = {
    {.Chave = "rodadas",
     .Escreve = [](auto& json, auto chave, auto& r, auto&) { json.Inteiro(chave, r.Rodadas); },
     .ColunaCsv = "rodadas",
     .Celula = [](auto& r, char) { return FormataInteiro(r.Rodadas); },
     .Le = [](auto& objeto, auto& chave,
              auto& r) { r.Rodadas = static_cast<int32_t>(Inteiro(objeto, chave, 0, INT32_MAX)); }},
    {.Chave = "taxa_alcancada",
     .Escreve = [](auto& json, auto chave, auto& r,
                   auto&) { json.Booleano(chave, r.TaxaAlcancada); },
     .ColunaCsv = "taxa_alcancada",
     .Celula = [](auto& r, char) { return UmOuZero(r.TaxaAlcancada); },
     .Le = [](auto& objeto, auto& chave, auto& r) { r.TaxaAlcancada = Booleano(objeto, chave); }},
    {.Chave = "divergiu",
     .Escreve = [](auto& json, auto chave, auto& r, auto&) { json.Booleano(chave, r.Divergiu); },
     .ColunaCsv = "divergiu",
     .Celula = [](auto& r, char) { return UmOuZero(r.Divergiu); },
     .Le = [](auto& objeto, auto& chave, auto& r) { r.Divergiu = Booleano(objeto, chave); }},
    {.Chave = "erro_medio",
     .Escreve = [](auto& json, auto chave, auto&,
                   auto& textos) { json.Texto(chave, textos.ErroMedio); }},
    {.Chave = "erro_medio_valor",
     .Escreve = [](auto& json, auto chave, auto& r, auto&) { json.Real(chave, r.ErroMedio); },
     .ColunaCsv = "erro_medio",
     // A diverged run has no error: an empty cell, which every plotting tool reads as missing.
     .Celula =
         [](auto& r, char separador) {
             return r.Divergiu ? std::string() : FormataGeral(r.ErroMedio, separador);
         },
     .Le =
         [](auto& objeto, auto& chave, auto& r) {
             if (r.Divergiu != (objeto[chave].Tipo == TipoJson::Nulo))
                 throw ErroLumivarta("\"" + chave +
                                     "\" deve ser null só quando \"divergiu\" é true");
             r.ErroMedio =
                 r.Divergiu ? std::numeric_limits<double>::quiet_NaN() : Real(objeto, chave);
         }},
    {.Chave = "dica",
     .Escreve = [](auto& json, auto chave, auto&,
                   auto& textos) { json.Texto(chave, textos.Dica); }},
    {.Chave = "padroes_certos",
     .Escreve = [](auto& json, auto chave, auto& r,
                   auto&) { json.Inteiro(chave, r.PadroesCertos); },
     .ColunaCsv = "padroes_certos",
     .Celula = [](auto& r, char) { return FormataInteiro(r.PadroesCertos); },
     .Le =
         [](auto& objeto, auto& chave, auto& r) {
             r.PadroesCertos = static_cast<int32_t>(Inteiro(objeto, chave, 0, NumPadroes(objeto)));
         }},
    {.Chave = "num_padroes",
     .Escreve = [](auto& json, auto chave, auto& r, auto&) { json.Inteiro(chave, r.NumPadroes); },
     .ColunaCsv = "num_padroes",
     .Celula = [](auto& r, char) { return FormataInteiro(r.NumPadroes); },
     .Le = [](auto& objeto, auto&, auto& r) { r.NumPadroes = NumPadroes(objeto); }},
    {.Chave = "acerto",
     .Escreve =
         [](auto& json, auto chave, auto& r, auto&) {
             json.Real(chave, r.NumPadroes == 0
                                  ? 0.0L
                                  : static_cast<long double>(r.PadroesCertos) / r.NumPadroes);
         }},
    {.Chave = "k", .Escreve = [](auto& json, auto chave, auto&, auto&) { json.Inteiro(chave, 1); }},
    {.Chave = "variantes",
     .Escreve = [](auto& json, auto chave, auto& r, auto&) { json.Inteiro(chave, r.Variantes); },
     .Le = [](auto& objeto, auto& chave,
              auto& r) { r.Variantes = Inteiro(objeto, chave, 0, Muitas); }},
    {.Chave = "variantes_certas",
     .Escreve = [](auto& json, auto chave, auto& r,
                   auto&) { json.Inteiro(chave, r.VariantesCertas); },
     .Le = [](auto& objeto, auto& chave,
              auto& r) { r.VariantesCertas = Inteiro(objeto, chave, 0, r.Variantes); }},
    {.Chave = "taxa_acerto",
     .Escreve = [](auto& json, auto chave, auto& r, auto&) { json.Real(chave, r.TaxaAcerto()); },
     .ColunaCsv = "taxa_acerto",
     .Celula = [](auto& r, char separador) { return FormataGeral(r.TaxaAcerto(), separador); }},
    {.Chave = "precisao",
     .Escreve = [](auto& json, auto chave, auto& r,
                   auto&) { json.Texto(chave, NomeDaPrecisao(r.PrecisaoDoTreino)); },
     .ColunaCsv = "precisao",
     .Celula = [](auto& r, char) { return std::string(NomeDaPrecisao(r.PrecisaoDoTreino)); },
     .Le =
         [](auto& objeto, auto& chave, auto& r) {
             // A line written before there was a choice is of an exact run.
             r.PrecisaoDoTreino = Precisao::Exata;
             if (!objeto.Tem(chave)) return;
             const std::optional<Precisao> precisao =
                 PrecisaoDoNome(Membro(objeto, chave, TipoJson::Texto, "um texto").Texto);
             if (!precisao)
                 throw ErroLumivarta("\"" + chave + "\" deve ser \"exata\" ou \"dupla\"");
             r.PrecisaoDoTreino = *precisao;
         }},
    // null, and an empty cell, without a test set (and in a line written before there were test
    // sets).
    {.Chave = "acerto_teste",
     .Escreve =
         [](auto& json, auto chave, auto& r, auto&) {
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
         [](auto& objeto, auto& chave, auto& r) {
             if (!objeto.Tem(chave) || objeto[chave].Tipo == TipoJson::Nulo) return;
             const double acerto = Real(objeto, chave);
             if (!(acerto >= 0 && acerto <= 1))
                 throw ErroLumivarta("\"" + chave + "\" deve ser null ou um número de 0 a 1");
             r.AcertoTeste = acerto;
         }},
};

// The run of one line, or nothing for another line of an experiment. Throws ErroLumivarta.
std::optional<ExecucaoLida> LeExecucao(std::string_view linha) {
    const ValorJson objeto = LeJson(linha);
    if (objeto.Tipo != TipoJson::Objeto) throw ErroLumivarta("a linha não é um objeto JSON");
    const std::string passo = Membro(objeto, "passo", TipoJson::Texto, "um texto").Texto;
    if (passo == "configuracao" || passo == "resumo") return std::nullopt;
    if (passo != "experimento")
        throw ErroLumivarta("a linha é de um passo \"" + passo + "\", não de um experimento");
    if (Booleano(objeto, "recusado")) return std::nullopt;

    ExecucaoLida execucao;
    execucao.Impressao = Membro(objeto, "grade", TipoJson::Texto, "um texto").Texto;
    execucao.ExecucoesGrade = Inteiro(objeto, "execucoes_grade", 1, Muitas);
    execucao.NumConfiguracoes = Inteiro(objeto, "configuracoes", 1, execucao.ExecucoesGrade);
    if (execucao.ExecucoesGrade % execucao.NumConfiguracoes != 0)
        throw ErroLumivarta("\"execucoes_grade\" não é um múltiplo de \"configuracoes\"");
    RegistroExecucao& registro = execucao.Registro;
    registro.Posicao = Inteiro(objeto, "posicao", 0, execucao.ExecucoesGrade - 1);
    const int64_t porConfiguracao = execucao.ExecucoesGrade / execucao.NumConfiguracoes;
    if (Inteiro(objeto, "configuracao", 1, execucao.NumConfiguracoes) !=
        registro.Posicao / porConfiguracao + 1)
        throw ErroLumivarta("\"configuracao\" não é a da posição");

    Configuracao& valores = execucao.Valores;
    const ValorJson& camadas = Membro(objeto, "camadas", TipoJson::Lista, "uma lista");
    if (camadas.Lista.empty() || camadas.Lista.size() > MaximoCamadasOcultas)
        throw ErroLumivarta("\"camadas\" deve ter de 1 a " + FormataInteiro(MaximoCamadasOcultas) +
                            " camadas");
    for (const ValorJson& nos : camadas.Lista) {
        if (nos.Tipo != TipoJson::Numero || nos.Numero != std::floor(nos.Numero) ||
            nos.Numero < 1 || nos.Numero > MaximoNosOcultos)
            throw ErroLumivarta("cada item de \"camadas\" deve ser um número inteiro de 1 a " +
                                FormataInteiro(MaximoNosOcultos));
        valores.Camadas.push_back(static_cast<int32_t>(nos.Numero));
    }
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

    registro.Semente = static_cast<uint32_t>(Inteiro(objeto, "semente", 0, UINT32_MAX));
    if (objeto.Tem("parte")) {
        ParteGrade parte;
        parte.Total = static_cast<int32_t>(Inteiro(objeto, "partes", 1, INT32_MAX));
        parte.Indice = static_cast<int32_t>(Inteiro(objeto, "parte", 0, parte.Total - 1));
        execucao.Parte = parte;
    }
    for (const CampoResultado& campo : Campos)
        if (campo.Le) campo.Le(objeto, std::string(campo.Chave), registro);
    if (objeto.Tem("aviso"))
        execucao.Aviso = Membro(objeto, "aviso", TipoJson::Texto, "um texto").Texto;
    return execucao;
}

[[noreturn]] void RecusaArquivo(const std::string& nomeArquivo, int64_t linha,
                                const std::string& mensagem) {
    throw ErroArquivo(
        nomeArquivo, static_cast<int>(linha),
        "Arquivo \"" + nomeArquivo + "\", linha " + FormataInteiro(linha) + ": " + mensagem + ".");
}

}  // namespace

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
    if (parte) json.Inteiro("parte", parte->Indice).Inteiro("partes", parte->Total);
    for (const CampoResultado& campo : Campos) campo.Escreve(json, campo.Chave, registro, textos);
    if (aviso) json.Texto("aviso", *aviso);
    return json;
}

std::optional<int64_t> LeArquivoExecucoes(
    const std::string& nomeArquivo,
    const std::function<void(const ExecucaoLida& execucao, int64_t linha)>& recebe) {
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> arquivo(
        std::fopen(nomeArquivo.c_str(), "rb"), std::fclose);
    if (!arquivo)
        throw ErroArquivo(nomeArquivo, 0,
                          "Não foi possível ler o arquivo \"" + nomeArquivo +
                              "\": " + TextoDoErroDoSistema(errno) + ".");
    char* bloco = nullptr;
    std::size_t capacidade = 0;
    const std::unique_ptr<char*, void (*)(char**)> liberaBloco(&bloco,
                                                               [](char** b) { std::free(*b); });
    int64_t numero = 0, inicio = 0;
    for (;;) {
        errno = 0;
        const ssize_t lidos = ::getline(&bloco, &capacidade, arquivo.get());
        if (lidos < 0) {
            if (errno != 0 && !std::feof(arquivo.get()))
                throw ErroArquivo(nomeArquivo, 0,
                                  "Não foi possível ler o arquivo \"" + nomeArquivo +
                                      "\": " + TextoDoErroDoSistema(errno) + ".");
            return std::nullopt;
        }
        ++numero;
        std::string_view linha(bloco, static_cast<std::size_t>(lidos));
        if (linha.back() != '\n') return inicio;
        linha.remove_suffix(1);
        if (!linha.empty() && linha.back() == '\r') linha.remove_suffix(1);
        inicio += lidos;
        if (linha.find_first_not_of(" \t") == std::string_view::npos) continue;
        try {
            if (const std::optional<ExecucaoLida> execucao = LeExecucao(linha))
                recebe(*execucao, numero);
        } catch (const ErroArquivo&) {
            throw;
        } catch (const ErroLumivarta& erro) {
            RecusaArquivo(nomeArquivo, numero, erro.what());
        }
    }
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
    coluna("configuracao", FormataInteiro(indice + 1));
    coluna("camadas", TextoTopologiaDasOcultas(configuracao.Camadas));
    for (const ParametroConfiguracao& parametro : ParametrosConfiguracao()) {
        const long double valor = parametro.Valor(configuracao);
        coluna(parametro.Chave, parametro.Inteiro ? FormataInteiro(static_cast<int64_t>(valor))
                                                  : FormataGeral(valor, separador));
    }
    coluna("semente", FormataInteiro(registro.Semente));
    for (const CampoResultado& campo : Campos)
        if (campo.Celula) coluna(campo.ColunaCsv, campo.Celula(registro, separador));
    return MontaLinhaCsv(celulas, separador);
}

}  // namespace

std::string CabecalhoCsv(char separador) {
    // The headings do not depend on the run.
    return LinhaDasColunas(
        Configuracao{}, 0, RegistroExecucao{}, separador,
        [](std::string_view cabecalho, const std::string&) { return cabecalho; });
}

std::string LinhaCsv(const Configuracao& configuracao, int64_t indice,
                     const RegistroExecucao& registro, char separador) {
    return LinhaDasColunas(configuracao, indice, registro, separador,
                           [](std::string_view, const std::string& texto) { return texto; });
}
