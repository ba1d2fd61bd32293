/*
 * Describes the grids, their cells, the view windows and the decisive-cell maps to Qt's
 * accessibility layer. Once InstalaAcessibilidade has registered Fabrica, Qt calls it for an
 * object whose interface is wanted, and it picks a wrapper by the object's type. The wrappers keep
 * no state of their own and read the widget at each query, so AvisaLeitorDeTela has to run after a
 * cell has changed. Three classes must agree on the tree: the container leaves out the cells that
 * the grid lists, and each of those cells names the grid as its parent.
 */
#include "ui/Acessibilidade.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include "ui/CelulaGrade.h"
#include "ui/GradeCelulas.h"
#include "ui/JanelaDaRede.h"
#include "ui/MapaDecisivas.h"

namespace {

constexpr int Colunas = 4;

// A cell as screen readers see it: a check box named by its place and state, checked when marked,
// focused when it is the cursor of the grid that has the focus; its grid is its parent.
class AcessivelCelula : public QAccessibleWidget {
  public:
    explicit AcessivelCelula(CelulaGrade* celula)
        : QAccessibleWidget(celula, QAccessible::CheckBox) {}

    CelulaGrade* Celula() const { return static_cast<CelulaGrade*>(widget()); }

    QString text(QAccessible::Text tipo) const override {
        if (tipo != QAccessible::Name) return QAccessibleWidget::text(tipo);
        // Cells are numbered by rows from 0, while the spoken place counts from 1: index 6 gives 6
        // / 4 + 1 = 2 and 6 % 4 + 1 = 3, "linha 2, coluna 3".
        const int indice = Celula()->ObtemIndice();
        return QStringLiteral("linha %1, coluna %2, %3")
            .arg(indice / Colunas + 1)
            .arg(indice % Colunas + 1)
            .arg(Celula()->Preenchida() ? QStringLiteral("preenchida") : QStringLiteral("vazia"));
    }
    QAccessible::State state() const override {
        // Starts from Qt's state so that flags such as disabled or invisible survive.
        QAccessible::State estado = QAccessibleWidget::state();
        estado.checkable = true;
        estado.checked = Celula()->Preenchida();
        const GradeCelulas* grade = Celula()->ObtemGrade();
        estado.focusable = grade != nullptr;
        // The keyboard focus belongs to the grid widget, so a cell's focus is derived from the
        // cursor. AcessivelGrade::focusChild uses the same condition, and the two must stay in
        // step.
        estado.focused =
            grade && grade->hasFocus() && grade->ObtemCursor() == Celula()->ObtemIndice();
        return estado;
    }
    QAccessibleInterface* parent() const override {
        // Qt's default would answer with the parent widget, which can be the container that leaves
        // this cell out of its children.
        if (GradeCelulas* grade = Celula()->ObtemGrade())
            return QAccessible::queryAccessibleInterface(grade);
        return QAccessibleWidget::parent();
    }
    QStringList actionNames() const override {
        return {QAccessibleActionInterface::toggleAction()};
    }
    // Press is accepted as well as the listed toggle; other actions do nothing.
    void doAction(const QString& acao) override {
        if (acao == QAccessibleActionInterface::toggleAction() ||
            acao == QAccessibleActionInterface::pressAction())
            Celula()->Aciona();
    }
};

// The grid: a group of its 20 cells, the focus on the cursor cell.
class AcessivelGrade : public QAccessibleWidget {
  public:
    explicit AcessivelGrade(GradeCelulas* grade)
        : QAccessibleWidget(grade, QAccessible::Grouping) {}

    GradeCelulas* Grade() const { return static_cast<GradeCelulas*>(widget()); }

