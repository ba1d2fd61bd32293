#include "ui/LugarJanela.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <tuple>

namespace {

// The height of the main window's title bar and menu bar, and of another window's title bar.
constexpr int TopoPrincipal = 48;
constexpr int TituloJanela = 28;

int64_t Area(const QRect& retangulo) {
    return retangulo.isEmpty() ? 0 : int64_t{retangulo.width()} * retangulo.height();
}

// How far apart two rectangles are, across and down; 0 when they touch or overlap.
int Distancia(const QRect& a, const QRect& b) {
    const int x = std::max({0, b.left() - a.right() - 1, a.left() - b.right() - 1});
    const int y = std::max({0, b.top() - a.bottom() - 1, a.top() - b.bottom() - 1});
    return x + y;
}

// The edges the free parts of the screen are cut along: the screen's, and each window's with its
// gap, on the screen; sorted, each once.
std::vector<int> Bordas(int inicio, int fim, const std::vector<std::pair<int, int>>& cercas) {
    std::vector<int> bordas{inicio, fim};
    for (const auto& [de, ate] : cercas) {
        bordas.push_back(std::clamp(de, inicio, fim));
        bordas.push_back(std::clamp(ate, inicio, fim));
    }
    std::sort(bordas.begin(), bordas.end());
    bordas.erase(std::unique(bordas.begin(), bordas.end()), bordas.end());
    return bordas;
}

}  // namespace

QRect LugarLivre(const QRect& tela, std::span<const QRect> ocupados,
                 const NecessidadeJanela& necessidade) {
    const QSize desejado = necessidade.Desejado.boundedTo(tela.size());
    const QSize minimo = necessidade.Minimo.boundedTo(desejado);
    const auto alturaPara = [&](int largura) {
        return std::min(
            necessidade.AlturaPara ? necessidade.AlturaPara(largura) : desejado.height(),
            tela.height());
    };
    const QRect principal = ocupados.empty() ? QRect() : ocupados.front();
    const QPoint ancora = ocupados.empty()
                              ? tela.topLeft()
                              : QPoint(principal.right() + 1 + EspacoEntreJanelas, principal.top());
    // Beside the main window rather than under it: a step down counts double.
    const auto longeDaAncora = [&](const QRect& lugar) {
        return std::abs(lugar.left() - ancora.x()) + 2 * std::abs(lugar.top() - ancora.y());
    };

    std::vector<QRect> cercas;
    std::vector<std::pair<int, int>> cercasX, cercasY;
    for (const QRect& janela : ocupados) {
        const int e = EspacoEntreJanelas;
        cercas.push_back(janela.adjusted(-e, -e, e, e));
        cercasX.emplace_back(cercas.back().left(), cercas.back().right() + 1);
        cercasY.emplace_back(cercas.back().top(), cercas.back().bottom() + 1);
    }
    const std::vector<int> xs = Bordas(tela.left(), tela.right() + 1, cercasX);
    const std::vector<int> ys = Bordas(tela.top(), tela.bottom() + 1, cercasY);

    // Every free part of the screen between those edges, and the window placed in it as near the
    // anchor as the part allows. Better first: the whole content shown, near the main window,
    // large; else as large as possible.
    using Nota = std::tuple<bool, int64_t, int, int>;
    std::optional<std::pair<Nota, QRect>> melhor;
    for (std::size_t i = 0; i < xs.size(); ++i)
        for (std::size_t j = i + 1; j < xs.size(); ++j)
            for (std::size_t k = 0; k < ys.size(); ++k)
                for (std::size_t l = k + 1; l < ys.size(); ++l) {
                    const QRect parte(QPoint(xs[i], ys[k]), QPoint(xs[j] - 1, ys[l] - 1));
                    if (parte.width() < minimo.width() || parte.height() < minimo.height())
                        continue;
                    if (std::any_of(cercas.begin(), cercas.end(),
                                    [&](const QRect& cerca) { return cerca.intersects(parte); }))
                        continue;
                    const int largura = std::min(desejado.width(), parte.width());
                    const int precisa = alturaPara(largura);
                    const int altura = std::min(precisa, parte.height());
                    if (altura < minimo.height()) continue;
                    const bool inteiro = altura == precisa &&
                                         (necessidade.AlturaPara || largura == desejado.width());
                    const QRect lugar(
                        std::clamp(ancora.x(), parte.left(), parte.right() + 1 - largura),
                        std::clamp(ancora.y(), parte.top(), parte.bottom() + 1 - altura), largura,
                        altura);
                    const int perto = Distancia(lugar, principal);
                    const Nota nota = inteiro
                                          ? Nota{false, perto, -Area(lugar), longeDaAncora(lugar)}
                                          : Nota{true, -Area(lugar), perto, longeDaAncora(lugar)};
                    if (!melhor || nota < melhor->first) melhor.emplace(nota, lugar);
                }
    if (melhor) return melhor->second;

    // No room: at its size, or only as tall as the room under the main window's title bar and
    // menu, where it covers the least of the others: the main window counts double, the title bars
    // (and the main window's menu), by which a window is brought forward, much more.
    const auto custo = [&](const QRect& lugar) {
        int64_t coberto = 0;
        for (std::size_t o = 0; o < ocupados.size(); ++o) {
            const QRect& janela = ocupados[o];
            const QRect titulo(janela.topLeft(),
                               QSize(janela.width(), o == 0 ? TopoPrincipal : TituloJanela));
            coberto += Area(lugar.intersected(janela)) * (o == 0 ? 2 : 1) +
                       Area(lugar.intersected(titulo)) * (o == 0 ? 16 : 4);
        }
        return coberto;
    };
    std::vector<QSize> tamanhos{QSize(desejado.width(), alturaPara(desejado.width()))};
    const int sobMenu = tela.bottom() + 1 - (principal.top() + TopoPrincipal + EspacoEntreJanelas);
    if (!ocupados.empty() && sobMenu >= minimo.height() && sobMenu < tamanhos[0].height())
        tamanhos.emplace_back(desejado.width(), sobMenu);
    std::optional<std::pair<std::pair<int64_t, int>, QRect>> menos;
    for (const QSize& tamanho : tamanhos) {
        std::vector<int> candidatosX{tela.left(), tela.right() + 1 - tamanho.width()};
        std::vector<int> candidatosY{tela.top(), tela.bottom() + 1 - tamanho.height()};
        for (const QRect& cerca : cercas) {
            candidatosX.insert(candidatosX.end(),
                               {cerca.right() + 1, cerca.left() - tamanho.width()});
            candidatosY.insert(candidatosY.end(),
                               {cerca.top() + EspacoEntreJanelas, cerca.bottom() + 1,
                                cerca.top() - tamanho.height()});
        }
        if (!ocupados.empty())
            candidatosY.push_back(principal.top() + TopoPrincipal + EspacoEntreJanelas);
        for (const int x : candidatosX)
            for (const int y : candidatosY) {
                const QRect lugar(std::clamp(x, tela.left(), tela.right() + 1 - tamanho.width()),
                                  std::clamp(y, tela.top(), tela.bottom() + 1 - tamanho.height()),
                                  tamanho.width(), tamanho.height());
                const std::pair nota{custo(lugar), longeDaAncora(lugar)};
                if (!menos || nota < menos->first) menos.emplace(nota, lugar);
            }
    }
    return menos->second;
}

