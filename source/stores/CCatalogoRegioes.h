#pragma once
// The region catalogues of the findings catalogue.
//
// CCatalogoRegioes is the program's region list, read from "regioes.json" in
// the data folder (found whatever its letter case); the program only reads
// it. CCatalogoRegioesEditor (its own header) is the editable catalogue of
// one odontogram picture set. Both hold the list of regions, sorted by
// abbreviation (UTF-8 bytes, unsigned), and a file path (empty here).
//
// Files are UTF-8 JSON arrays (byte-order mark accepted). Reading never
// fails: missing keys or values of another type take their defaults (an
// integer key also for a number that is not whole), an element that is not
// an object reads as an empty one, and a missing, unreadable or malformed
// file gives an empty list (`estado` says which).

#include "stores/CRegiao.h"
#include "stores/LeituraJson.h"

#include <QJsonObject>
#include <QList>
#include <QString>

class CCatalogoRegioes {
public:
    /// Reads the data folder's "regioes.json" (keys "x", "y", "x2", "y2"
    /// default -1, "ordem", "giroPadrao", "nome", "abreviado", "prefixo";
    /// other keys are ignored) and sorts the list.
    CCatalogoRegioes();
    virtual ~CCatalogoRegioes();

    QList<CRegiao> lista;
    QString caminho;
    /// What reading the catalogue's file found.
    ozra::json::EstadoArquivo estado = ozra::json::EstadoArquivo::Ausente;

    /// Sorts the top-level list by abbreviation (children keep file order).
    void ordenar();

protected:
    struct SemLeitura {};
    explicit CCatalogoRegioes(SemLeitura) {}
};

/// Reads a region catalogue file, which may come with downloaded data: as
/// `lerArrayArquivo`, and a file over 32 MB or nested deeper than 64 levels
/// reads nothing (state Invalido, so the editor never overwrites it), with a
/// log line.
ozra::json::EstadoArquivo lerCatalogoRegioes(const QString& caminho, QJsonArray& saida);

/// A region read from a node of an editor catalogue file. `indice` is its
/// position among its parent's children (-1 for a top-level node): it picks
/// the default colour of the node's drawings (0 at the top, else entry
/// indice mod 8 of the child colour table). Whole numbers beyond the 32-bit
/// range are held at its ends; other values of a wrong type read as the
/// default; "drawings" and "children" entries that are not objects are
/// skipped (a skipped child takes no colour position). With `comNos` the
/// drawings also take their point lists (see desenhoDeJson).
CRegiao regiaoDeJson(const QJsonObject& o, int indice, bool comNos = false);

/// A drawing read from a drawing object of a region node: "tipo" (else
/// "drawingType"), "x", "y", "x2", "y2", "espessura" (else "thickness" cut
/// toward zero, default 2), "cor" (absent or 0: `corPadrao`), "texto" (when
/// present) and "grupoVisivel" (when present and not empty, else
/// `grupoVisivelPadrao`). Other fields keep the drawing's initial values.
/// With `comNos`, "nos" gives the point list (`filhos`: one [x, y, x2, y2]
/// array per node, each node a stroke segment in the drawing's colour and
/// thickness); a list with anything else in it, or over a million nodes,
/// gives none, so the drawing reads as one without points.
CDesenho desenhoDeJson(const QJsonObject& o, const QString& grupoVisivelPadrao, qint32 corPadrao, bool comNos = false);

/// The default ARGB colour of the drawings of the child at `indice`.
qint32 corPadraoFilho(int indice);

/// True when a's abbreviation comes before b's (unsigned UTF-8 bytes).
bool compararRegioesPorAbreviado(const CRegiao& a, const CRegiao& b);

/// A copy of the first region whose abbreviation equals `texto` ignoring
/// case, or whose name equals it exactly; else a default region.
CRegiao buscarRegiao(const QList<CRegiao>& lista, const QString& texto);
