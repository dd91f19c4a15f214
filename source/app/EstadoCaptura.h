#pragma once
// The capture state file: the view-state record written beside a captured
// picture (its path + ".ozpos"), and the tag string the record carries in
// its last 168 bytes.
//
// Tags are ";"-separated KEY=value tokens held as 8-bit (Latin-1) text of
// at most 167 characters: SRC_LADO (the captured pane number `lado`),
// CCFG (cross-section settings), PCFG (panoramic settings), MPR_RATIO,
// APPLY_RATIO, APPLY_FILTER3D, APPLY_CROP, PAN_ALTURA_TRAB and
// PAN_LINHA_MEDIA. A state file may come from elsewhere (a report, a copied
// case): the reader takes only a regular file, at most one record of it,
// and every text ends inside its field.

#include <QString>

struct CPosicao;

/// Sets the tag `chave` to `valor` at the end of the tag string, removing
/// its old token (keys compare case-sensitively); an empty `valor` only
/// removes it. An empty key changes nothing. The joined string is cut at 167
/// characters, silently.
void setTagCaptura(CPosicao* registro, const QString& chave, const QString& valor = {});

/// The value of the first token "chave=..."; empty when there is none.
QString valorDaChave(const CPosicao& registro, const QString& chave);

/// The eighteen camera points (view-up, position, focal point of the six
/// panes) set to (0,0,0) and the six zooms to 0.
void limparCamerasPosicao(CPosicao* registro);

/// The state file written for `imagem`: its absolute path + ".ozpos".
QString arquivoEstadoCaptura(const QString& imagem);
/// The other name a state file of `imagem` may have: the image's folder +
/// its complete base name (up to the last dot) + ".ozpos".
QString arquivoEstadoCapturaAlternativo(const QString& imagem);
/// The state file a reader uses for `imagem`: the written name, or else the
/// other name; empty when neither is a regular file.
QString localizarEstadoCaptura(const QString& imagem);

/// The pane a capture was taken from: SRC_LADO when it is a number, else by
/// the layout (`disposicao` 6 sagittal 2, 7 coronal 1, 8 axial 3, else 0).
int ladoOrigemCaptura(const CPosicao& registro);

/// An apply switch (APPLY_RATIO, APPLY_FILTER3D, APPLY_CROP): on when the tag
/// is absent or exactly "1".
bool aplicarTagCaptura(const CPosicao& registro, const QString& chave);

/// The cross-section settings of the CCFG tag.
struct ConfigCortesCaptura {
    bool presente = false;
    bool valido = false;   ///< present with all six fields
    double espessura = 0;  ///< slab thickness, mm
    QString tamanho;       ///< slice size text, such as "30x40"
    QString relacao;       ///< matrix text, such as "2x8" or "Nenhum"
    double passo = 1;      ///< spacing between cross-sections, mm
    int tipo = 0;          ///< display set: 0 all, 1 selected
    double paginas = 1;    ///< page count
    /// Bit i set: numeric field i (0 thickness, 3 spacing, 4 display set,
    /// 5 pages) is not a finite number (it reads as 0).
    unsigned malformados = 0;
};
/// The panoramic settings of the PCFG tag.
struct ConfigPanCaptura {
    bool presente = false;
    bool valido = false;      ///< present with all three fields
    double espessura = 12.0;  ///< slab thickness, mm
    QString altura;           ///< height text ("Normal" or a number)
    int tipo = 0;             ///< projection: 0 RX, 1 MIP, 2 Volume
    /// Bit i set: numeric field i (0 thickness, 2 projection) is not a
    /// finite number (it reads as 0).
    unsigned malformados = 0;
};

/// CCFG split at "|" into at most six fields. A malformed or non-finite
/// number reads as 0; a missing tag gives the defaults, not present.
ConfigCortesCaptura lerCCFG(const CPosicao& registro);
/// PCFG split at "|" into at most three fields, read as lerCCFG reads.
ConfigPanCaptura lerPCFG(const CPosicao& registro);
/// The CCFG value "%.2f|%s|%s|%.2f|%d|%.2f" of trimmed texts, cut at 79
/// characters.
QString formatarCCFG(const ConfigCortesCaptura& cortes);
