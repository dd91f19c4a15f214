#pragma once
// One drawing or report object: a 2D annotation on a slice view, the
// panoramic view, an annotated picture or a print layout (stroke, line,
// measurement, arrow, frame, circle, text, caries and reference marks,
// picture, cross, curve, sub-layout, pin, video).
//
// Its XML form is the `Desenho` element of a drawing sheet; the comment of
// each field gives its element name there. Points are in the coordinates of
// the view the drawing belongs to (`lado`; -1 none). Colours are packed
// 0xAARRGGBB in a signed int (0 = none).
//
// Kinds (`tipo`): 1 "pincel", 2 "linha", 3 "medida", 4 "seta", 5 "quadro",
// 6 "circulo", 7 "texto", 8 "carie", 9 "referencia", 10 "imagem", 11 "xis",
// 12 "bezier", 14 "subrelatorio", 15 point mark, 16 "seta3pontos",
// 17 "pino", 18 "video" (named in stores/TiposDesenho.h).

#include "stores/TiposDesenho.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <cstdint>
#include <vector>

struct CDesenho {
    std::int32_t tipo = kDesenhoPincel;     ///< Tipo
    double x = 0, y = 0, z = 0;             ///< X, Y, Z: first point
    QString texto;                          ///< Texto (a picture's file; a sub-layout's file)
    double x2 = 0, y2 = 0, z2 = 0;          ///< X2, Y2, Z2: second point
    std::int32_t espessura = 0;             ///< Espessura: line thickness
    std::int32_t cor = 0;                   ///< Cor
    QString grupo;                          ///< Grupo
    QString fonte;                          ///< Fonte: font family
    float tamanhoFonte = 0;                 ///< TamanhoFonte (points; in reports a pixel size in page units)
    QString tag;                            ///< Tag
    bool negrito = false;                   ///< Negrito
    bool sublinhado = false;                ///< Sublinhado
    bool italico = false;                   ///< Italico
    bool sombra = true;                     ///< Sombra
    bool espelharHorizontal = false;        ///< EspelharHorizontal
    bool espelharVertical = false;          ///< EspelharVertical
    QString estilo;                         ///< Estilo
    QString estiloImagem;                   ///< EstiloImagem
    QString previewImagemB64;               ///< PreviewImagemB64
    QString grupoVisivel;                   ///< GrupoVisivel ("auto": added automatically)
    double ampliacao = 0;                   ///< Ampliacao
    double reducao = 0;                     ///< Reducao
    double giro = 0;                        ///< Giro
    std::int32_t corFundo = 0;              ///< CorFundo
    std::int32_t corteX = 0, corteY = 0;    ///< CorteX, CorteY: crop rectangle
    std::int32_t corteX2 = 0, corteY2 = 0;  ///< CorteX2, CorteY2
    std::int32_t panX = 0, panY = 0;        ///< PanX, PanY
    std::int32_t lado = -1;                 ///< Lado: pane, -1 none
    double corte = 0;                       ///< Corte: slice position the item lies on
    double Haste = 6.0;                     ///< Haste: stem / tick half-length
    std::int32_t CasasDecimais = 0;         ///< CasasDecimais: decimals of a measurement
    QString Sufixo;                         ///< Sufixo of a measurement's text
    bool lincar = false;                    ///< Lincar: linked to a 3D position
    double lnkX = 0, lnkY = 0, lnkZ = 0;    ///< LnkX, LnkY, LnkZ
    std::int32_t Fase = 0;                  ///< Fase: phase id, 0 none; in reports the page (below 1: page 1)
    bool textoNoInicioSeta = true;          ///< TextoNoInicioSeta
    double medTextoOffsetX = 6.0;           ///< MedTextoOffsetX
    double medTextoOffsetY = -6.0;          ///< MedTextoOffsetY
    std::int32_t IdOrigemLaudoFalado = -1;  ///< IdOrigemLaudoFalado, -1 none
    /// Child drawings (not in the XML or JSON form); in reports the point
    /// list of strokes, curves and three-point arrows (each entry's first
    /// and second points a point or a segment).
    std::vector<CDesenho> filhos;

    /// The 43 keys of the JSON form, in order: "tipo", "x", "y", "z",
    /// "texto", "x2", "y2", "z2", "espessura", "cor", "grupo", "fonte",
    /// "tamanhoFonte", "tag", "negrito", "sublinhado", "italico", "sombra",
    /// "espelharHorizontal", "espelharVertical", "estilo", "estiloImagem",
    /// "previewImagemB64", "grupoVisivel", "ampliacao", "reducao", "giro",
    /// "corFundo", "corteX", "corteY", "corteX2", "corteY2", "panX", "panY",
    /// "lado", "corte", "lincar", "lnkX", "lnkY", "lnkZ",
    /// "textoNoInicioSeta", "medTextoOffsetX", "medTextoOffsetY".
    QJsonObject paraJson() const;
};
