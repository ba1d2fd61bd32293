#include "ui/AcessoBotaoMenu.h"

#include <QAccessibleWidget>
#include <QMenu>
#include <QPushButton>

namespace {

// The property that marks a button whose menu is to be reached.
constexpr const char* Marca = "LumivartaMenuAcessivel";

class AcessoBotaoMenu : public QAccessibleWidget {
  public:
    explicit AcessoBotaoMenu(QPushButton* botao)
        : QAccessibleWidget(botao, QAccessible::ButtonMenu) {}

    QPushButton* Botao() const { return static_cast<QPushButton*>(widget()); }

    QString text(QAccessible::Text tipo) const override {
        if (tipo == QAccessible::Name && Botao()->accessibleName().isEmpty()) {
            QString texto = Botao()->text();
            // The access key's "&" is no part of the name ("&&" is a plain "&").
            texto.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove('&');
            return texto.replace('\x01', '&');
        }
        return QAccessibleWidget::text(tipo);
    }
    QAccessible::State state() const override {
        QAccessible::State estado = QAccessibleWidget::state();
        estado.hasPopup = true;
        estado.expandable = true;
        estado.expanded = Botao()->menu() && Botao()->menu()->isVisible();
        estado.pressed = Botao()->isDown();
        return estado;
    }
    int childCount() const override { return Botao()->menu() ? 1 : 0; }
    QAccessibleInterface* child(int indice) const override {
        return indice == 0 && Botao()->menu()
                   ? QAccessible::queryAccessibleInterface(Botao()->menu())
                   : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* filho) const override {
        return filho && Botao()->menu() && filho->object() == Botao()->menu() ? 0 : -1;
    }
    QStringList actionNames() const override {
        return QStringList{pressAction(), showMenuAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& acao) override {
        // The menu runs its own loop: opened later, it lets the reader's call return first.
        if (acao == pressAction() || acao == showMenuAction())
            QMetaObject::invokeMethod(Botao(), &QPushButton::showMenu, Qt::QueuedConnection);
        else
            QAccessibleWidget::doAction(acao);
    }
};

QAccessibleInterface* CriaAcesso(const QString&, QObject* objeto) {
    auto* botao = qobject_cast<QPushButton*>(objeto);
    if (!botao || !botao->property(Marca).toBool()) return nullptr;
    return new AcessoBotaoMenu(botao);
}

}  // namespace

void TornaMenuAcessivel(QPushButton* botao) {
    static const bool instalada = [] {
        QAccessible::installFactory(CriaAcesso);
        return true;
    }();
    (void)instalada;
    botao->setProperty(Marca, true);
    // An interface made for the button before it was marked is dropped, so that the next
    // question makes this one.
    QAccessibleInterface* feita = QAccessible::queryAccessibleInterface(botao);
    if (feita && !dynamic_cast<AcessoBotaoMenu*>(feita))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(feita));
}
