#pragma once
// The point lists of a drawing sheet, in a side file beside it.
//
// The drawing sheet (stores/ArrayOfDesenho.h) is shared with the older
// product's installations and keeps no point lists: read alone, a stroke
// comes back as one segment, a curve as a straight line and a three-point
// arrow as a plain arrow. The side file, the sheet's name plus ".nos", is
// JSON: the sheet's SHA-256, and per drawing that has a point list its
// index, its kind and its points. It is applied only to the sheet it was
// written with (same digest, same count and same kinds), so a sheet that
// another installation rewrote keeps its own shapes.

#include <QList>
#include <QString>

struct CDesenho;

/// The side file of the drawing sheet `caminhoDesenhos`.
QString caminhoNosDesenho(const QString& caminhoDesenhos);

/// Writes the point lists of `items`, as the sheet `caminhoDesenhos` now on
/// disk holds them, through a temporary file and a rename (no side file at
/// all when no drawing has a point list: a stale one is removed). False,
/// with the reason in `erro`, when the side file could not be written or
/// the stale one removed.
bool salvarNosDesenho(const QString& caminhoDesenhos, const QList<CDesenho*>& items, QString* erro = nullptr);

/// Gives `items`, just read from `caminhoDesenhos`, the point lists of its
/// side file when it is there and matches the sheet; true when they were
/// given. A missing, malformed or foreign side file changes nothing; one
/// that is there but cannot be read or is no JSON object (cut short,
/// garbage in it) also sets `dano` to why, since a save of the sheet would
/// replace its point lists. A foreign one (another sheet's) is no damage.
bool carregarNosDesenho(const QString& caminhoDesenhos, QList<CDesenho*>& items, QString* dano = nullptr);

/// The same matching and reading on the side file's bytes and the sheet's
/// bytes held in memory (what carregarNosDesenho reads from disk).
bool aplicarNosDesenho(const QByteArray& lado, const QByteArray& folha, QList<CDesenho*>& items);
