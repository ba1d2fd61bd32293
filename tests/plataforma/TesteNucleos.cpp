// The processors a process may run on: the cgroup quota read from the files a kernel writes (each
// case a folder laid out as /, in tests/fixtures/cgroup), and the affinity mask cut to it.

#include <gtest/gtest.h>
#include <sched.h>

#include <cmath>
#include <optional>
#include <thread>
#include <vector>

#include "plataforma/Nucleos.h"

namespace {

struct CasoCota {
    const char* Nome;
    const char* Pasta;  // under tests/fixtures/cgroup
    std::optional<double> Cota;
};

const CasoCota CasosCota[] = {
    // cgroup v2: the service's own cpu.max; the slice above it has none.
    {"V2DoProprioCgroup", "v2", 1.5},
    // A quota of the slice limits the service below it, whose own is max.
    {"V2DoCgroupAcima", "v2-acima", 2.5},
    // A container's cgroup namespace: the process is at "/" of a hierarchy mounted where the
    // path has an escaped space.
    {"V2NoConteiner", "v2-conteiner", 2.0},
    // v1 beside v2: the cpu,cpuacct hierarchy holds the quota, the cpuset one (which has the
    // files too, but not the controller) and the unified one have none.
    {"V1Hibrido", "v1-hibrido", 3.0},
    // A container that sees only its own part of the hierarchy: the mount's root is its cgroup.
    {"V1NoConteinerMenosDeUm", "v1-conteiner", 0.5},
    {"SemCota", "sem-cota", std::nullopt},
    // Lines cut short, a quota that is no number, a period of 0, a cgroup outside the part
    // mounted: all passed over.
    {"ArquivosEstranhos", "estranho", std::nullopt},
    {"SemArquivos", "nenhuma", std::nullopt},
};

void PrintTo(const CasoCota& caso, std::ostream* saida) { *saida << caso.Nome; }

class CotaDoCgroupTeste : public ::testing::TestWithParam<CasoCota> {};

TEST_P(CotaDoCgroupTeste, LeACotaMenor) {
    const CasoCota& caso = GetParam();
    EXPECT_EQ(CotaDoCgroup(std::string(LUMIVARTA_FIXTURES "/cgroup/") + caso.Pasta), caso.Cota);
}

INSTANTIATE_TEST_SUITE_P(Casos, CotaDoCgroupTeste, ::testing::ValuesIn(CasosCota),
                         [](const auto& info) { return std::string(info.param.Nome); });

// The processors of the calling thread's mask.
std::vector<int> ProcessadoresDaMascara() {
    cpu_set_t mascara;
    CPU_ZERO(&mascara);
    EXPECT_EQ(sched_getaffinity(0, sizeof mascara, &mascara), 0);
    std::vector<int> processadores;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &mascara)) processadores.push_back(cpu);
    return processadores;
}

TEST(NucleosDisponiveis, ContaAMascaraDeAfinidadeCortadaPelaCota) {
    const std::vector<int> processadores = ProcessadoresDaMascara();
    ASSERT_FALSE(processadores.empty());
    const std::optional<double> cota = CotaDoCgroup();
    const auto esperado = [&](int naMascara) {
        return cota ? std::max(1, std::min(naMascara, static_cast<int>(std::floor(*cota))))
                    : naMascara;
    };
    EXPECT_EQ(NucleosDisponiveis(), esperado(static_cast<int>(processadores.size())));

    // A thread of its own, so the test's mask stays as it was: first its first two processors
    // (one on a machine of one), then only one.
    for (const std::size_t quantos : {std::size_t{2}, std::size_t{1}}) {
        const std::size_t usados = std::min(quantos, processadores.size());
        int contados = 0;
        std::thread([&] {
            cpu_set_t mascara;
            CPU_ZERO(&mascara);
            for (std::size_t i = 0; i < usados; ++i) CPU_SET(processadores[i], &mascara);
            if (sched_setaffinity(0, sizeof mascara, &mascara) == 0)
                contados = NucleosDisponiveis();
        }).join();
        EXPECT_EQ(contados, esperado(static_cast<int>(usados))) << quantos;
    }
}

}  // namespace