std::vector<QRect> JanelasOcupadas(const QWidget* principal, const QWidget* nova) {
    std::vector<QRect> ocupadas{principal->frameGeometry()};
    for (const QWidget* janela : QApplication::topLevelWidgets())
        if (janela != nova && janela != principal && janela->parentWidget() == principal &&
            janela->isVisible() &&
            (janela->windowType() == Qt::Window || janela->windowType() == Qt::Dialog))
            ocupadas.push_back(janela->frameGeometry());
    return ocupadas;
}

void PoeNoLugar(QWidget* janela, const QWidget* principal, const NecessidadeJanela& necessidade) {
    const QSize margens = principal->frameGeometry().size() - principal->size();
    QScreen* tela = principal->screen() ? principal->screen() : QGuiApplication::primaryScreen();
    NecessidadeJanela quadro{necessidade.Desejado + margens, necessidade.Minimo + margens, {}};
    if (necessidade.AlturaPara)
        quadro.AlturaPara = [&](int largura) {
            return necessidade.AlturaPara(largura - margens.width()) + margens.height();
        };
    const QRect lugar =
        LugarLivre(tela->availableGeometry(), JanelasOcupadas(principal, janela), quadro);
    PoeEm(janela, principal, QRect(lugar.topLeft(), lugar.size() - margens));
}

void PoeEm(QWidget* janela, const QWidget* principal, const QRect& lugar) {
    QScreen* tela = QGuiApplication::screenAt(lugar.topLeft());
    if (!tela) tela = principal->screen() ? principal->screen() : QGuiApplication::primaryScreen();
    const QRect area = tela->availableGeometry();
    const QSize margens = principal->frameGeometry().size() - principal->size();
    // The least size a layout allows is known once it has been activated, as showing would.
    if (janela->layout()) janela->layout()->activate();
    janela->resize(
        lugar.size().boundedTo(area.size() - margens).expandedTo(janela->minimumSizeHint()));
    // A window whose least size is wider or taller than the screen keeps its top left corner on
    // the screen, and as much of the rest as the screen holds.
    const QSize ocupa = janela->size() + margens;
    janela->move(std::clamp(lugar.left(), area.left(),
                            std::max(area.left(), area.right() + 1 - ocupa.width())),
                 std::clamp(lugar.top(), area.top(),
                            std::max(area.top(), area.bottom() + 1 - ocupa.height())));
}
