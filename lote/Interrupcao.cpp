#include "lote/Interrupcao.h"

#include <atomic>
#include <csignal>

#include "plataforma/Temporarios.h"

namespace {

std::atomic<int32_t> Sinais{0};       // signals received
std::atomic<int32_t> Ultimo{0};       // the last signal's number
PedidoInterrupcao Primeiro, Segundo;  // asked at the first and the second signal
static_assert(std::atomic<int32_t>::is_always_lock_free);

// Touches only lock-free atomics, and at the third signal removes the new file of a save under way
// and takes the default action: safe in a handler.
extern "C" void Recebe(int sinal) {
    Ultimo.store(sinal, std::memory_order_relaxed);
    const int32_t contagem = Sinais.fetch_add(1, std::memory_order_relaxed) + 1;
    if (contagem == 1) Primeiro.Pede();
    if (contagem == 2) Segundo.Pede();
    if (contagem >= 3) {
        RemoveTemporariosPendentes();
        std::signal(sinal, SIG_DFL);
        std::raise(sinal);
    }
}

}  // namespace

namespace Interrupcao {

void Instala() {
    Sinais.store(0);
    Ultimo.store(0);
    Primeiro.Retira();
    Segundo.Retira();
    struct sigaction acao = {};
    acao.sa_handler = Recebe;
    sigemptyset(&acao.sa_mask);
    acao.sa_flags = SA_RESTART;  // a write to a pipe or a file goes on after the handler
    sigaction(SIGINT, &acao, nullptr);
    sigaction(SIGTERM, &acao, nullptr);
}

int32_t Contagem() { return Sinais.load(std::memory_order_relaxed); }
int32_t UltimoSinal() { return Ultimo.load(std::memory_order_relaxed); }
const PedidoInterrupcao& PrimeiroPedido() { return Primeiro; }
const PedidoInterrupcao& SegundoPedido() { return Segundo; }

}  // namespace Interrupcao
