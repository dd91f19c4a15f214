// The reading of a received position and the installing of its filter (see
// PosicaoChat.h). The name becomes a file of the study folder and the study
// is reached only through the hooks the main window installs (CasoNuvem.h).
#include "cloud/ui/PosicaoChat.h"

#include "cloud/ui/CasoNuvem.h"
#include "platform/JsonExterno.h"
#include "platform/NomesSeguros.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QWidget>

QString nomeFiltroPosicaoChat(const CPosicao& posicao) {
    return QString::fromLatin1(posicao.filtro3d, int(qstrnlen(posicao.filtro3d, uint(sizeof posicao.filtro3d))))
        .trimmed();
}

std::unique_ptr<Filtro> filtroRecebidoChat(const QJsonObject& carga, const QString& nome) {
    if (nome.isEmpty() || !carga.value(QStringLiteral("filtro3d")).isObject()) return nullptr;
    // The name becomes a file of the study folder: one safe name of a filter
    // file, so that it can never reach another folder or replace the case.
    if (!ozra::plataforma::ehNomeArquivoSeguro(nome) || !(nome.endsWith(QLatin1String(".f3d"), Qt::CaseInsensitive) ||
                                                          nome.endsWith(QLatin1String(".flt"), Qt::CaseInsensitive)))
        return nullptr;
    const QJsonObject filtroJson = carga.value(QStringLiteral("filtro3d")).toObject();
    for (const char* lista : {"color", "scalarOpacity", "gradientOpacity"})
        if (filtroJson.value(QLatin1String(lista)).toArray().size() > kMaximoPontosFiltroChat) return nullptr;
    auto filtro = std::make_unique<Filtro>();
    filtro->lerJson(filtroJson);
    filtro->nome = nome;
    return filtro;
}

PosicaoRecebidaChat lerPosicaoRecebidaChat(const QString& texto) {
    PosicaoRecebidaChat r;
    const QJsonDocument d = ozra::plataforma::lerJson(texto.toUtf8());
    if (!d.isObject()) return r;
    r.objeto = true;
    const QJsonObject carga = d.object();
    r.posicao.lerJson(carga.value(QStringLiteral("posicao")).toObject());
    r.nomeFiltro = nomeFiltroPosicaoChat(r.posicao);
    r.filtro = filtroRecebidoChat(carga, r.nomeFiltro);
    r.solumbraAberto = carga.value(QStringLiteral("solumbraAberto")).toBool();
    return r;
}

bool instalarFiltroRecebidoChat(QWidget* dono, std::unique_ptr<Filtro> filtro) {
    const CasoAbertoNuvem& aberto = casoAbertoNuvem();
    if (!filtro || !dono || !aberto.pastaEstudo || !aberto.nomesFiltros3d || !aberto.adicionarFiltro3d) return false;
    const QString nome = filtro->nome;
    for (const QString& existente : aberto.nomesFiltros3d(dono))
        if (existente.compare(nome, Qt::CaseInsensitive) == 0) return false;
    const QString pasta = aberto.pastaEstudo(dono);
    if (pasta.isEmpty()) return false;
    // Written only when the filter is added.
    if (!filtro->salvar(QDir(pasta).filePath(nome))) return false;
    return aberto.adicionarFiltro3d(dono, std::move(filtro));
}
