#include "ui/TreinoEmSegundoPlano.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <QAction>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QSocketNotifier>
#include <QTimer>
#include <atomic>
#include <cerrno>
#include <exception>
#include <system_error>
#include <thread>

void ExecutaEmSegundoPlano(const std::function<void()>& trabalho,
                           std::chrono::milliseconds intervalo, const std::function<void()>& aCada,
                           const std::function<void()>& pedeFim) {
    QEventLoop laco;
    // The work's thread wakes this one through an eventfd, so that it never touches Qt itself.
    const int aviso = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (aviso < 0) throw std::system_error(errno, std::generic_category(), "eventfd");
    const auto fechaAviso = qScopeGuard([aviso] { close(aviso); });
    QSocketNotifier avisoTerminou(aviso, QSocketNotifier::Read);
    QObject::connect(&avisoTerminou, &QSocketNotifier::activated, &laco, [&laco, aviso] {
        uint64_t contagem = 0;
        [[maybe_unused]] const ssize_t lidos = read(aviso, &contagem, sizeof contagem);
        laco.quit();
    });
    QTimer relogio;
    relogio.setInterval(intervalo);
    std::atomic<bool> terminou{false};
    QObject::connect(&relogio, &QTimer::timeout, &laco, [&] {
        aCada();
        if (terminou.load(std::memory_order_acquire)) laco.quit();  // should the wake-up fail
    });
    std::exception_ptr erro;
    std::thread linha([&] {
        try {
            trabalho();
        } catch (...) {
            erro = std::current_exception();
        }
        terminou.store(true, std::memory_order_release);
        // Still there when the loop starts later, so it quits the loop then.
        const uint64_t um = 1;
        [[maybe_unused]] const ssize_t escritos = write(aviso, &um, sizeof um);
    });
    relogio.start();
    try {
        // The application may end every event loop (QCoreApplication::exit): the work is then
        // asked to end, and the loop goes on painting until it has.
        while (!terminou.load(std::memory_order_acquire)) {
            laco.exec();
            if (!terminou.load(std::memory_order_acquire)) pedeFim();
        }
    } catch (...) {
        // An exception out of a handler run by the loop: the work must not outlive its data.
        pedeFim();
        linha.join();
        throw;
    }
    linha.join();
    relogio.stop();
    aCada();
    if (erro) std::rethrow_exception(erro);
}

FiltroEntradaTreino::FiltroEntradaTreino(QWidget* janela, QMenuBar* barra, QMenu* menu,
                                         QAction* interromper, std::function<void()> pedeParada)
    : Janela(janela),
      Barra(barra),
      Menu(menu),
      Interromper(interromper),
      PedeParada(std::move(pedeParada)) {}

bool FiltroEntradaTreino::eventFilter(QObject* objeto, QEvent* evento) {
    auto* controle = qobject_cast<QWidget*>(objeto);
    switch (evento->type()) {
        case QEvent::Close:
            // A window system's window passes its close on to its widget, which decides.
            if (!controle) return false;
            if (objeto == Janela) {
                Fechar = true;
                PedeParada();
            } else if (!evento->spontaneous()) {
                return false;  // closed by the program, not by the user
            }
            evento->ignore();
            return true;
        case QEvent::Shortcut: {
            // A shortcut reaches its action or, for a menu title, the menu bar.
            const auto* atalho = static_cast<QShortcutEvent*>(evento);
            const bool leva =
                objeto == Interromper ||
                (objeto == Barra && atalho->key() == QKeySequence::mnemonic(Menu->title()));
            return !leva;
        }
        case QEvent::ShortcutOverride:
            // Not taken by any widget, so that the shortcut map decides, and the filter above.
            return controle != nullptr;
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Escape && objeto != Menu) {
                PedeParada();
                return true;
            }
            [[fallthrough]];
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove:
            return controle && !LevaAParada(controle, evento);
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletMove:
        case QEvent::TabletRelease:
        case QEvent::InputMethod:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
        case QEvent::NativeGesture:
        case QEvent::Gesture:
            return controle != nullptr;
        default:
            return false;
    }
}

bool FiltroEntradaTreino::LevaAParada(QWidget* controle, QEvent* evento) const {
    if (controle == Barra) {
        // Only over the menu's title on the menu bar.
        if (evento->type() == QEvent::KeyPress || evento->type() == QEvent::KeyRelease)
            return false;
        const QPoint ponto = static_cast<QMouseEvent*>(evento)->position().toPoint();
        return Barra->actionAt(ponto) == Menu->menuAction();
    }
    if (controle != Menu) return false;
    switch (evento->type()) {
        case QEvent::MouseButtonRelease: {
            // A menu chooses its item when the button is released.
            const QPoint ponto = static_cast<QMouseEvent*>(evento)->position().toPoint();
            QAction* acao = Menu->actionAt(ponto);
            return acao == nullptr || acao == Interromper;
        }
        case QEvent::KeyPress: {
            const auto* tecla = static_cast<QKeyEvent*>(evento);
            switch (tecla->key()) {
                case Qt::Key_Up:
                case Qt::Key_Down:
                case Qt::Key_Home:
                case Qt::Key_End:
                case Qt::Key_Escape:
                    return true;
                case Qt::Key_Return:
                case Qt::Key_Enter:
                case Qt::Key_Space:
                    return Menu->activeAction() == Interromper;
                default:
                    // The item's own access key.
                    return tecla->modifiers() == Qt::NoModifier &&
                           QKeySequence::mnemonic(Interromper->text())[0].key() == tecla->key();
            }
        }
        default:
            return true;  // moving within the menu and pressing a button in it choose nothing
    }
}
