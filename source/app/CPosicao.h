#pragma once
// The saved view state of an opened study: cameras, slice positions, zooms,
// 2D display blocks, oblique planes, crop box, layout and focal points of
// every pane, the 3D filter in use, the display profile and a tag text.
//
// One record of 1472 bytes whose memory layout is its file layout
// (little-endian, no header). It is the study's "reload.dat", the ".ozpos"
// sidecar of a saved image and the position file of a report template; the
// per-case "posicao.dat" holds an int32 count and that many records.
// Offsets (points are Ponto3d, planes CPlano3Pontos, 2D blocks
// ParametrosImagem2d):
//   0 filtro3d[50] | 52 qualidade3d | 56 stereo | 64 vu3d pos3d vuAxi posAxi
//   vuSagi posSagi vuCoro posCoro vuPan posPan vuCortes posCortes |
//   352 modo (0 slices, 1 panoramic, 2 oblique planes) | 356 corte |
//   360 corteCoronal corteSagital corteAxial cortePan corteCortes |
//   400 zoom3d zoomAxi zoomSagi zoomCoro zoomPan zoomCortes |
//   448 perfil (112-byte display profile) | 560 mpr2d | 624 pan2d |
//   688 cortes2d | 752 planoAxi | 824 planoSagi | 896 planoCoro |
//   968 obliquo[50] | 1018 Ver1[2] ("2" current) | 1024 thickAxi thickSagi
//   thickCoro | 1048 Cropx1 Cropy1 Cropz1 Cropx2 Cropy2 Cropz2 |
//   1096 disposicao | 1100 direcao | 1104 espessura3d suavizacao3d ruido3d
//   shift3d shiftAltura3d corteATMD corteATME | 1160 fp3d fpAxi fpSagi fpCoro
//   fpPan fpCortes | 1304 tags[168] (";"-separated NAME=value, 167 max)
// Padding and the bytes after a text's NUL are written as zeros. The texts
// are UTF-8 in every form (file, JSON), cut on a character boundary.

#include "app/CPlano3Pontos.h"
#include "app/ParametrosImagem2d.h"
#include "app/PerfilDisplay.h"
#include "app/Ponto3d.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <cstddef>
#include <cstdint>

struct CPosicao {
    static constexpr std::size_t TAMANHO = 1472;

    char filtro3d[50] = {};
    char preenchimento50[2] = {};
    std::int32_t qualidade3d = 0;
    bool stereo = false;
    char preenchimento57[7] = {};
    Ponto3d vu3d, pos3d, vuAxi, posAxi, vuSagi, posSagi, vuCoro, posCoro, vuPan, posPan, vuCortes, posCortes;
    std::int32_t modo = 0;
    bool corte = false;
    char preenchimento357[3] = {};
    double corteCoronal = 0, corteSagital = 0, corteAxial = 0, cortePan = 0, corteCortes = 0;
    double zoom3d = 0, zoomAxi = 0, zoomSagi = 0, zoomCoro = 0, zoomPan = 0, zoomCortes = 0;
    PerfilDisplay perfil;
    ParametrosImagem2d mpr2d, pan2d, cortes2d;
    CPlano3Pontos planoAxi, planoSagi, planoCoro;
    char obliquo[50] = {};
    char Ver1[2] = {'2', 0};
    char preenchimento1020[4] = {};
    double thickAxi = 0, thickSagi = 0, thickCoro = 0;
    double Cropx1 = 0, Cropy1 = 0, Cropz1 = 0, Cropx2 = 0, Cropy2 = 0, Cropz2 = 0;
    std::int32_t disposicao = 0;
    std::int32_t direcao = 0;
    double espessura3d = 0, suavizacao3d = 0, ruido3d = 0, shift3d = 0, shiftAltura3d = 0;
    double corteATMD = 0, corteATME = 0;
    Ponto3d fp3d, fpAxi, fpSagi, fpCoro, fpPan, fpCortes;
    char tags[168] = {};

    /// Every field zero, texts empty, the display profile at its defaults,
    /// Ver1 "2".
    CPosicao() = default;

    /// Fills every field of the JSON form; a missing key gives 0, false, an
    /// empty text or a zero point, plane or block. The display profile and
    /// the tags are left as they are.
    void lerJson(const QJsonObject& objeto);
    /// The 60 keys of the JSON form.
    QJsonObject paraJson() const;

    QByteArray paraBytes() const;
    void deBytes(const char* dados);
    /// Reads the first `n` bytes; the rest keeps its current values.
    void lerBytes(const char* dados, std::size_t n);

    /// The upgrade a record of a list file gets by its version marker.
    void atualizarVersao();
};
static_assert(sizeof(CPosicao) == CPosicao::TAMANHO, "CPosicao is 1472 bytes");
static_assert(offsetof(CPosicao, qualidade3d) == 52 && offsetof(CPosicao, vu3d) == 64 &&
                  offsetof(CPosicao, posCortes) == 328 && offsetof(CPosicao, modo) == 352 &&
                  offsetof(CPosicao, corteCoronal) == 360 && offsetof(CPosicao, zoom3d) == 400 &&
                  offsetof(CPosicao, perfil) == 448 && offsetof(CPosicao, mpr2d) == 560 &&
                  offsetof(CPosicao, cortes2d) == 688 && offsetof(CPosicao, planoAxi) == 752 &&
                  offsetof(CPosicao, planoCoro) == 896 && offsetof(CPosicao, obliquo) == 968 &&
                  offsetof(CPosicao, Ver1) == 1018 && offsetof(CPosicao, thickAxi) == 1024 &&
                  offsetof(CPosicao, Cropx1) == 1048 && offsetof(CPosicao, disposicao) == 1096 &&
                  offsetof(CPosicao, espessura3d) == 1104 && offsetof(CPosicao, corteATME) == 1152 &&
                  offsetof(CPosicao, fp3d) == 1160 && offsetof(CPosicao, fpCortes) == 1280 &&
                  offsetof(CPosicao, tags) == 1304,
              "CPosicao layout");

/// Converts `texto` to Latin-1 and copies at most capacidade - 1 bytes of it
/// into `destino`, NUL-terminated (zero-filled to the capacity).
void copiarTextoLatin1(char* destino, std::size_t capacidade, const QString& texto);

/// Writes the 1472 bytes to `caminho` (through a temporary file); false when
/// the file cannot be written, the old file then kept.
bool salvarPosicao(const CPosicao& registro, const QString& caminho);
/// A new record filled with the file's first 1472 bytes (a short or missing
/// file leaves the rest at the initial values). The caller owns it.
CPosicao* carregarPosicao(const QString& caminho);
/// The form for files that may come from elsewhere: reads only a regular
/// file, at most 1472 bytes of it, into `destino`; bytes the file lacks keep
/// `destino`'s values and every text field ends inside its field. False,
/// `destino` untouched and the reason in `erro`, when the file is missing,
/// not a regular file or unreadable.
bool carregarPosicao(const QString& caminho, CPosicao* destino, QString* erro);
/// Writes the list file: an int32 count and the records in order.
bool salvarPosicoes(const QList<CPosicao*>& lista, const QString& caminho);
/// Replaces the list's contents with the records of the list file (the
/// records it held are not deleted). A missing file changes nothing. Only
/// whole records present in the file are read, whatever the count says;
/// reading stops at a record that holds "DOCTYPE" (an older XML file).
/// The caller owns the new records.
void carregarPosicoes(QList<CPosicao*>* lista, const QString& caminho);
