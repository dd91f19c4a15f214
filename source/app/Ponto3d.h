#pragma once
// A point or vector in 3D: three doubles x, y, z, in this order, 24 bytes
// with no padding. Embedded byte for byte in other records (the saved view
// state holds eighteen of them), so its layout is part of those formats.
// Coordinates are in whatever space the holder states (world millimetres for
// camera points and marked points).

#include <QJsonObject>

#include <cstddef>

struct Ponto3d {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};
static_assert(sizeof(Ponto3d) == 24, "Ponto3d is three packed doubles");
static_assert(offsetof(Ponto3d, y) == 8 && offsetof(Ponto3d, z) == 16, "Ponto3d field order");

/// Stores (x, y, z) in `p` and returns it.
Ponto3d* iniciarPonto(Ponto3d* p, double x, double y, double z);
/// Stores (0, 0, 0) in `p` and returns it.
Ponto3d* zerarPonto(Ponto3d* p);
/// Copies the three doubles of `origem` into `destino`.
void copiarPonto(Ponto3d* destino, const Ponto3d* origem);
/// Stores (x, y, z) in `p` (the first position of a point record is the
/// same operation, see RegistroPonto).
void definirPonto(Ponto3d* p, double x, double y, double z);
/// Reads "x", "y" and "z"; a missing key or a value of another type gives 0.
void pontoDeJson(Ponto3d* p, const QJsonObject& objeto);
/// {"x", "y", "z"} as numbers.
QJsonObject pontoParaJson(const Ponto3d& p);

/// The 24-byte little-endian image of a point inside a record's file image.
void gravarPonto3d(char* base, std::size_t deslocamento, const Ponto3d& p);
Ponto3d lerPonto3d(const char* base, std::size_t deslocamento);
