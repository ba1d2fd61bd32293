#pragma once

#include <QPointer>
#include <cstddef>
#include <span>
#include <vector>

#include "ui/JanelaDaRede.h"
#include "ui/ObservadorPesos.h"

// One view window of the main window and the menu item that opens it.
struct ItemAnalise {
    const char* Menu;   // the object name of the menu whose end the item takes
    bool Separado;      // whether a separator comes before the item
    const char* Nome;   // the item's object name
    const char* Texto;  // the item's text, in UTF-8, with its mnemonic
    JanelaDaRede* (*Cria)(const ArgumentosJanela& argumentos);  // the window, owned by the main one
};

// Every view window, in the order their items are added.
std::span<const ItemAnalise> TabelaAnalises();

// The view windows of the main window: the item of each at the end of its menu, each window made
// at its first opening and from then on told what changed.
class JanelasAnalise {
  public:
    // Adds every view's item to the menus of the main window of `argumentos`, after the items it
    // has already.
    explicit JanelasAnalise(const ArgumentosJanela& argumentos);

    // Tells every view opened so far (JanelaDaRede::RedeMudou).
    void RedeMudou();
    // Tells every view opened so far (JanelaDaRede::CurvasMudaram).
    void CurvasMudaram();

    // The observer through which the views follow a run live, for the observers of the run about
    // to start: it copies the run's weights only while a view follows the run.
    ObservadorTreinamento& ObservadorDaExecucao();
    // At each repaint during a run, and once after it: hands the latest copy of the run's weights
    // to the views that follow the run, and asks for the next.
    void AcompanhaExecucao();

    // The view of the kind `Janela`, or nullptr before its first opening.
    template <typename Janela>
    Janela* Obtem() const {
        for (const QPointer<JanelaDaRede>& aberta : Janelas)
            if (auto* janela = qobject_cast<Janela*>(aberta.data())) return janela;
        return nullptr;
    }

  private:
    // The item of row `linha` was chosen: its window, made the first time, shows itself.
    void Abre(std::size_t linha);
    // Whether any view follows a run now.
    bool AlgumaSegue() const;

    ArgumentosJanela Argumentos;                  // what every view is made with
    std::vector<QPointer<JanelaDaRede>> Janelas;  // (rows) each row's window, once opened
    ObservadorPesos Seguidor;                     // hands a run's weights over to the views
};
