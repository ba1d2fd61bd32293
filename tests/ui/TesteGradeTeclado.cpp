// The grids from the keyboard: Tab reaches each grid where its cells stand in the panels' order,
// the arrow keys move a visible cursor cell, Space acts on it exactly as a click does, and a
// disabled grid takes no focus; clicks reach the cells as before.

#include <QSignalSpy>

#include "tests/ui/ArquivosJanela.h"
#include "ui/GradeCelulas.h"

namespace {

class GradeTeclado : public Arquivos {
  protected:
    // The pattern grid (0) or the input grid (1).
    GradeCelulas* GradeDe(int qual) const {
        for (GradeCelulas* grade : Janela->findChildren<GradeCelulas*>())
            if (grade->ObtemCelula(0) == Celula(qual * 20 + 1)) return grade;
        return nullptr;
    }
    // Whether the cursor's outline is drawn on the grid.
    static bool CursorDesenhado(GradeCelulas* grade) {
        const QImage imagem = Recorta(grade);
        const QRect cursor = grade->RetanguloDoCursor();
        return QColor(imagem.pixel(cursor.left() + 5, cursor.center().y())) == QColor(255, 140, 0);
    }
    static QImage Recorta(GradeCelulas* grade) {
        return grade->window()
            ->grab(QRect(grade->mapTo(grade->window(), QPoint(0, 0)), grade->size()))
            .toImage();
    }
};

TEST_F(GradeTeclado, TabLevaAsGradesNaOrdemDosPaineis) {
    CriaSessaoCompleta();
    Ativa();
    const auto depoisDe = [&](QWidget* controle) {
        controle->setFocus();
        QTest::keyClick(controle, Qt::Key_Tab);
        return QApplication::focusWidget();
    };
    EXPECT_EQ(depoisDe(Lista("CBNum_Padrao")), GradeDe(0));
    EXPECT_EQ(depoisDe(GradeDe(0)), Lista("CBPadrao"));
    EXPECT_EQ(depoisDe(Botao("BtnClass")), GradeDe(1));
    EXPECT_EQ(depoisDe(GradeDe(1)), Caixa("TxtDec"));
    // The cells themselves still take no focus.
    for (int numero = 1; numero <= 40; ++numero)
        EXPECT_EQ(Celula(numero)->focusPolicy(), Qt::NoFocus);
}

TEST_F(GradeTeclado, SetasMovemOCursorEEspacoAgeComoUmClique) {
    CriaSessaoCompleta();
    Ativa();
    GradeCelulas* grade = GradeDe(1);
    grade->setFocus();
    ASSERT_TRUE(grade->hasFocus());
    EXPECT_EQ(grade->ObtemCursor(), 0);
    EXPECT_TRUE(CursorDesenhado(grade));
    struct Passo {
        Qt::Key Tecla;
        int Cursor;
    };
    // Right to the last column and no further, down, up past the top, left past the edge.
    const Passo passos[] = {{Qt::Key_Right, 1}, {Qt::Key_Right, 2}, {Qt::Key_Right, 3},
                            {Qt::Key_Right, 3}, {Qt::Key_Down, 7},  {Qt::Key_Down, 11},
                            {Qt::Key_Up, 7},    {Qt::Key_Up, 3},    {Qt::Key_Up, 3},
                            {Qt::Key_Left, 2},  {Qt::Key_Down, 6}};
    for (const Passo& passo : passos) {
        QTest::keyClick(grade, passo.Tecla);
        EXPECT_EQ(grade->ObtemCursor(), passo.Cursor) << passo.Tecla;
    }
    for (int i = 0; i < 4; ++i) QTest::keyClick(grade, Qt::Key_Down);
    EXPECT_EQ(grade->ObtemCursor(), 18);  // the bottom row

    // Space: the cell's own click, so its handler toggles it and nothing else.
    const TEntrada antes = Grade(20);
    QSignalSpy cliques(Celula(39), &CelulaGrade::Clicada);
    QTest::keyClick(grade, Qt::Key_Space);
    EXPECT_EQ(cliques.count(), 1);
    TEntrada esperada = antes;
    esperada[18] = -esperada[18];
    EXPECT_EQ(Grade(20), esperada);
    QTest::keyClick(grade, Qt::Key_Space);
    EXPECT_EQ(Grade(20), antes);
    EXPECT_EQ(Grade(0), Guardado(1));  // the pattern grid is another grid

    // Without the focus, no cursor is drawn; a click changes its cell and moves no focus.
    Botao("BtnClass")->setFocus();
    EXPECT_FALSE(CursorDesenhado(grade));
    Clica(Celula(21));
    EXPECT_EQ(Grade(20)[0], -antes[0]);
    EXPECT_EQ(QApplication::focusWidget(), Botao("BtnClass"));
}

TEST_F(GradeTeclado, GradeDesabilitadaComSuasCelulasNaoRecebeFoco) {
    GradeCelulas* padrao = GradeDe(0);
    ASSERT_NE(padrao, nullptr);
    EXPECT_FALSE(padrao->isEnabled());
    EXPECT_FALSE(GradeDe(1)->isEnabled());
    CriaRede("R1", {4});
    EXPECT_TRUE(GradeDe(1)->isEnabled());  // with "Classificar"
    EXPECT_FALSE(padrao->isEnabled());     // the pattern list is still closed
    DefineParametros(2, "0,5", "0,5", "1", "10");
    EXPECT_TRUE(padrao->isEnabled());
    // Space on a disabled grid's cell does nothing.
    Janela->HabilitaPadrao(false);
    EXPECT_FALSE(padrao->isEnabled());
    const TEntrada antes = Grade(0);
    QTest::keyClick(padrao, Qt::Key_Space);
    EXPECT_EQ(Grade(0), antes);
}

}  // namespace
