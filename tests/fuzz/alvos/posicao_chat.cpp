// A viewing position received in the chat: the message text read as the
// bubble's Apply reads it. A filter comes out only under one safe name of a
// filter file, named so, with its point lists within the bound; the view
// state's texts stay inside their fields.
#include "NucleoFuzz.h"

#include "cloud/ui/PosicaoChat.h"
#include "platform/NomesSeguros.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    const QString texto = QString::fromUtf8(reinterpret_cast<const char*>(dados), int(tamanho));
    const PosicaoRecebidaChat r = lerPosicaoRecebidaChat(texto);
    if (!std::memchr(r.posicao.filtro3d, 0, sizeof r.posicao.filtro3d) ||
        !std::memchr(r.posicao.obliquo, 0, sizeof r.posicao.obliquo))
        ozra::fuzz::falha(QStringLiteral("a text field read runs past its field"));
    if (!r.objeto && (r.filtro || r.solumbraAberto)) ozra::fuzz::falha(QStringLiteral("read from text not an object"));
    if (!r.filtro) return 0;
    if (!ozra::plataforma::ehNomeArquivoSeguro(r.nomeFiltro) ||
        !(r.nomeFiltro.endsWith(QLatin1String(".f3d"), Qt::CaseInsensitive) ||
          r.nomeFiltro.endsWith(QLatin1String(".flt"), Qt::CaseInsensitive)))
        ozra::fuzz::falha(QStringLiteral("a filter under the refused name %1").arg(r.nomeFiltro));
    if (r.filtro->nome != r.nomeFiltro) ozra::fuzz::falha(QStringLiteral("the filter is not named as the state says"));
    if (r.filtro->color.size() > std::size_t(kMaximoPontosFiltroChat) ||
        r.filtro->scalarOpacity.size() > std::size_t(kMaximoPontosFiltroChat) ||
        r.filtro->gradientOpacity.size() > std::size_t(kMaximoPontosFiltroChat))
        ozra::fuzz::falha(QStringLiteral("a point list beyond the bound"));
    (void)QJsonDocument(r.filtro->paraJson()).toJson();
    return 0;
}

void ozraFuzzSementes(const QString& pasta) {
    // Payloads as the sender writes them: with a filter, without one, and
    // with a hostile name.
    CPosicao p;
    copiarTextoLatin1(p.filtro3d, sizeof p.filtro3d, QStringLiteral("fltPac28122026101500.f3d"));
    p.corteAxial = 12.5;
    p.pos3d = Ponto3d{1, 2, 3};
    Filtro f;
    f.nome = QStringLiteral("osso");
    QJsonObject carga{{QStringLiteral("posicao"), p.paraJson()},
                      {QStringLiteral("filtro3d"), f.paraJson()},
                      {QStringLiteral("solumbraAberto"), false},
                      {QStringLiteral("imagemUrl"), QStringLiteral("https://127.0.0.1/arquivos/u/posicao/a.jpg")}};
    ozra::fuzz::gravarSemente(pasta, QStringLiteral("com_filtro.json"), QJsonDocument(carga).toJson());
    carga.remove(QStringLiteral("filtro3d"));
    ozra::fuzz::gravarSemente(pasta, QStringLiteral("sem_filtro.json"), QJsonDocument(carga).toJson());
    copiarTextoLatin1(p.filtro3d, sizeof p.filtro3d, QStringLiteral("../paciente.cef"));
    carga.insert(QStringLiteral("posicao"), p.paraJson());
    carga.insert(QStringLiteral("filtro3d"), f.paraJson());
    ozra::fuzz::gravarSemente(pasta, QStringLiteral("nome_hostil.json"), QJsonDocument(carga).toJson());
}
