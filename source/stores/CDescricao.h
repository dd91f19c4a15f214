#pragma once
// One description of the findings catalogue: a kind of finding a report can
// hold, with its reference (the key by which findings, voice commands and
// look-ups name it), the drawing tools that mark it and the options that
// shape how it is written into a report.
//
// A plain value: copies own their texts, lists, tool rows and group. Colours
// (`cor`, `listaCores`) are ARGB packed 0xAARRGGBB in a signed 32-bit
// integer; 0 means no colour of its own. The catalogue file and its reader
// and writer are CCatalogoDescricoes.

#include "stores/CFerramentaDescricao.h"
#include "stores/CGrupoWord.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

class CDescricao {
public:
    qint32 id = 0;  ///< number in the catalogue file; 0 = not yet numbered
    QString nome;
    QString referencia;
    QString ferramentaPadrao;  ///< the `ferramenta` of one of the tool rows
    qint32 cor = 0;
    QList<CFerramentaDescricao> ferramentas;
    QString nomeArquivo;
    bool naoDetalhaRegiao = false;
    bool naoVinculaDente = false;
    bool autoInverter = false;
    QList<qint32> grupo;
    qint32 larguraPadrao = 0;
    qint32 alturaPadrao = 0;
    qint32 tipoTexto = 0;
    bool addNumeroDente = false;
    bool inicioSeta = true;
    bool sombra = false;
    CGrupoWord grupoWord;
    QList<qint32> listaCores;  ///< when the first is not 0 it replaces `cor`
    qint32 ordem = 0;
    /// Text put into the finding when the description is chosen; not
    /// stored, derived from the tool rows (or the name) when the file is read.
    QString textoPadrao;
    QStringList sinonimos;  ///< trimmed, none empty

    /// Thickness, font size and style of the default tool: 3, 0 and empty,
    /// replaced by the first row whose `ferramenta` equals `ferramentaPadrao`
    /// (exactly): its thickness and font size when greater than 0, its style
    /// as it is.
    void parametrosFerramentaPadrao(int& espessura, int& tamanhoFonte, QString& estilo) const;
};

/// Upper-case trimmed reference -> trimmed reference, for every description
/// with a reference; a later description replaces an earlier one.
QMap<QString, QString> mapearReferenciasDescricoes(const QList<CDescricao>& lista);

/// The recognition terms of dictation and voice search: each name (without a
/// leading numbering such as "12A - ") and then its synonyms, the first
/// spelling met of each term (compared in lower case), in catalogue order.
/// A description whose name reduces to nothing or to "Teste" (any case)
/// gives neither its name nor its synonyms.
QStringList listarTermosDescricoes(const QList<CDescricao>& lista);
