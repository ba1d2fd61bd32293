#include "varredura/TabelaGrade.h"

#include <algorithm>
#include <functional>

#include "lote/Passos.h"
#include "plataforma/TextoNumero.h"
#include "plataforma/Utf8.h"

namespace {

// The columns `texto` takes: its characters, not its bytes, so "é" takes one.
std::size_t Colunas(const std::string& texto) {
    std::size_t colunas = 0;
    for (std::size_t i = 0; i < texto.size(); ++colunas)
        i += std::max<std::size_t>(DecodificaUtf8(texto, i).Tamanho, 1);
    return colunas;
}

std::string Alinha(const std::string& texto, std::size_t largura) {
    const std::size_t colunas = Colunas(texto);
    return colunas >= largura ? texto : std::string(largura - colunas, ' ') + texto;
}

// The median of the values counted in `contagem` (value -> how many times), or nothing for none.
// The median of an even count is the mean of the two middle values.
template <typename Valor>
std::optional<long double> Mediana(const std::map<Valor, int64_t>& contagem) {
    int64_t total = 0;
    for (const auto& [valor, vezes] : contagem) total += vezes;
    if (total == 0) return std::nullopt;
    const int64_t baixo = (total - 1) / 2, alto = total / 2;  // 0-based ranks of the middle
    std::optional<long double> doBaixo;
    int64_t antes = 0;
    for (const auto& [valor, vezes] : contagem) {
        if (!doBaixo && baixo < antes + vezes) doBaixo = valor;
        if (alto < antes + vezes) return (*doBaixo + static_cast<long double>(valor)) / 2;
        antes += vezes;
    }
    return doBaixo;
}

std::optional<long double> Mediana(std::vector<double>& valores) {
    if (valores.empty()) return std::nullopt;
    std::sort(valores.begin(), valores.end());
    const std::size_t meio = valores.size() / 2;
    if (valores.size() % 2 == 1) return valores[meio];
    return (static_cast<long double>(valores[meio - 1]) + valores[meio]) / 2;
}

// Which of the four training parameters differ between the settings: only those get a column,
// the others are stated once above the table. Compared as the table writes them.
struct Variam {
    bool Momento = false, Aprendizado = false, TaxaErro = false, NumRodadas = false;
};

Variam QuaisVariam(const Grade& grade) {
    Variam variam;
    const Configuracao& primeira = grade.Configuracoes.front();
    for (const Configuracao& c : grade.Configuracoes) {
        variam.Momento |= FormataGeral(c.Momento, '.') != FormataGeral(primeira.Momento, '.');
        variam.Aprendizado |=
            FormataGeral(c.Aprendizado, '.') != FormataGeral(primeira.Aprendizado, '.');
        variam.TaxaErro |= FormataGeral(c.TaxaErro, '.') != FormataGeral(primeira.TaxaErro, '.');
        variam.NumRodadas |= c.NumRodadas != primeira.NumRodadas;
    }
    return variam;
}

std::string TextoTaxaErro(double taxa, char separador) {
    return taxa == 0 ? "desativada" : FormataGeral(taxa, separador) + "%";
}

std::string De(int64_t parte, int64_t todo) {
    return FormataInteiro(parte) + " de " + FormataInteiro(todo);
}

// a / b < c / d for counts, exactly; an empty row (b or d 0) is never compared.
bool Menor(int64_t a, int64_t b, int64_t c, int64_t d) { return a * d < c * b; }

}  // namespace

TabelaGrade::TabelaGrade(int64_t numConfiguracoes, int64_t numSementes)
    : Contagens(static_cast<std::size_t>(numConfiguracoes)), NumSementes(numSementes) {}

void TabelaGrade::Acrescenta(const RegistroExecucao& registro) {
    Contagem& contagem = Contagens[static_cast<std::size_t>(registro.Posicao / NumSementes)];
    ++contagem.Execucoes;
    ++TotalExecucoes;
    if (registro.Divergiu) {
        ++contagem.Divergiram;
        return;
    }
    contagem.TodosCertos += registro.TodosCertos();
    contagem.PelaTaxa += registro.TaxaAlcancada;
    // Room for every seed at once: a growing vector would hold up to three times as much while it
    // moves, and pages never written take no memory.
    if (contagem.Erros.empty()) contagem.Erros.reserve(static_cast<std::size_t>(NumSementes));
    contagem.Erros.push_back(registro.ErroMedio);
    ++contagem.Rodadas[registro.Rodadas];
    ++contagem.Acertos[registro.TaxaAcerto()];
}

