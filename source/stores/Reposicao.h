#pragma once
// The jaw repositioning values of a treatment plan: the surgical and
// therapeutic displacement of the upper and lower jaw in x and y (mm), then
// the surgical and therapeutic rotation of each jaw (degrees). All zero in
// a new record (and in a plan that has none).

struct Reposicao {
    double cirurgicoSupX = 0, cirurgicoSupY = 0;
    double cirurgicoInfX = 0, cirurgicoInfY = 0;
    double terapeuticoSupX = 0, terapeuticoSupY = 0;
    double terapeuticoInfX = 0, terapeuticoInfY = 0;
    double giroCirurgicoSup = 0, giroCirurgicoInf = 0;
    double giroTerapeuticoSup = 0, giroTerapeuticoInf = 0;
};
