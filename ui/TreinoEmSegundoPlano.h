#pragma once

#include <QObject>
#include <QPointer>
#include <chrono>
#include <functional>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

// Runs `trabalho` on a thread of its own and returns once it has ended, rethrowing what it threw.
// Meanwhile the calling thread, the window's, goes on running its event loop, so every window is
// painted, and calls `aCada` every `intervalo` and once more after the work has ended. When the
// event loop is told to quit before the work ends, `pedeFim` asks the work to end, and the call
// still waits for it.
void ExecutaEmSegundoPlano(const std::function<void()>& trabalho,
                           std::chrono::milliseconds intervalo, const std::function<void()>& aCada,
                           const std::function<void()>& pedeFim);

// While a training run goes on, sees every event of the application first and discards the user's
// input, so that nothing reacts to it then and nothing is left to run after the run. Let through
// is only what stops the run: Esc, and the way through the menu `menu` of the main window's menu
// bar to its item `interromper` (the menu's title, its Alt shortcut, moving within the menu and
// choosing that item). Closing the main window asks the run to stop; the window closes once the
// run has ended.
class FiltroEntradaTreino : public QObject {
  public:
    // `pedeParada` asks the run to stop at the end of the round under way.
    FiltroEntradaTreino(QWidget* janela, QMenuBar* barra, QMenu* menu, QAction* interromper,
                        std::function<void()> pedeParada);

    // Whether the main window was asked to close during the run.
    bool FechamentoPedido() const { return Fechar; }

  protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

  private:
    // Whether the input event `evento` for the widget `controle` is on the way to stopping the
    // run; every other one is discarded.
    bool LevaAParada(QWidget* controle, QEvent* evento) const;

    QWidget* Janela;                   // the main window
    QMenuBar* Barra;                   // its menu bar
    QMenu* Menu;                       // the menu that holds `Interromper`
    QAction* Interromper;              // "Interromper Treinamento"
    std::function<void()> PedeParada;  // asks the run to stop
    bool Fechar = false;               // the main window was asked to close
};