    int childCount() const override { return NosEntrada; }
    // The child index is the cell index, an order that indexOfChild and focusChild share.
    QAccessibleInterface* child(int indice) const override {
        if (indice < 0 || indice >= NosEntrada) return nullptr;
        return QAccessible::queryAccessibleInterface(Grade()->ObtemCelula(indice));
    }
    int indexOfChild(const QAccessibleInterface* filho) const override {
        for (int i = 0; i < NosEntrada; ++i)
            if (filho && filho->object() == Grade()->ObtemCelula(i)) return i;
        return -1;
    }
    QAccessibleInterface* focusChild() const override {
        return Grade()->hasFocus() ? child(Grade()->ObtemCursor()) : nullptr;
    }
    // Takes screen coordinates, as rect() gives them; a point between cells yields null.
    QAccessibleInterface* childAt(int x, int y) const override {
        for (int i = 0; i < NosEntrada; ++i)
            if (child(i)->rect().contains(x, y)) return child(i);
        return nullptr;
    }
};

// A widget that holds a grid: its cells are listed under their grid, not under it as well.
class AcessivelComGrade : public QAccessibleWidget {
  public:
    explicit AcessivelComGrade(QWidget* widget) : QAccessibleWidget(widget) {}

    int childCount() const override { return static_cast<int>(Filhos().size()); }
    QAccessibleInterface* child(int indice) const override {
        const QList<QWidget*> filhos = Filhos();
        if (indice < 0 || indice >= filhos.size()) return nullptr;
        return QAccessible::queryAccessibleInterface(filhos[indice]);
    }
    int indexOfChild(const QAccessibleInterface* filho) const override {
        return filho ? static_cast<int>(Filhos().indexOf(filho->object())) : -1;
    }

  private:
    // Rebuilt at each call, so count, child and index follow the same current order. Child windows
    // are skipped because they stand on their own.
    QList<QWidget*> Filhos() const {
        QList<QWidget*> filhos;
        for (QObject* objeto : widget()->children()) {
            auto* filho = qobject_cast<QWidget*>(objeto);
            if (!filho || filho->isWindow()) continue;
            // Only a cell that has a grid is skipped; one without would otherwise be listed
            // nowhere.
            if (const auto* celula = qobject_cast<CelulaGrade*>(filho);
                celula && celula->ObtemGrade())
                continue;
            filhos << filho;
        }
        return filhos;
    }
};

// A view window: a window of its own, named by its title.
class AcessivelVista : public QAccessibleWidget {
  public:
    explicit AcessivelVista(QWidget* vista) : QAccessibleWidget(vista, QAccessible::Window) {}
};

// The class name is ignored, and qobject_cast also matches subclasses. The specific types come
// before the container test, so a view window keeps its Window role even when it directly holds a
// grid.
QAccessibleInterface* Fabrica(const QString&, QObject* objeto) {
    if (auto* vista = qobject_cast<JanelaDaRede*>(objeto)) return new AcessivelVista(vista);
    if (auto* celula = qobject_cast<CelulaGrade*>(objeto)) return new AcessivelCelula(celula);
    if (auto* grade = qobject_cast<GradeCelulas*>(objeto)) return new AcessivelGrade(grade);
    // The cells that decide: read, not drawn in; named by their place, state and effect.
    if (auto* celula = qobject_cast<CelulaDecisiva*>(objeto))
        return new QAccessibleWidget(celula, QAccessible::StaticText);
    if (auto* grade = qobject_cast<GradeDecisiva*>(objeto))
        return new QAccessibleWidget(grade, QAccessible::Grouping);
    auto* widget = qobject_cast<QWidget*>(objeto);
    // Direct children only: a deeper search would also match every ancestor of the container.
    if (widget && widget->findChild<GradeCelulas*>(QString(), Qt::FindDirectChildrenOnly))
        return new AcessivelComGrade(widget);
    // Null lets Qt go on to its other factories.
    return nullptr;
}

}  // namespace

void InstalaAcessibilidade() {
    // A static initializer runs once, so later calls do not register the factory again; the comma
    // turns the void call into a value.
    static const bool instalada = (QAccessible::installFactory(&Fabrica), true);
    (void)instalada;
}

void AvisaLeitorDeTela(CelulaGrade* celula) {
    QAccessible::State mudou;
    // Marks which flag changed, not its new value, so it is true for a cell turned blank too.
    mudou.checked = true;
    QAccessibleStateChangeEvent estado(celula, mudou);
    QAccessible::updateAccessibility(&estado);
    // The name ends in "preenchida" or "vazia", so it changes along with the state.
    QAccessibleEvent nome(celula, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&nome);
}