std::vector<TabelaGrade::Linha> TabelaGrade::Linhas() {
    std::vector<Linha> linhas;
    for (Contagem& contagem : Contagens) {
        Linha linha;
        linha.Execucoes = contagem.Execucoes;
        linha.TodosCertos = contagem.TodosCertos;
        linha.PelaTaxa = contagem.PelaTaxa;
        linha.Divergiram = contagem.Divergiram;
        linha.Rodadas = Mediana(contagem.Rodadas);
        linha.Erro = Mediana(contagem.Erros);
        linha.Acerto = Mediana(contagem.Acertos);
        linhas.push_back(linha);
    }
    return linhas;
}

TabelaGrade::Melhores TabelaGrade::EscolheMelhores(const std::vector<Linha>& linhas) {
    // `melhor(i, j)` says whether row i beats row j; rows that `conta` refuses take no part.
    const auto escolhe = [&](const std::function<bool(const Linha&)>& conta,
                             const std::function<bool(const Linha&, const Linha&)>& melhor) {
        Melhor escolhido;
        for (std::size_t i = 0; i < linhas.size(); ++i) {
            if (!conta(linhas[i])) continue;
            if (!escolhido.Indice || melhor(linhas[i], linhas[*escolhido.Indice])) {
                escolhido.Indice = i;
                escolhido.Empatadas = 0;
            } else if (!melhor(linhas[*escolhido.Indice], linhas[i])) {
                ++escolhido.Empatadas;
            }
        }
        return escolhido;
    };
    const auto comExecucoes = [](const Linha& l) { return l.Execucoes > 0; };
    Melhores melhores;
    melhores.TodosCertos = escolhe(comExecucoes, [](const Linha& a, const Linha& b) {
        return Menor(b.TodosCertos, b.Execucoes, a.TodosCertos, a.Execucoes);
    });
    melhores.Divergiram = escolhe(comExecucoes, [](const Linha& a, const Linha& b) {
        return Menor(a.Divergiram, a.Execucoes, b.Divergiram, b.Execucoes);
    });
    melhores.Rodadas =
        escolhe([](const Linha& l) { return l.Rodadas.has_value(); },
                [](const Linha& a, const Linha& b) { return *a.Rodadas < *b.Rodadas; });
    melhores.Erro = escolhe([](const Linha& l) { return l.Erro.has_value(); },
                            [](const Linha& a, const Linha& b) { return *a.Erro < *b.Erro; });
    melhores.Acerto = escolhe([](const Linha& l) { return l.Acerto.has_value(); },
                              [](const Linha& a, const Linha& b) { return *a.Acerto > *b.Acerto; });
    return melhores;
}

