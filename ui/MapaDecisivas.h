#pragma once

#include <QColor>
#include <QWidget>
#include <array>
#include <optional>
#include <span>

#include "comandos/TestePadroes.h"

class QLabel;

// One cell of a stored pattern on its map: marked or blank as drawn, and, when its flip alone
// changes the digit read, filled by how far that flip makes the reading fall. Screen readers hear
// it named by its place, its state and what its flip does.
class CelulaDecisiva : public QWidget {
    Q_OBJECT

  public:
    CelulaDecisiva(int32_t indice, char separador, QWidget* pai);

    // The cell as the pattern draws it, with its flip's effect when the flip changes the reading.
    void Mostra(bool marcada, std::optional<CelulaVirada> virada);
    bool Marcada() const { return Preenchida; }
    const std::optional<CelulaVirada>& ObtemVirada() const { return Virada; }
    // The fill the cell is painted with.
    QColor CorDoFundo() const;

  protected:
    void paintEvent(QPaintEvent* evento) override;

  private:
    int32_t Indice;                      // 0 to 19, row by row
    char Separador;                      // decimal separator of the fall in its name
    bool Preenchida = false;             // marked in the pattern
    std::optional<CelulaVirada> Virada;  // the flip's effect, when it changes the reading
};

// One pattern's 4 x 5 grid of CelulaDecisiva, a group for screen readers named by its digit.
class GradeDecisiva : public QWidget {
    Q_OBJECT

  public:
    using QWidget::QWidget;
};

// The cells that decide what the network reads, for each stored pattern: its 4 x 5 grid with each
// cell whose single flip changes the digit read shaded by how far the strength of the reading
// falls (ForcaDaLeitura), from light at 0 to dark at 1, and a legend of the shading.
class MapaDecisivas : public QWidget {
    Q_OBJECT

  public:
    MapaDecisivas(char separador, QWidget* pai);

    // Draws the patterns `padroes` (in slot order) with the decisive cells of `teste`, a test
    // with one cell flipped; clears every grid when `teste` is absent.
    void MostraTeste(const ResultadoTeste* teste, std::span<const TEntrada> padroes);
    // The cell `celula` of the pattern in slot `padrao`.
    const CelulaDecisiva* ObtemCelula(int32_t padrao, int32_t celula) const;
    // The fill of a decisive cell whose flip makes the reading fall by `queda`, 0 to 1.
    static QColor CorDaQueda(long double queda);

  private:
    struct Grade {
        GradeDecisiva* Quadro = nullptr;  // the grid
        QLabel* Titulo = nullptr;         // "3" or "3 (lido 8)"
        std::array<CelulaDecisiva*, NosEntrada> Celulas{};
    };

    char Separador;                        // decimal separator of the falls
    std::array<Grade, NumDigitos> Grades;  // one per slot; those past the patterns stay hidden
};
