#pragma once
// The property file of a scene element ("<name>.prop", text): what
// CListaElementos::lerProp applies to the element, read and checked apart
// from the element so that nothing of a damaged file reaches it. The file
// may come from another computer (a case archive, a model folder someone
// sent).
//
// The file, numbers separated by white space: position, orientation and
// scale (three each); then, from the later versions on, the version, the
// matrix count with its 16 values (row by row) or 0, the own crop switch
// with its box (x min, y min, z min, x max, y max, z max) and the element
// kind. Older files: three lines alone; a version below 3 followed by the
// 16 values; version 3 without the kind.

#include <QString>

/// A property file as read: only what the file really said is marked.
struct PropriedadesElemento {
    double posicao[3] = {0, 0, 0};
    double orientacao[3] = {0, 0, 0};
    double escala[3] = {1, 1, 1};
    /// 16 with a matrix (its values in `matriz`, row by row), else 0.
    int quantidadeMatriz = 0;
    double matriz[16] = {};
    /// The file has crop lines: the switch (1 on) and the box.
    bool temCorte = false;
    int corte = 0;
    double caixa[6] = {0, 0, 0, 0, 0, 0};
    /// The file names the element kind.
    bool temTipo = false;
    int tipo = 0;
};

/// Reads the property file `arquivo` (the whole path, ".prop" included).
/// False when the file is missing or cannot be opened (`motivo` empty), or
/// when it is damaged (`motivo` says why): over 64 KB, a word that is no
/// finite number, fewer than nine numbers, a matrix count other than 0 or
/// 16 or values missing, a position or translation beyond 10 m, a zero
/// scale, a singular matrix. `p` is then left as it was.
bool lerArquivoProp(const QString& arquivo, PropriedadesElemento& p, QString* motivo);
