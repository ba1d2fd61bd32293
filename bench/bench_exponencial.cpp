// The long check of ExponencialExata against the C library's expl, and the cost of both.
//
// bench_exponencial [milhões] [semente]: compares the bits of both over `milhões` million
// arguments (100 by default) of each of five kinds, drawn from `semente` (1 by default), prints
// the count of differences with the first few, and exits with 1 if there is any; then prints the
// time per call of each exponential and of the activation 1 / (1 + e^(-2 net)) with each, over
// arguments the activation sees. Pin it to one core for steady times:
// taskset -c 7 build/bench/bench_exponencial

#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "apoio/BitsReal.h"
#include "bench/Argumentos.h"
#include "learning/Ativacao.h"
#include "learning/ExponencialExata.h"
#include "plataforma/TextoNumero.h"

namespace {

std::string TextoBits(long double v) {
    const Bits b = BitsDe(v);
    return FormataHexa(b.SinalExpoente, 4) + ":" + FormataHexa(b.Mantissa >> 32, 8) +
           FormataHexa(b.Mantissa & 0xffffffff, 8);
}

// A way to draw arguments, named as the report shows it.
struct Sorteio {
    const char* Nome;
    long double (*Sorteia)(std::mt19937_64&);
};

// Sign, exponent and fraction uniform over all their values, the integer bit as the format
// requires (set unless the exponent is 0).
long double QualquerReal(std::mt19937_64& gerador) {
    const auto sinalExpoente = static_cast<uint16_t>(gerador());
    const uint64_t fracao = gerador() >> 1;
    const bool normal = (sinalExpoente & 0x7fff) != 0;
    return Real(sinalExpoente, fracao | (normal ? 0x8000000000000000 : 0));
}

// All 80 bits uniform: half of these are encodings the unit refuses as operands.
long double QuaisquerBits(std::mt19937_64& gerador) {
    return Real(static_cast<uint16_t>(gerador()), gerador());
}

// The exponents from 2^-80 to 2^15, where e^x is neither 1 nor 0 nor infinite.
long double ExpoenteUtil(std::mt19937_64& gerador) {
    constexpr uint16_t menor = 0x3faf, maior = 0x400e;
    const auto expoente = static_cast<uint16_t>(menor + gerador() % (maior - menor));
    return Real(expoente | (gerador() & 0x8000), gerador() | 0x8000000000000000);
}

// Where fscale rounds a subnormal result or the result nears the largest finite one: uniform
// in (-11400, -11355) or in (11355, 11357).
long double ExtremoDoResultado(std::mt19937_64& gerador) {
    const long double u = (gerador() >> 1) * 0x1p-63L;
    return gerador() & 1 ? -11400 + 45 * u : 11355 + 2 * u;
}

// -2 net for the nets a training run meets: uniform in (-100, 100).
long double ArgumentoDaAtivacao(std::mt19937_64& gerador) {
    return static_cast<int64_t>(gerador()) * 0x1p-63L * 100;
}

const Sorteio Sorteios[] = {
    {"qualquer real (sinal, expoente e mantissa uniformes)", QualquerReal},
    {"quaisquer 80 bits (também codificações inválidas)", QuaisquerBits},
    {"expoentes de 2^-80 a 2^15", ExpoenteUtil},
    {"e^x subnormal ou perto do estouro", ExtremoDoResultado},
    {"|x| < 100 (o que a ativação vê)", ArgumentoDaAtivacao},
};

// Compares both exponentials over `quantidade` arguments of one kind; returns the differences.
int64_t Compara(const Sorteio& sorteio, int64_t quantidade, std::mt19937_64& gerador) {
    int64_t diferencas = 0;
    for (int64_t i = 0; i < quantidade; ++i) {
        const long double x = sorteio.Sorteia(gerador);
        const long double nossa = ExponencialExata(x), biblioteca = expl(x);
        if (Iguais(nossa, biblioteca)) continue;
        if (++diferencas <= 5)
            std::fputs(("    x = " + TextoBits(x) + ": expl " + TextoBits(biblioteca) +
                        ", ExponencialExata " + TextoBits(nossa) + "\n")
                           .c_str(),
                       stdout);
    }
    return diferencas;
}

long double AtivacaoBiblioteca(long double net) { return Ativacao(net, ExponencialDaBiblioteca); }
long double AtivacaoNossa(long double net) { return Ativacao(net, ExponencialExata); }

// Nanoseconds per call of `Funcao` in one pass over `argumentos`, the calls independent of one
// another as those for the nodes of one layer are.
template <long double (*Funcao)(long double)>
double Passe(const std::vector<long double>& argumentos) {
    constexpr int voltas = 500;
    long double soma = 0;
    const auto inicio = std::chrono::steady_clock::now();
    for (int volta = 0; volta < voltas; ++volta)
        for (const long double x : argumentos) soma += Funcao(x);
    const double segundos =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
    volatile long double sumidouro = soma;
    (void)sumidouro;
    return segundos * 1e9 / (static_cast<double>(voltas) * argumentos.size());
}

double Mediana(std::vector<double> valores) {
    std::sort(valores.begin(), valores.end());
    return valores[valores.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const int64_t milhoes = LeContagem(argc > 1 ? argv[1] : nullptr, 100);
    const auto semente = static_cast<uint64_t>(LeContagem(argc > 2 ? argv[2] : nullptr, 1));
    if (!ExponencialExataDisponivel()) {
        std::fputs("bench_exponencial: a palavra de controle x87 não é a padrão\n", stderr);
        return 1;
    }

    std::mt19937_64 gerador(semente);
    int64_t total = 0;
    std::fputs(("ExponencialExata contra expl, " + FormataInteiro(milhoes) +
                " milhões de argumentos de cada tipo, semente " + FormataInteiro(semente) + "\n")
                   .c_str(),
               stdout);
    for (const Sorteio& sorteio : Sorteios) {
        const auto inicio = std::chrono::steady_clock::now();
        const int64_t diferencas = Compara(sorteio, milhoes * 1000000, gerador);
        const double segundos =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
        total += diferencas;
        std::fputs(("  " + std::string(sorteio.Nome) + ": " + FormataInteiro(diferencas) +
                    " diferenças (" + FormataFixo(segundos, 1, '.') + " s)\n")
                       .c_str(),
                   stdout);
        std::fflush(stdout);
    }
    std::fputs(("  total: " + FormataInteiro(total) + " diferenças\n").c_str(), stdout);

    // The four routines take turns, so that a change of clock or load touches them alike.
    std::vector<long double> nets(4096), expoentes(4096);
    std::mt19937_64 outro(semente + 1);
    for (size_t i = 0; i < nets.size(); ++i) {
        expoentes[i] = ArgumentoDaAtivacao(outro);
        nets[i] = -expoentes[i] / 2;
    }
    std::vector<double> biblioteca, nossa, ativacaoBiblioteca, ativacaoNossa;
    for (int passe = 0; passe < 15; ++passe) {
        biblioteca.push_back(Passe<ExponencialDaBiblioteca>(expoentes));
        nossa.push_back(Passe<ExponencialExata>(expoentes));
        ativacaoBiblioteca.push_back(Passe<AtivacaoBiblioteca>(nets));
        ativacaoNossa.push_back(Passe<AtivacaoNossa>(nets));
    }
    const auto linha = [](const char* nome, double biblioteca, double nossa) {
        return std::string("  ") + nome + ": expl " + FormataFixo(biblioteca, 1, '.') +
               " ns, ExponencialExata " + FormataFixo(nossa, 1, '.') + " ns (" +
               FormataFixo(biblioteca / nossa, 2, '.') + " vezes mais rápida)\n";
    };
    cpu_set_t nucleos;
    const bool fixado =
        sched_getaffinity(0, sizeof nucleos, &nucleos) == 0 && CPU_COUNT(&nucleos) == 1;
    std::fputs(
        (std::string("tempo por chamada, mediana de 15 passes alternados, net em (-50, 50)") +
         (fixado ? "" : " (fixe um núcleo com taskset -c 7 para tempos estáveis)") + "\n" +
         linha("e^x", Mediana(biblioteca), Mediana(nossa)) +
         linha("1 / (1 + e^(-2 net))", Mediana(ativacaoBiblioteca), Mediana(ativacaoNossa)))
            .c_str(),
        stdout);
    return total == 0 ? 0 : 1;
}
