#pragma once
// A 2D filter preset: how the 2D views show the image, one display block
// each for the MPR slice views, the panoramic view and the cross-sections.
//
// The preset file (".f2d") is exactly 192 bytes: the three 64-byte blocks
// mpr2d, pan2d, cortes2d, no header, no name. An older text form holds seven
// numbers separated by white space (window level ambiente difuso opacidade
// sharpen raio) and describes one block used for all three groups.

#include "app/ParametrosImagem2d.h"

#include <QString>

#include <cstddef>

struct CFiltroPreset {
    static constexpr std::size_t TAMANHO_ARQUIVO = 3 * ParametrosImagem2d::TAMANHO;

    ParametrosImagem2d mpr2d;
    ParametrosImagem2d pan2d;
    ParametrosImagem2d cortes2d;
    QString nome;

    /// Three cleared blocks and an empty name.
    CFiltroPreset() = default;

    /// What reading a preset file gave.
    struct Leitura {
        bool aberto = false;  ///< a file that could be read (not a folder)
        bool texto = false;   ///< read in the text form
        qint64 tamanho = 0;   ///< the file's size in bytes
        bool lido[3] = {};    ///< block i came whole from the file, with values a view can take
        QString defeito[3];   ///< why block i was not read
        int blocosLidos() const { return int(lido[0]) + int(lido[1]) + int(lido[2]); }
    };

    /// Reads a preset file into the three blocks. Only whole 64-byte blocks
    /// are read (a cut one is not; a longer file gives its first 192
    /// bytes), and only blocks whose values a view can take (defeitoBloco);
    /// a block not read keeps its values. A file that is text (C-locale
    /// numbers separated by white space, or bytes whose doubles look like
    /// text: the %g forms of raio, difuso, opacidade and level of mpr2d
    /// hold "e-") is read in the text form: at least five numbers give one
    /// block, laid over all three.
    Leitura carregar(const QString& caminho);
    /// Why no view can take the block (a value not finite, a negative
    /// window, an opacity outside 0 to 1, an absurd thickness, sharpen pair
    /// or lighting); empty when it is sound.
    static QString defeitoBloco(const ParametrosImagem2d& bloco);
    /// The block of a display target: 4 pan2d, 8 cortes2d, any other mpr2d.
    static int indiceBloco(int alvo) { return alvo == 4 ? 1 : alvo == 8 ? 2 : 0; }
    ParametrosImagem2d& bloco(int i) { return i == 1 ? pan2d : i == 2 ? cortes2d : mpr2d; }
    const ParametrosImagem2d& bloco(int i) const { return i == 1 ? pan2d : i == 2 ? cortes2d : mpr2d; }
    /// Reads the text form into a new mpr2d (C-locale numbers) and makes
    /// pan2d and cortes2d copies of it; a file that cannot be opened leaves
    /// three cleared blocks.
    void carregarTexto(const QString& caminho);
    /// Writes the 192-byte file through a temporary file; false when it
    /// cannot be written (the old file then kept).
    bool salvar(const QString& caminho) const;

    /// The file of a named preset of the 2D filter dialog: "Filtros/" of the
    /// data folder (found whatever its case), the group's sub-folder (none
    /// for "Sem Grupo" or an empty group), the name and ".f2d". Empty when
    /// the group or the name could leave that folder (separators, "..").
    static QString caminhoPreset(const QString& grupo, const QString& nome);
};