std::string TabelaGrade::Texto(const Grade& grade, const RodapeTabela& rodape, char separador) {
    const std::vector<Linha> linhas = Linhas();
    const Variam variam = QuaisVariam(grade);
    const Configuracao& primeira = grade.Configuracoes.front();

    // The settings' values that every row shares.
    std::vector<std::string> comuns;
    if (!variam.Momento) comuns.push_back("momento " + FormataGeral(primeira.Momento, separador));
    if (!variam.Aprendizado)
        comuns.push_back("aprendizado " + FormataGeral(primeira.Aprendizado, separador));
    if (!variam.TaxaErro)
        comuns.push_back("taxa de erro " + TextoTaxaErro(primeira.TaxaErro, separador));
    if (!variam.NumRodadas)
        comuns.push_back(FormataInteiro(primeira.NumRodadas) + " rodadas pedidas");
    std::string texto =
        "Grade: " + FormataInteiro(static_cast<int64_t>(grade.Configuracoes.size())) +
        (grade.Configuracoes.size() == 1 ? " configuração, " : " configurações, ") +
        FormataInteiro(grade.NumSementes) +
        (grade.NumSementes == 1 ? " semente em cada" : " sementes em cada");
    for (std::size_t i = 0; i < comuns.size(); ++i)
        texto += (i == 0 ? "; em todas: " : ", ") + comuns[i];
    texto += ".\n";

    // The name of a setting in the summary: its number, its network and what varies.
    const auto nome = [&](std::size_t i) {
        const Configuracao& c = grade.Configuracoes[i];
        std::string texto = "nº " + FormataInteiro(static_cast<int64_t>(i) + 1) + " (" +
                            TextoTopologiaDasOcultas(c.Camadas);
        if (variam.Momento) texto += ", momento " + FormataGeral(c.Momento, separador);
        if (variam.Aprendizado) texto += ", aprendizado " + FormataGeral(c.Aprendizado, separador);
        if (variam.TaxaErro) texto += ", taxa de erro " + TextoTaxaErro(c.TaxaErro, separador);
        if (variam.NumRodadas) texto += ", " + FormataInteiro(c.NumRodadas) + " rodadas pedidas";
        return texto + ")";
    };
    const auto rodadas = [&](const std::optional<long double>& v) {
        return v ? FormataGeral(*v, separador) : std::string("-");
    };
    const auto erro = [&](const std::optional<long double>& v) {
        return v ? FormataFixo(*v, 14, separador) : std::string("-");
    };
    const auto acerto = [&](const std::optional<long double>& v) {
        return v ? TextoPercentual(*v, separador) : std::string("-");
    };

    // The cells, header first, then right-aligned in columns as wide as their widest cell.
    std::vector<std::vector<std::string>> celulas(1);
    const auto cabeca = [&](const char* titulo) { celulas.front().push_back(titulo); };
    cabeca("Nº");
    cabeca("Camadas");
    if (variam.Momento) cabeca("Momento");
    if (variam.Aprendizado) cabeca("Aprendizado");
    if (variam.TaxaErro) cabeca("Taxa de erro");
    if (variam.NumRodadas) cabeca("Rodadas pedidas");
    for (const char* titulo : {"Execuções", "Aprendem todos", "Rodadas", "Pela taxa", "Erro médio",
                               "Acerto com 1 trocada", "Divergiram"})
        cabeca(titulo);
    for (std::size_t i = 0; i < linhas.size(); ++i) {
        const Configuracao& c = grade.Configuracoes[i];
        const Linha& l = linhas[i];
        std::vector<std::string> linha = {FormataInteiro(static_cast<int64_t>(i) + 1),
                                          TextoTopologiaDasOcultas(c.Camadas)};
        if (variam.Momento) linha.push_back(FormataGeral(c.Momento, separador));
        if (variam.Aprendizado) linha.push_back(FormataGeral(c.Aprendizado, separador));
        if (variam.TaxaErro) linha.push_back(TextoTaxaErro(c.TaxaErro, separador));
        if (variam.NumRodadas) linha.push_back(FormataInteiro(c.NumRodadas));
        for (const std::string& celula :
             {FormataInteiro(l.Execucoes), De(l.TodosCertos, l.Execucoes), rodadas(l.Rodadas),
              FormataInteiro(l.PelaTaxa), erro(l.Erro), acerto(l.Acerto),
              FormataInteiro(l.Divergiram)})
            linha.push_back(celula);
        celulas.push_back(std::move(linha));
    }
    std::vector<std::size_t> larguras(celulas.front().size(), 0);
    for (const std::vector<std::string>& linha : celulas)
        for (std::size_t j = 0; j < linha.size(); ++j)
            larguras[j] = std::max(larguras[j], Colunas(linha[j]));
    for (const std::vector<std::string>& linha : celulas) {
        for (std::size_t j = 0; j < linha.size(); ++j)
            texto += (j > 0 ? "  " : "") + Alinha(linha[j], larguras[j]);
        texto += "\n";
    }
    texto +=
        "Rodadas, erro médio e acerto com 1 célula trocada: medianas das execuções que não "
        "divergiram.\n";

    const Melhores melhores = EscolheMelhores(linhas);
    const auto escreve = [&](const char* coluna, const Melhor& melhor,
                             const std::function<std::string(const Linha&)>& valor) {
        texto += std::string("  ") + coluna + ": ";
        if (!melhor.Indice) {
            texto += "nenhuma\n";
            return;
        }
        texto += nome(*melhor.Indice) + ", " + valor(linhas[*melhor.Indice]);
        if (melhor.Empatadas > 0)
            texto += ", empatada com mais " + FormataInteiro(melhor.Empatadas);
        texto += "\n";
    };
    texto += "Melhor configuração por coluna:\n";
    escreve("aprendem todos", melhores.TodosCertos,
            [](const Linha& l) { return De(l.TodosCertos, l.Execucoes); });
    escreve("menos rodadas", melhores.Rodadas, [&](const Linha& l) { return rodadas(l.Rodadas); });
    escreve("menor erro médio", melhores.Erro, [&](const Linha& l) { return erro(l.Erro); });
    escreve("maior acerto com 1 célula trocada", melhores.Acerto,
            [&](const Linha& l) { return acerto(l.Acerto); });
    escreve("menos divergências", melhores.Divergiram,
            [](const Linha& l) { return De(l.Divergiram, l.Execucoes); });

    texto += "Execuções: " + FormataInteiro(TotalExecucoes) + "\n";
    if (rodape.Parte)
        texto += "Parte " + FormataInteiro(rodape.Parte->Indice) + "/" +
                 FormataInteiro(rodape.Parte->Total) + " da grade de " +
                 FormataInteiro(grade.NumExecucoes()) + " execuções\n";
    if (rodape.NaoRodaram > 0 || rodape.Interrompido)
        texto += "Não rodaram: " + FormataInteiro(rodape.NaoRodaram) +
                 (rodape.Interrompido ? " (interrompido)" : "") + "\n";
    return texto;
}

