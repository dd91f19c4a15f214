#pragma once
// An analysis (a cephalometric evaluation): which view, plane and filter it
// shows and which detail rows it lists. One "Relatorios/%1.rel" file per
// analysis: the 600 record bytes, an int32 row count, then the rows
// (RelatorioDetalhe, 752 bytes each; 240 in the old layout, whose files
// lack the "reservado" marker).
//
// Record layout (little-endian; 8-bit texts NUL-terminated, UTF-8):
//   0 id | 4 nome[52] | 56 tipo (0 factor analysis, else a chart) |
//   60 lado[4] (kept byte for byte) | 64 plano | 68 filtro[20] (3D filter name) | 88 the row
//   list in memory (8 bytes without meaning in a file: written as zero) |
//   96 marcador[16] ("reservado") | 112 planoV | 116 tipoImagem |
//   120 superiorEsquerdo | 124 inferiorDireito | 128 profInicial |
//   132 profFinal | 136 quadrosAntes | 140 quadrosDepois | 144 espelhar[4]
//   ("S"/"N") | 148 ordem (1..1300) | 152 traduzir ('S'/'N') |
//   153 nomeeng[50] | 203 nomeespa[50] | 253 versao ('1') | 254 padding |
//   256 angh | 260 angv | 264 ange | 268 pontoEsquerdo | 272 pontoDireito
//   (point ids, cleared with the angles) | 276 a byte cleared on every save | 277 the rest (kept as read).

#include "stores/RelatorioDetalhe.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <cstddef>
#include <cstdint>

struct CRelatorios {
    static constexpr std::size_t TAMANHO = 600;
    /// The marker of records of the current layout.
    static constexpr const char* kMarcador = "reservado";

    std::int32_t id;
    char nome[52];
    std::int32_t tipo;
    char lado[4];
    std::int32_t plano;
    char filtro[20];
    char espacoLista[8];
    char marcador[16];
    std::int32_t planoV;
    std::int32_t tipoImagem;
    std::int32_t superiorEsquerdo;
    std::int32_t inferiorDireito;
    std::int32_t profInicial;
    std::int32_t profFinal;
    std::int32_t quadrosAntes;
    std::int32_t quadrosDepois;
    char espelhar[4];
    std::int32_t ordem;
    char traduzir;
    char nomeeng[50];
    char nomeespa[50];
    char versao;
    char preenchimento[2];
    std::int32_t angh;
    std::int32_t angv;
    std::int32_t ange;
    std::int32_t pontoEsquerdo;
    std::int32_t pontoDireito;
    unsigned char limpoAoSalvar;
    char resto[323];
    /// The detail rows (not stored in the record's 600 bytes). The record
    /// does not delete them: other objects keep pointers to rows, and a
    /// study's copy of the record shares them; the analysis stores' arena
    /// frees them (CRelatoriosPST).
    QList<RelatorioDetalhe*> detalhes;

    /// Id 0, empty texts, tipo 0, marker "reservado", traduzir 'S', versao
    /// '1', espelhar "N", every other number 0, no rows.
    CRelatorios();

    /// The 600 record bytes (bytes 88-95 zero).
    QByteArray paraBytes() const;
    /// Lays the first `n` bytes of a record image over the record; the rest
    /// keeps its values. The rows are not touched.
    void lerBytes(const char* dados, std::size_t n);

    bool temMarcador() const;
    QString textoNome() const;
    void definirNome(const QString& texto);

    /// The fix-ups of reading: planoV, quadrosAntes and quadrosDepois not
    /// below 0; an ordem outside 1..1300 becomes the id; a traduzir other
    /// than 'S' becomes 'N' and empties nomeeng and nomeespa; a versao other
    /// than '1' clears angh, angv, ange and the two side points.
    void corrigir();

    /// "id", "nome", "tipo", "lado" (text), "plano", "filtro", "detalhes"
    /// (the rows' JSON forms), "planoV", "tipoImagem", "superiorEsquerdo",
    /// "inferiorDireito", "profInicial", "profFinal", "quadrosAntes",
    /// "quadrosDepois", "espelhar" (text), "ordem", "traduzir" and "versao"
    /// (character codes), "nomeeng", "nomeespa", "angh", "angv", "ange".
    QJsonObject paraJson() const;
};
static_assert(offsetof(CRelatorios, tipo) == 56 && offsetof(CRelatorios, lado) == 60 &&
                  offsetof(CRelatorios, filtro) == 68 && offsetof(CRelatorios, espacoLista) == 88 &&
                  offsetof(CRelatorios, marcador) == 96 && offsetof(CRelatorios, planoV) == 112 &&
                  offsetof(CRelatorios, quadrosDepois) == 140 && offsetof(CRelatorios, espelhar) == 144 &&
                  offsetof(CRelatorios, ordem) == 148 && offsetof(CRelatorios, traduzir) == 152 &&
                  offsetof(CRelatorios, nomeeng) == 153 && offsetof(CRelatorios, nomeespa) == 203 &&
                  offsetof(CRelatorios, versao) == 253 && offsetof(CRelatorios, angh) == 256 &&
                  offsetof(CRelatorios, pontoDireito) == 272 && offsetof(CRelatorios, limpoAoSalvar) == 276 &&
                  offsetof(CRelatorios, resto) == 277 && offsetof(CRelatorios, detalhes) == CRelatorios::TAMANHO,
              "CRelatorios layout: the 600 stored bytes, then the row list");
