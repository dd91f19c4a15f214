#pragma once
// What the inference tests share: the models and references written by
// modelos_teste.py, ITK images read from its raw volumes, a QCoreApplication,
// and a dental engine on a model with a configuration of the test's own.

#include "app/CConfiguracaoGlobal.h"
#include "segmentation/inferencia/DentalSegmentatorEngine.h"
#include "segmentation/inferencia/ImagensInferencia.h"
#include "support/AmbienteTeste.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace apoio {

/// The folder of the test models, with `nome` when given.
inline std::string modelo(const char* nome = "") {
    return std::string(OZRA_MODELOS_TESTE) + "/" + nome;
}

inline QString modeloQ(const char* nome) {
    return QString::fromStdString(modelo(nome));
}

/// The references' manifest ("referencias.json").
inline QJsonObject manifesto() {
    QFile f(modeloQ("referencias.json"));
    if (!f.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "no test references: build the target ozra_modelos_teste_inferencia";
        return {};
    }
    return QJsonDocument::fromJson(f.readAll()).object();
}

/// The case named `nome` of the manifest's list `lista`.
inline QJsonObject caso(const char* lista, const char* nome) {
    for (const QJsonValue& v : manifesto().value(QLatin1String(lista)).toArray())
        if (v.toObject().value("nome").toString() == QLatin1String(nome)) return v.toObject();
    ADD_FAILURE() << "no reference case " << lista << "/" << nome;
    return {};
}

inline std::array<int, 3> tamanho(const QJsonObject& c, const char* chave = "tamanho") {
    const QJsonArray a = c.value(QLatin1String(chave)).toArray();
    return {a.at(0).toInt(), a.at(1).toInt(), a.at(2).toInt()};
}

/// A raw file of the references as values of T; empty (with a failure)
/// when it does not hold `n` of them.
template <typename T>
std::vector<T> ler(const QString& arquivo, size_t n) {
    const QByteArray b = ozra::teste::lerArquivo(modeloQ(arquivo.toUtf8().constData()));
    if (static_cast<size_t>(b.size()) != n * sizeof(T)) {
        ADD_FAILURE() << arquivo.toStdString() << " holds " << b.size() << " bytes, not " << n * sizeof(T);
        return {};
    }
    std::vector<T> r(n);
    std::memcpy(r.data(), b.constData(), n * sizeof(T));
    return r;
}

/// An ITK float image of size (sx, sy, sz) holding `valores` (x fastest).
inline ImagemItkFloat::Pointer imagem(const std::array<int, 3>& t, const std::vector<float>& valores,
                                      const std::array<double, 3>& espacamento = {1, 1, 1},
                                      const std::array<double, 3>& origem = {0, 0, 0}) {
    auto im = ImagemItkFloat::New();
    ImagemItkFloat::SizeType s;
    for (unsigned a = 0; a < 3; ++a) s[a] = static_cast<itk::SizeValueType>(t[a]);
    im->SetRegions(s);
    im->SetSpacing(espacamento.data());
    im->SetOrigin(origem.data());
    im->Allocate();
    if (!valores.empty()) std::memcpy(im->GetBufferPointer(), valores.data(), valores.size() * sizeof(float));
    return im;
}

/// The raw volume `arquivo` of the references as an image of size `t`.
inline ImagemItkFloat::Pointer imagemReferencia(const QString& arquivo, const std::array<int, 3>& t,
                                                const std::array<double, 3>& espacamento = {1, 1, 1},
                                                const std::array<double, 3>& origem = {0, 0, 0}) {
    return imagem(t, ler<float>(arquivo, size_t(t[0]) * t[1] * t[2]), espacamento, origem);
}

/// A configuration file of the test's own (in its HOME) holding `texto`.
inline std::string configuracao(const QByteArray& texto, const char* nome = "modelo.json") {
    const QString c = ozra::teste::pastaPessoal() + QLatin1Char('/') + QLatin1String(nome);
    ozra::teste::gravarArquivo(c, texto);
    return c.toStdString();
}

/// A dental engine on `arquivoModelo` with the patch and class count given.
inline std::unique_ptr<DentalSegmentatorEngine> motorDental(const char* arquivoModelo, int d, int h, int w,
                                                            int classes = 6) {
    const QByteArray json = QStringLiteral(
                                "{\"num_classes\": %1, \"patch_size\": [%2, %3, %4], "
                                "\"spacing_target\": [0.45, 0.45, 0.45]}")
                                .arg(classes)
                                .arg(d)
                                .arg(h)
                                .arg(w)
                                .toUtf8();
    return std::make_unique<DentalSegmentatorEngine>(modelo(arquivoModelo), configuracao(json));
}

/// The process's QCoreApplication (queued calls need one); English texts.
inline QCoreApplication* aplicacaoNucleo() {
    static int argc = 1;
    static char nome[] = "test_inferencia";
    static char* argv[] = {nome, nullptr};
    static QCoreApplication* app =
        QCoreApplication::instance() ? QCoreApplication::instance() : new QCoreApplication(argc, argv);
    configuracaoGlobal()->idioma = QStringLiteral("en-US");
    // The program log is written only where the base folder exists.
    QDir().mkpath(configuracaoGlobal()->pastaBase);
    return app;
}

}  // namespace apoio
