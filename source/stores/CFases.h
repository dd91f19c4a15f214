#pragma once
// One phase of a treatment plan: a node of the planning tree (a planning
// step, a group of phases, a saved viewing position, an oblique-protocol
// position or an assessment) with its texts, codes, parent, scene elements
// and optional saved view state.
//
// Kinds (`tipoElemento`) and what `elemento` means with them:
//   0 ordinary step or group (0) | 1 assessment (analysis number) |
//   5 file added to the study (1 model; for an image its placement code) |
//   6 oblique-protocol position (0 natural head position, 1 maxilla,
//     2 mandible, 7 joint) | 7 report-template group or entry | 8 dynamic
//   report group | 9 saved-items group | 10 read from the protocol file |
//   12 object a tool added to the scene
// Reserved numbers: 8999 the dynamic-report group, 8998 the saved-items
// group (both under the plan's root phase, 248); template groups from 9000;
// protocol phases from 7000.
//
// The fixed text fields keep their widths (a longer text is cut on a
// character boundary): descricao Latin-1; ajuda, anotacao, icone and
// arquivo UTF-8. A phase owns its texts and its element list object, not
// the elements, its parent or its view state; lists of phases hold
// pointers and emptying them destroys nothing.

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <cstdint>

struct CAtor;
struct CPosicao;

struct CFases {
    std::int32_t numero = 0;   ///< unique within a plan; the look-up key
    bool mostrar = true;       ///< the phase's elements are shown
    char descricao[303] = {};  ///< name in the planning tree (Latin-1)
    std::int32_t ordem = 0;
    std::int32_t ferramentaPadrao = 0;  ///< default tool code
    std::int32_t cor = 0;
    char ajuda[500] = {};     ///< help text (UTF-8)
    char anotacao[500] = {};  ///< annotation; also name=value lines (UTF-8)
    bool concluido = false;
    std::int32_t tipoElemento = 0;
    std::int32_t elemento = 0;
    CFases* pai = nullptr;   ///< parent phase; null at the top level
    bool destacar = false;   ///< highlight-image flag
    char icone[50] = {};     ///< icon file name of the tree item (UTF-8)
    char arquivo[301] = {};  ///< file the phase stands for (UTF-8)
    std::int32_t tipoImagem = 0;
    std::int32_t relatorio = 0;
    /// Scene-element records of the phase, as the plan file names them (not
    /// owned by the phase: the store that owns the phase frees them with it)
    QList<CAtor*> atores;
    CPosicao* posicao = nullptr;     ///< saved view state (not owned)
    std::int32_t indexPosicao = -1;  ///< its index in the study's list; -1 none
    QString variaveis = QStringLiteral("Nada=0");
    QString achado;  ///< reference of the finding it records
    QString regiao;  ///< tooth or area of that finding

    CFases() = default;

    void setDescricao(const QString& texto);
    void setArquivo(const QString& texto);
    void setAjuda(const QString& texto);
    void setIcone(const QString& texto);
    QString textoDescricao() const;
    QString textoArquivo() const;
    QString textoAjuda() const;
    QString textoAnotacao() const;
    QString textoIcone() const;

    /// The value of the first annotation line that, trimmed, begins with
    /// `nome` and "=" (ignoring case), up to the end of the line (trailing
    /// white space kept); `padrao` when no line matches.
    QString valorAnotacao(const QString& nome, const QString& padrao) const;

    /// The JSON form (keys "numero", "mostrar", "descricao", "ordem",
    /// "ferramentaPadrao", "cor", "ajuda", "anotacao", "icone", "concluido",
    /// "destacar", "tipoElemento", "elemento", "tipoImagem", "relatorio",
    /// "indexPosicao", "pai" (the parent's number, 0 without), "arquivo",
    /// "atores", "posicao" (null without), "variaveis", "achado", "regiao").
    QJsonObject paraJson() const;
};

/// Stores `texto` as UTF-8 into the phase's annotation.
void textoParaStd(CFases* fase, const QString& texto);
/// CFases::paraJson of every phase, in list order.
QJsonArray fasesParaJson(const QList<CFases*>& fases);
/// Sets `mostrar` of the phase numbered `numero` and of all its
/// descendants (phases whose parent has that number, depth first). Each
/// number is visited once, so duplicate numbers or a parent chain that loops
/// back end. A number no phase has changes nothing.
void definirMostrarFase(const QList<CFases*>& fases, std::int32_t numero, bool mostrar);
