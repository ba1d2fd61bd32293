#include "plataforma/Nucleos.h"

#include <sched.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string_view>
#include <thread>
#include <vector>

namespace {

// The file `caminho` whole, or none when it cannot be read or holds more than `maximo` bytes
// (no file the kernel writes here is that long).
std::optional<std::string> LeArquivo(const std::string& caminho, std::size_t maximo) {
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> arquivo(std::fopen(caminho.c_str(), "rb"),
                                                                  std::fclose);
    if (!arquivo) return std::nullopt;
    std::string conteudo;
    char bloco[4096];
    std::size_t lidos;
    while ((lidos = std::fread(bloco, 1, sizeof bloco, arquivo.get())) > 0) {
        conteudo.append(bloco, lidos);
        if (conteudo.size() > maximo) return std::nullopt;
    }
    if (std::ferror(arquivo.get())) return std::nullopt;
    return conteudo;
}

std::vector<std::string_view> Divide(std::string_view texto, char separador) {
    std::vector<std::string_view> partes;
    for (std::size_t inicio = 0;;) {
        const std::size_t fim = texto.find(separador, inicio);
        partes.push_back(texto.substr(inicio, fim - inicio));
        if (fim == std::string_view::npos) return partes;
        inicio = fim + 1;
    }
}

bool Contem(std::string_view lista, std::string_view item) {
    const std::vector<std::string_view> itens = Divide(lista, ',');
    return std::find(itens.begin(), itens.end(), item) != itens.end();
}

// A whole number of 1 or more in plain digits, the line end after it allowed.
std::optional<uint64_t> LePositivo(std::string_view texto) {
    while (!texto.empty() && (texto.back() == '\n' || texto.back() == ' ')) texto.remove_suffix(1);
    uint64_t valor = 0;
    const auto lido = std::from_chars(texto.data(), texto.data() + texto.size(), valor);
    if (texto.empty() || lido.ec != std::errc() || lido.ptr != texto.data() + texto.size() ||
        valor == 0)
        return std::nullopt;
    return valor;
}

// A path of mountinfo with its escapes (\040 for a space) undone.
std::string SemEscapes(std::string_view texto) {
    std::string caminho;
    for (std::size_t i = 0; i < texto.size(); ++i) {
        const auto octal = [&](std::size_t j) { return texto[j] >= '0' && texto[j] <= '7'; };
        if (texto[i] == '\\' && i + 3 < texto.size() && octal(i + 1) && octal(i + 2) &&
            octal(i + 3)) {
            caminho += static_cast<char>((texto[i + 1] - '0') * 64 + (texto[i + 2] - '0') * 8 +
                                         (texto[i + 3] - '0'));
            i += 3;
        } else {
            caminho += texto[i];
        }
    }
    return caminho;
}

// One cgroup hierarchy mounted: where, and which part of the hierarchy is seen there.
struct Montagem {
    bool Versao2 = false;  // cgroup2; else a v1 hierarchy with the cpu controller
    std::string Raiz;      // the hierarchy's folder mounted, "/" for its root
    std::string Ponto;     // where it is mounted
};

// The cgroup mounts of mountinfo that can hold a CPU quota.
std::vector<Montagem> Montagens(std::string_view mountinfo) {
    std::vector<Montagem> montagens;
    for (const std::string_view linha : Divide(mountinfo, '\n')) {
        const std::vector<std::string_view> campos = Divide(linha, ' ');
        // id, parent, major:minor, root, mount point, options, optional fields, "-", type,
        // source, super options.
        const auto traco =
            std::find(campos.begin() + std::min<std::size_t>(campos.size(), 6), campos.end(), "-");
        if (campos.size() < 6 || campos.end() - traco < 4) continue;
        const std::string_view tipo = traco[1], opcoes = traco[3];
        Montagem montagem;
        if (tipo == "cgroup2")
            montagem.Versao2 = true;
        else if (tipo != "cgroup" || !Contem(opcoes, "cpu"))
            continue;
        montagem.Raiz = SemEscapes(campos[3]);
        montagem.Ponto = SemEscapes(campos[4]);
        montagens.push_back(std::move(montagem));
    }
    return montagens;
}

// The cgroup path of the process in a v2 hierarchy (the line "0::PATH") or in the v1 hierarchy
// of the cpu controller.
std::optional<std::string> CaminhoDoProcesso(std::string_view cgroup, bool versao2) {
    for (const std::string_view linha : Divide(cgroup, '\n')) {
        const std::size_t um = linha.find(':');
        const std::size_t dois = linha.find(':', um == std::string_view::npos ? um : um + 1);
        if (dois == std::string_view::npos) continue;
        const std::string_view id = linha.substr(0, um);
        const std::string_view controladores = linha.substr(um + 1, dois - um - 1);
        if (versao2 ? id == "0" && controladores.empty() : Contem(controladores, "cpu"))
            return std::string(linha.substr(dois + 1));
    }
    return std::nullopt;
}

// The quota set in the cgroup folder `pasta`, in processors, or none.
std::optional<double> CotaDaPasta(const std::string& pasta, bool versao2) {
    std::optional<uint64_t> cota, periodo;
    if (versao2) {
        // "max 100000" for none, or "150000 100000".
        const std::optional<std::string> max = LeArquivo(pasta + "/cpu.max", 256);
        if (!max) return std::nullopt;
        const std::size_t espaco = max->find(' ');
        if (espaco == std::string::npos) return std::nullopt;
        cota = LePositivo(std::string_view(*max).substr(0, espaco));
        periodo = LePositivo(std::string_view(*max).substr(espaco + 1));
    } else {
        // -1 for none.
        const std::optional<std::string> textoCota = LeArquivo(pasta + "/cpu.cfs_quota_us", 256);
        const std::optional<std::string> textoPeriodo =
            LeArquivo(pasta + "/cpu.cfs_period_us", 256);
        if (!textoCota || !textoPeriodo) return std::nullopt;
        cota = LePositivo(*textoCota);
        periodo = LePositivo(*textoPeriodo);
    }
    if (!cota || !periodo) return std::nullopt;
    return static_cast<double>(*cota) / static_cast<double>(*periodo);
}

}  // namespace

