#pragma once
// A 3D transfer-function filter: how the volume renderer turns voxel values
// into colour and opacity.
//
// Three ordered point lists (colour, scalar opacity, gradient opacity) plus
// the volume property's shading, lighting, interpolation and background
// settings, a name, a lock flag ('V' locked, 'F' not), a short tag and a
// description.
//
// File forms:
// - binary ".f3d": the 1136-byte record (416 bytes in the old layout, told
//   apart by the marker "novo" at offset 320), then three counted point
//   lists (int32 count, 48-byte colour points; int32 count, 32-byte opacity
//   points, twice). Texts are Latin-1, NUL-terminated in fixed fields.
// - text ".flt" (and the built-in resource): white-space separated numbers,
//   the three counted point lists, then the settings, optionally followed by
//   the three background values.
// - JSON, exchanged with the cloud workstation (paraJson / lerJson).
//
// Scanner shift: the installation's scanner calibration ("shift" of group
// "Config" in "<base>/ozradx.ini", whole voxel units) is added to the x of
// every colour and scalar-opacity point when a file is loaded with
// carregarBinario or carregarTexto (never to gradient points). The record
// remembers the shift it added (`deslocamento`) and salvar writes the points
// without it, so loading, saving and loading again gives the same filter.
//
// Bad input: readers stop at the end of the data (a count larger than the
// points present yields only the points present, never an allocation sized
// from the count); a file whose leading text holds "DOCTYPE" (an XML or HTML
// page saved under a filter name) is not loaded and leaves the record as it
// was. Readers report failure through their result only.

#include "stores/PontoCor.h"
#include "stores/PontoOpacidade.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <array>
#include <cstddef>
#include <vector>

class Filtro {
public:
    static constexpr std::size_t tamanhoRegistro = 1136;
    static constexpr std::size_t tamanhoRegistroAntigo = 416;

    /// Byte offsets of the fixed record.
    enum Deslocamento : std::size_t {
        posNome = 0,
        larguraNome = 200,
        posInterpolationType = 200,
        posShade = 204,
        posAmbient = 208,
        posDiffuse = 216,
        posSpecular = 224,
        posSpecularPower = 232,
        posScalarOpacityUnitDistance = 240,
        posDisableGradientOpacity = 248,
        posClamping = 252,
        posColorSpace = 256,
        posBackground = 264,
        posBloqueado = 288,
        posListas = 296,
        posVersao = 320,
        larguraVersao = 5,
        posTag = 325,
        larguraTag = 10,
        posDescricao = 335,
        larguraDescricao = 300,
        posReservado = 635,
        larguraReservado = 501,
    };

    Filtro();

    // --- fields --------------------------------------------------------------
    /// The path the record was loaded from (full, in memory; cut to 199
    /// Latin-1 bytes in the binary forms).
    QString nome;
    int interpolationType = 0;
    int shade = 0;
    double ambient = 0.0;
    double diffuse = 0.0;
    double specular = 0.0;
    double specularPower = 0.0;
    double scalarOpacityUnitDistance = 0.0;
    int disableGradientOpacity = 0;
    int clamping = 0;
    int colorSpace = 0;
    /// Background red, green, blue on a 0-255 scale.
    std::array<double, 3> background{{0.0, 0.0, 0.0}};
    char bloqueado = 'F';
    /// Layout marker: "novo" in the current layout.
    QString versao = QStringLiteral("novo");
    QString tag;        ///< at most 9 characters in the binary forms
    QString descricao;  ///< at most 299 characters in the binary forms
    /// The reserved text at offset 635; nothing fills or reads it, it is
    /// only carried through a binary round trip.
    QByteArray reservado;

    std::vector<PontoCor> color;
    std::vector<PontoOpacidade> scalarOpacity;
    std::vector<PontoOpacidade> gradientOpacity;

    /// The scanner shift the last file reader added to the colour and
    /// scalar-opacity x values (0 for records read from JSON, the raw text
    /// reader or a filter list file).
    int deslocamento = 0;

    // --- reading -------------------------------------------------------------
    /// A path ending in ".flt" (exactly that case) is read as text, any other
    /// as binary in the current layout.
    bool carregar(const QString& caminho);
    /// Reads a binary filter file (see the file comment); an old-layout file
    /// is upgraded to the current layout in memory (marker "novo", empty tag,
    /// description and reserved text). Adds the scanner shift, names the
    /// record after the path, sorts the points. A file that cannot be opened
    /// leaves the fields as they were with no points, named after the path.
    bool carregarBinario(const QString& caminho, bool registroAntigo);
    /// Reads the text form; adds the scanner shift, fixes the lock flag,
    /// names the record after the path, sorts. A file that cannot be opened
    /// leaves the record unchanged. Values the file lacks stay as they were.
    bool carregarTexto(const QString& caminho);
    /// Reads the text form as it stands (a file or a Qt resource): no shift,
    /// no renaming, no sorting; values the file lacks read as 0.
    bool carregarTextoBruto(const QString& caminho);

    // --- writing -------------------------------------------------------------
    /// The output path of salvar: a final ".flt" extension (any case) becomes
    /// ".f3d"; nothing else of the path changes.
    static QString caminhoSaida(const QString& caminho);
    /// Writes the binary filter file at caminhoSaida(caminho) through a
    /// temporary file and a rename, the points without the scanner shift;
    /// when that is not the given path, the file at the given path is then
    /// removed (a.flt is replaced by a.f3d). False when nothing was written.
    bool salvar(const QString& caminho) const;

    /// The 1136-byte record image in the current layout (list slots zero).
    QByteArray registroBinario() const;
    /// Record image followed by the three counted point lists. With
    /// `semDeslocamento` the colour and scalar-opacity x values are written
    /// without the scanner shift this record carries.
    QByteArray corpoBinario(bool semDeslocamento) const;
    /// Reads the record image (at most `n` bytes; fields beyond them keep
    /// their values). With `antigo` only the fields of the old 416-byte
    /// layout are taken.
    void lerRegistroBinario(const char* dados, std::size_t n, bool antigo);
    /// Reads the three counted point lists from `dados`, replacing the
    /// record's lists; stops at the end of the data. Returns the bytes used.
    std::size_t lerPontosBinario(const char* dados, std::size_t n, double deslocamentoX);

    // --- JSON ----------------------------------------------------------------
    /// Replaces every field and point from the object (missing keys give 0 or
    /// the empty text; texts cut to their binary widths), then sorts.
    void lerJson(const QJsonObject& o);
    QJsonObject paraJson() const;

    /// Sorts the colour and scalar-opacity points by ascending x; the
    /// gradient-opacity points keep their order.
    void ordenarPontos();

    /// The scanner shift of this installation: "shift" of group "Config" in
    /// "<base folder>/ozradx.ini"; 0 when absent or not a whole number.
    static int lerDeslocamentoAparelho();

    /// True when the leading text of a record image (up to its first NUL,
    /// or its end) holds "DOCTYPE": the file is not a filter.
    static bool pareceDocumento(const char* dados, std::size_t n);
};
