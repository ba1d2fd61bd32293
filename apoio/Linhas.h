#pragma once

#include <string>
#include <vector>

// A file's lines as bytes, each without its CR LF (a last line without one is kept too), and back,
// each line ended by CR LF.
std::vector<std::string> LinhasCrLf(const std::string& bytes);
std::string JuntaCrLf(const std::vector<std::string>& linhas);