std::optional<double> CotaDoCgroup(const std::string& raiz) {
    // A host with thousands of mounts writes a few hundred kilobytes.
    const std::optional<std::string> mountinfo = LeArquivo(raiz + "/proc/self/mountinfo", 1 << 24);
    const std::optional<std::string> cgroup = LeArquivo(raiz + "/proc/self/cgroup", 1 << 20);
    if (!mountinfo || !cgroup) return std::nullopt;
    std::optional<double> menor;
    for (const Montagem& montagem : Montagens(*mountinfo)) {
        const std::optional<std::string> caminho = CaminhoDoProcesso(*cgroup, montagem.Versao2);
        if (!caminho) continue;
        // The process's cgroup as seen under the mount point; one outside the part mounted here
        // is not seen here.
        std::string relativo;
        if (montagem.Raiz == "/")
            relativo = *caminho == "/" ? "" : *caminho;
        else if (*caminho == montagem.Raiz)
            relativo = "";
        else if (caminho->starts_with(montagem.Raiz + "/"))
            relativo = caminho->substr(montagem.Raiz.size());
        else
            continue;
        // From the process's cgroup up to the mount point: a quota above limits those below.
        std::string pasta = raiz + montagem.Ponto + relativo;
        const std::size_t topo = (raiz + montagem.Ponto).size();
        for (;;) {
            if (const std::optional<double> cota = CotaDaPasta(pasta, montagem.Versao2))
                menor = std::min(menor.value_or(*cota), *cota);
            const std::size_t barra = pasta.rfind('/');
            if (pasta.size() <= topo || barra == std::string::npos || barra < topo) break;
            pasta.resize(barra);
        }
    }
    return menor;
}

int32_t NucleosDisponiveis() {
    int32_t nucleos = 0;
    // The mask of a machine with more processors than a cpu_set_t holds needs a larger one.
    for (int maximo = CPU_SETSIZE; maximo <= (1 << 16) && nucleos == 0; maximo *= 2) {
        cpu_set_t* mascara = CPU_ALLOC(maximo);
        if (!mascara) break;
        const std::size_t tamanho = CPU_ALLOC_SIZE(maximo);
        CPU_ZERO_S(tamanho, mascara);
        if (sched_getaffinity(0, tamanho, mascara) == 0) nucleos = CPU_COUNT_S(tamanho, mascara);
        CPU_FREE(mascara);
    }
    if (nucleos <= 0) nucleos = static_cast<int32_t>(std::thread::hardware_concurrency());
    if (const std::optional<double> cota = CotaDoCgroup())
        nucleos = std::min(nucleos, static_cast<int32_t>(std::min(std::floor(*cota), 1e6)));
    return std::max(nucleos, 1);
}
