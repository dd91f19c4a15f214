#pragma once
// The editable region catalogue of one regions folder (one odontogram
// picture set): regions with details (child regions) and outline drawings.
//
// File: "regioes_editor.json" in the folder. When only the cache that the
// findings view builds from older region files exists (the folder's last
// component followed by "_regions.json"), that one is read instead, and the
// next save writes "regioes_editor.json". Saved indented with CR LF line
// ends, through a temporary file and a rename. Only "regioes_editor.json"
// keeps the point lists of its drawings (a brush outline's segments); the
// cache never has them and is read without.
//
// A catalogue read from a file that exists but cannot be read or does not
// parse is never saved over it: salvar, salvarRegiaoCatalogo and
// excluirRegiaoCatalogo refuse and say why, so the damaged file stays for
// repair instead of being replaced by the few regions edited since.

#include "stores/CCatalogoRegioes.h"

class CCatalogoRegioesEditor : public CCatalogoRegioes {
public:
    /// Reads the folder's catalogue (see the file comment); the path is
    /// always the folder's "regioes_editor.json".
    explicit CCatalogoRegioesEditor(const QString& pasta);

    /// Writes the list to the path. False, with the reason in `erro`, when
    /// the path is empty, the catalogue was read from a damaged file, or the
    /// file could not be written (the old file then stays as it was).
    bool salvar(QString* erro = nullptr);

    /// The file the list was read from (empty when none existed).
    QString arquivoLido;

    /// False, with the reason in `erro`, when saving would replace a damaged
    /// catalogue file.
    bool podeSalvar(QString* erro = nullptr) const;
};

/// Replaces the first region whose abbreviation equals the key (`chave`, or
/// the region's abbreviation when empty) ignoring case, or appends the
/// region; sorts and saves. Returns salvar's result. When the catalogue was
/// read from a damaged file nothing is changed and the result is false.
bool salvarRegiaoCatalogo(CCatalogoRegioesEditor& catalogo, const CRegiao& regiao, const QString& chave,
                          QString* erro = nullptr);

/// Removes the first region whose abbreviation equals `chave` ignoring case
/// and saves; false (nothing written) when none matches or saving fails.
bool excluirRegiaoCatalogo(CCatalogoRegioesEditor& catalogo, const QString& chave, QString* erro = nullptr);
