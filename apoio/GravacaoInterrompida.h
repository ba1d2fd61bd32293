#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// A child process that saves a large file over and over, to be stopped and signalled while a
// save is under way.

// Forks a child that runs `prepara` (when given) and then saves `nomeArquivo` again and again,
// each time with the bytes of TamanhoDaGravacao, until `continua` (when given) says no, and then
// exits with status 0. The parent gets the child's process id.
pid_t IniciaGravacoesSeguidas(const std::string& nomeArquivo, void (*prepara)() = nullptr,
                              bool (*continua)() = nullptr);

// The size in bytes of every file the child writes.
std::size_t TamanhoDaGravacao();

// Stops `filho` at a moment its new file is in `pasta`, so that a signal sent now arrives while
// a save is under way. False when no such moment came within many tries (the child running on).
bool ParaDuranteUmaGravacao(pid_t filho, const std::string& pasta);

// The names in `pasta` of the new files saves make (".<name>.tmp-...").
std::vector<std::string> TemporariosEm(const std::string& pasta);
