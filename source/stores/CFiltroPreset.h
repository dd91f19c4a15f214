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

    /// Reads a preset file into the three blocks (a short file fills only
    /// the bytes present; one that cannot be opened changes nothing). When
    /// the values read look like the bytes of a text file (the %g forms of
    /// raio, difuso, opacidade and level of mpr2d hold "e-"), the file is
    /// read again in the text form.
    void carregar(const QString& caminho);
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
