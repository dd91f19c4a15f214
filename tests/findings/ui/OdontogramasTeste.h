#pragma once
// The odontogram folders of an older installation under the test's base
// folder, for the findings view to choose from: the catalogue and region
// fixtures, a picture per type and the region editor's file of the adult
// type.

#include "app/CConfiguracaoGlobal.h"
#include "support/AmbienteTeste.h"

#include "RegioesTeste.h"
#include "findings/LegadoTeste.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace ozra::teste {

inline QJsonObject paraJson(const No& no) {
    QJsonObject o{{"name", no.name}, {"abbr", no.abbr}, {"type", no.type}};
    QJsonArray tracos;
    for (const Traco& t : no.drawings)
        tracos.append(QJsonObject{{"x", t.x},
                                  {"y", t.y},
                                  {"x2", t.x2},
                                  {"y2", t.y2},
                                  {"drawingType", t.drawingType},
                                  {"thickness", t.thickness}});
    if (!tracos.isEmpty()) o.insert(QStringLiteral("drawings"), tracos);
    QJsonArray filhos;
    for (const No& f : no.children) filhos.append(paraJson(f));
    o.insert(QStringLiteral("children"), filhos);
    return o;
}

inline QByteArray arquivoEditor(const QList<No>& arvore) {
    QJsonArray a;
    for (const No& n : arvore) a.append(paraJson(n));
    return QJsonDocument(a).toJson();
}

/// A picture of one colour, 400 x 300.
inline void gravarFiguraCor(const QString& caminho, const QColor& cor) {
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    QImage figura(400, 300, QImage::Format_RGB32);
    figura.fill(cor);
    ASSERT_TRUE(figura.save(caminho, QFileInfo(caminho).suffix().toLower() == QLatin1String("jpg") ? "JPG" : "PNG"));
}

inline const QColor kVerde(20, 170, 60), kAzul(30, 60, 200), kLaranja(230, 130, 20);

/// The older installation under the test's base folder: the catalogue and
/// region fixtures copied, a picture per type (the numbered one spelled in
/// capitals, as an older disk may hold it), and the editor's file for the
/// adult type.
struct Legado {
    QString raiz = configuracaoGlobal()->caminhoLocal(QStringLiteral("C:/quz/Pivex"));
    QString odontograma = raiz + QStringLiteral("/odontograma");

    Legado() {
        EXPECT_TRUE(copiarLegado(raiz));
        gravarFiguraCor(odontograma + QStringLiteral("/tom/imgMaior.png"), kAzul);
        gravarFiguraCor(odontograma + QStringLiteral("/adulto/imgMaior.png"), kVerde);
        gravarFiguraCor(odontograma + QStringLiteral("/numerado/imgMaior.PNG"), kLaranja);
        gravarArquivo(odontograma + QStringLiteral("/adulto/regioes_editor.json"), arquivoEditor(arvoreTeste()));
    }
};

}  // namespace ozra::teste
