#pragma once
// The display profile: what the 2D views, the panoramic view, the 3D view
// and the drawing overlays show (ruler, border, numbers, guide lines,
// captions, canal, cursor size, font scale, gradient background ...).
//
// 112 bytes; the record in memory and the ".shw" file in the data folder
// have the same layout (switches one byte, 0 off / 1 on, little-endian):
//   0 regua | 1 linhaH | 2 linhaV | 3 borda | 4 numero | 5 guias |
//   6 referencia | 7 legenda | 8 selecao | 9 mostrarTodosPontos |
//   10 contornoImagem | 11 fatoresNo3d | 12 siglas | 13 medidas | 14 grades |
//   15 degrade | 16 guiasAngulo | 17 curvaObq | 18 capturando |
//   19 janelaCortes | 20 ocultarBordaSalvar | 21 reguaMM | 22 versao (char) |
//   23 reserved | 24 distanciaCentro (int32) | 28 fatorCaptura (int32) |
//   32 ocultarMPRSalvar | 33 reserved[3] | 36 indicePerfil (int32) |
//   40 suspenderDesenhos | 41 canalMandibular | 42 ocultarMedidasCurva |
//   43 reserved | 44 modoLeitura (int16: 0 none, 1 density, 2 zoom,
//   3 angle) | 46 reserved[2] | 48 escalaFonte (double) | 56 mprPequena |
//   57 posicaoCirculo | 58 guiasFina | 59 pontinho | 60 salvarAnotacaoSep |
//   61 canalTransp | 62 posicaoCabeca | 63 reserved switch | 64 reserved[48]
// Reserved bytes are zero in a new record and carried through reads and
// writes. `indicePerfil` belongs to the running program: reading a file
// never changes it.

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

struct PerfilDisplay {
    static constexpr std::size_t TAMANHO = 112;

    bool regua = true;
    bool linhaH = true;
    bool linhaV = true;
    bool borda = true;
    bool numero = true;
    bool guias = true;
    bool referencia = true;
    bool legenda = true;
    bool selecao = true;
    bool mostrarTodosPontos = false;
    bool contornoImagem = false;
    bool fatoresNo3d = false;
    bool siglas = false;
    bool medidas = true;
    bool grades = false;
    bool degrade = false;
    bool guiasAngulo = true;
    bool curvaObq = true;
    bool capturando = false;
    bool janelaCortes = false;
    bool ocultarBordaSalvar = false;
    bool reguaMM = false;
    char versao = '1';
    char reservado23 = 0;
    std::int32_t distanciaCentro = 20;
    std::int32_t fatorCaptura = 2;
    bool ocultarMPRSalvar = false;
    char reservado33[3] = {};
    std::int32_t indicePerfil = -1;
    bool suspenderDesenhos = false;
    bool canalMandibular = true;
    bool ocultarMedidasCurva = false;
    char reservado43 = 0;
    std::int16_t modoLeitura = 0;
    char reservado46[2] = {};
    double escalaFonte = 1.0;
    bool mprPequena = false;
    bool posicaoCirculo = false;
    bool guiasFina = true;
    bool pontinho = true;
    bool salvarAnotacaoSep = false;
    bool canalTransp = true;
    bool posicaoCabeca = false;
    char reservado63 = 0;
    char reservado64[48] = {};

    /// The defaults (versao "1").
    PerfilDisplay() = default;

    /// Reads the file over the record and upgrades older versions; a missing
    /// or unreadable file leaves the record untouched, a short one fills
    /// only its own length. indicePerfil keeps its value.
    void carregar(const QString& caminho);
    /// Sets versao to "6" and writes the 112 bytes through a temporary file.
    /// False (and the old file kept) when the file cannot be written.
    bool salvar(const QString& caminho);

    /// The file of the named profile in the data folder (name + ".shw");
    /// empty when the name could leave that folder (separators, "..").
    static QString caminhoPerfil(const QString& nome);
    /// The profile file a case opens with: the setting "DisplayPerfilAtual"
    /// (trimmed; empty means "design"), or "design.shw" of the data folder
    /// when that profile has no file or its name is not a plain file name.
    static QString caminhoPerfilEmUso();

    /// The 112-byte image, byte for byte (no upgrade).
    QByteArray paraBytes() const;
    void deBytes(const char* dados);
    /// The first `n` bytes over the record, no upgrade, indicePerfil as
    /// stored (how a saved view state hands its copy over).
    void lerBytes(const char* dados, std::size_t n);

    /// The version upgrade applied after a read, by the version character.
    void atualizarVersao();
};
static_assert(sizeof(PerfilDisplay) == PerfilDisplay::TAMANHO, "PerfilDisplay is 112 bytes");
static_assert(offsetof(PerfilDisplay, versao) == 22 && offsetof(PerfilDisplay, distanciaCentro) == 24 &&
                  offsetof(PerfilDisplay, ocultarMPRSalvar) == 32 && offsetof(PerfilDisplay, indicePerfil) == 36 &&
                  offsetof(PerfilDisplay, suspenderDesenhos) == 40 && offsetof(PerfilDisplay, modoLeitura) == 44 &&
                  offsetof(PerfilDisplay, escalaFonte) == 48 && offsetof(PerfilDisplay, mprPequena) == 56 &&
                  offsetof(PerfilDisplay, posicaoCabeca) == 62 && offsetof(PerfilDisplay, reservado64) == 64,
              "PerfilDisplay layout");
