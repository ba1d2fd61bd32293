#pragma once

// Every help context number the program uses, each the topic page ui/ajuda/topicoN.html of that
// number. The main window's six panels take 2 to 7; the view windows take the numbers after them.
// A new topic takes a free number (13 and on) and its page.
enum ContextoAjuda : int {
    ContextoTopologia = 2,
    ContextoParametros = 3,
    ContextoPadrao = 4,
    ContextoTreinamento = 5,
    ContextoResultado = 6,
    ContextoEntrada = 7,
    ContextoCurva = 8,           // "Curva de Erro"
    ContextoSaidas = 9,          // "Saídas por Dígito"
    ContextoConjuntoTeste = 10,  // "Conjunto de Teste"
    ContextoPesos = 11,          // "Pesos da Rede"
    ContextoRobustez = 12,       // "Teste de Robustez"
};
