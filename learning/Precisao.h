#pragma once

#include <optional>
#include <string_view>

// How a training run computes: exactly, in 80-bit reals (Treinamento::Treina, the default and
// the window's only one), or in IEEE double with the runs of a sweep side by side in vector
// lanes (learning/TreinoDuplo.h), faster and close to the exact results, not equal to them.
enum class Precisao { Exata, Dupla };

// "exata" or "dupla": as --precisao, the JSON and the CSV name it.
constexpr std::string_view NomeDaPrecisao(Precisao precisao) {
    return precisao == Precisao::Dupla ? "dupla" : "exata";
}

// The precision `nome` names, or none for another text.
constexpr std::optional<Precisao> PrecisaoDoNome(std::string_view nome) {
    for (const Precisao precisao : {Precisao::Exata, Precisao::Dupla})
        if (nome == NomeDaPrecisao(precisao)) return precisao;
    return std::nullopt;
}