std::vector<ObjetoJson> TabelaGrade::Json(const Grade& grade, const RodapeTabela& rodape) {
    const std::vector<Linha> linhas = Linhas();
    std::vector<ObjetoJson> objetos;
    const auto real = [](ObjetoJson& json, const char* chave, const std::optional<long double>& v) {
        if (v)
            json.Real(chave, *v);
        else
            json.Nulo(chave);
    };
    int64_t todosCertos = 0;
    for (std::size_t i = 0; i < linhas.size(); ++i) {
        const Configuracao& c = grade.Configuracoes[i];
        const Linha& l = linhas[i];
        todosCertos += l.TodosCertos;
        ObjetoJson json;
        json.Texto("passo", "configuracao")
            .Booleano("recusado", false)
            .Inteiro("configuracao", static_cast<int64_t>(i) + 1);
        AcrescentaConfiguracao(json, c);
        json.Inteiro("execucoes", l.Execucoes).Inteiro("todos_certos", l.TodosCertos);
        real(json, "mediana_rodadas", l.Rodadas);
        json.Inteiro("pela_taxa", l.PelaTaxa);
        real(json, "mediana_erro_medio", l.Erro);
        real(json, "mediana_taxa_acerto", l.Acerto);
        json.Inteiro("divergiram", l.Divergiram);
        objetos.push_back(std::move(json));
    }
    const Melhores melhores = EscolheMelhores(linhas);
    ObjetoJson resumo;
    resumo.Texto("passo", "resumo")
        .Booleano("recusado", false)
        .Inteiro("execucoes", TotalExecucoes)
        .Inteiro("execucoes_grade", grade.NumExecucoes())
        .Inteiro("configuracoes", static_cast<int64_t>(grade.Configuracoes.size()))
        .Inteiro("sementes", grade.NumSementes)
        .Inteiro("nao_rodaram", rodape.NaoRodaram)
        .Booleano("interrompido", rodape.Interrompido)
        .Inteiro("todos_certos", todosCertos);
    if (rodape.Parte)
        resumo.Inteiro("parte", rodape.Parte->Indice).Inteiro("partes", rodape.Parte->Total);
    for (const auto& [chave, melhor] : {std::pair{"melhor_todos_certos", melhores.TodosCertos},
                                        std::pair{"melhor_rodadas", melhores.Rodadas},
                                        std::pair{"melhor_erro_medio", melhores.Erro},
                                        std::pair{"melhor_taxa_acerto", melhores.Acerto},
                                        std::pair{"melhor_divergiram", melhores.Divergiram}}) {
        if (melhor.Indice)
            resumo.Inteiro(chave, static_cast<int64_t>(*melhor.Indice) + 1);
        else
            resumo.Nulo(chave);
    }
    if (rodape.Aviso) resumo.Texto("aviso", *rodape.Aviso);
    objetos.push_back(std::move(resumo));
    return objetos;
}
