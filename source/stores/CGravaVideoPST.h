#pragma once
// The video scripts: "GravaVideo/" of the data folder, one "<id>.gvd" JSON
// file per script (see CArmazemJson). Headers "ID" and "Nome".

#include "stores/CArmazemJson.h"
#include "stores/CGravaVideo.h"

class CGravaVideoPST : public CArmazemJson<CGravaVideo> {
    Q_OBJECT
public:
    /// Creates the folder (with its parents) and loads every script.
    explicit CGravaVideoPST(QObject* pai = nullptr);

    /// The script of the list with that id, else null (the list owns it).
    CGravaVideo* buscarPorId(int id) const;
    /// Narrows the list to the scripts of the folder that match `texto`: a
    /// whole decimal number by id, another text by the names that contain
    /// it ignoring case, an empty text all (see CArmazemJson::pesquisar).
    void filtrar(const QString& texto) { pesquisar(texto); }
    /// Writes the script as indented JSON to "GravaVideo/" + `nome` of the
    /// data folder (to `nome` itself without `naPasta`), replacing the file;
    /// false with the warning "Couldn't open save file." when it could not
    /// be written (the old file is then whole).
    bool salvarVideo(const QString& nome, const CGravaVideo& video, bool naPasta = true) const {
        return salvar(nome, video, naPasta);
    }

protected:
    QString textoCabecalho(int secao) const override;
};
