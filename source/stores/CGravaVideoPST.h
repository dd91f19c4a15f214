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

protected:
    QString textoCabecalho(int secao) const override;
};
