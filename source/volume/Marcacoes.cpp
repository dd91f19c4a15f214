// Reading a markups file into the study's marked points.
//
// The file comes from another program: it is read only up to a size that no
// markups file reaches, a document nested too deep or that is not an object
// reads nothing, a point whose position is not three finite numbers within
// 10 m of the origin is passed over, an id number beyond the int32 range
// gives no id, and a label keeps only what the Latin-1 name field can hold,
// so a damaged file gives the points it really holds.
#include "volume/Marcacoes.h"
#include "platform/JsonExterno.h"
#include "volume/CVolumeCTR.h"

#include "app/CamposFixos.h"
#include "app/Lados.h"
#include "app/ListasPontos.h"
#include "app/PerfilDisplay.h"
#include "app/RegistroPonto.h"
#include "stores/CAtor.h"
#include "stores/CBuildPST.h"
#include "stores/CPontosPST.h"
#include "stores/ListaRegistros.h"
#include "stores/Ponto.h"
#include "stores/TiposAtor.h"
#include "views/slices/CCortesMPR.h"
#include "views/volume3d/CListaElementos.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

constexpr qint64 kTamanhoMaximo = 64 * 1024 * 1024;
constexpr std::int32_t kTipoMarcado = 6;

bool confere(const QString& candidato, const QString& nome, const QString& chave) {
    if (candidato.trimmed().isEmpty()) return false;
    return candidato.trimmed().compare(nome.trimmed(), Qt::CaseInsensitive) == 0 ||
           normalizarNomePonto(candidato) == chave;
}

/// Farther than this from the origin (world mm) no landmark of a head lies.
constexpr double kDistanciaMaxima = 10000;
/// Characters of a label kept in the 20-byte name field.
constexpr int kCaracteresNome = 19;

QString textoId(const QJsonValue& v) {
    if (v.isString()) return v.toString().trimmed();
    // A number gives its integer part, only within the range of an id.
    if (v.isDouble()) {
        const double d = std::trunc(v.toDouble());
        if (std::isfinite(d) && d >= std::numeric_limits<std::int32_t>::min() &&
            d <= std::numeric_limits<std::int32_t>::max())
            return QString::number(static_cast<std::int32_t>(d));
    }
    return QString();
}

bool lerPosicao(const QJsonObject& p, double xyz[3]) {
    const QJsonArray a = p.value(QLatin1String("position")).toArray();
    if (a.size() < 3) return false;
    for (int i = 0; i < 3; ++i) {
        if (!a.at(i).isDouble() || !std::isfinite(a.at(i).toDouble())) return false;
        xyz[i] = a.at(i).toDouble();
    }
    return std::sqrt(xyz[0] * xyz[0] + xyz[1] * xyz[1] + xyz[2] * xyz[2]) <= kDistanciaMaxima;
}

/// The name a label leaves in the point record: its first 19 characters,
/// each one that Latin-1 cannot hold, or a control character, as "?".
QString nomeArmazenavel(const QString& rotulo) {
    QString nome = rotulo.left(kCaracteresNome);
    for (QChar& c : nome) {
        const ushort u = c.unicode();
        if (u > 0xFF || u < 0x20 || (u >= 0x7F && u <= 0x9F)) c = QLatin1Char('?');
    }
    return nome;
}

}  // namespace

QString normalizarNomePonto(const QString& texto) {
    QString chave;
    for (const QChar c : texto.trimmed().toLower())
        if (c.isLetterOrNumber()) chave += c;
    return chave;
}

int idPontoPorNome(const CPontosPST* catalogo, const QString& nome) {
    const QString chave = normalizarNomePonto(nome);
    if (!catalogo || chave.isEmpty()) return 0;
    using ozra::binario::Codificacao;
    using ozra::binario::textoCampo;
    for (const Ponto* p : catalogo->lista)
        if (p && confere(textoCampo(p->sigla, Codificacao::Latin1), nome, chave)) return p->id;
    for (const Ponto* p : catalogo->lista)
        if (p && confere(textoCampo(p->nome, Codificacao::Latin1), nome, chave)) return p->id;
    return 0;
}

int CVolumeCTR::lerMarkups(const QString& caminho, bool substituir, bool renderizar) {
    // A missing, oversized or unreadable file reads nothing.
    if (caminho.isEmpty() || !pontos || !QFileInfo(caminho).isFile()) return 0;
    QFile arquivo(caminho);
    if (arquivo.size() > kTamanhoMaximo || !arquivo.open(QIODevice::ReadOnly | QIODevice::Text)) return 0;
    const QJsonDocument doc = ozra::plataforma::lerJson(arquivo.readAll());
    if (!doc.isObject()) return 0;
    const QJsonArray markups = doc.object().value(QLatin1String("markups")).toArray();
    if (markups.isEmpty()) return 0;
    QList<RegistroPonto*>& lista = pontos->lista1;
    // Replacing drops the marked points read before.
    if (substituir)
        for (int i = lista.size() - 1; i >= 0; --i)
            if (lista.at(i) && lista.at(i)->tipo == kTipoMarcado) delete lista.takeAt(i);
    // New points get ids above every marked point's (from 500001).
    std::int32_t proximo = 500000;
    for (const RegistroPonto* p : lista)
        if (p && p->tipo == kTipoMarcado) proximo = std::max(proximo, p->id);
    ++proximo;
    const CPontosPST* catalogo = dados ? dados->pontos() : nullptr;
    int lidos = 0;
    for (const QJsonValue& m : markups) {
        const QJsonObject markup = m.toObject();
        const QJsonArray controle = markup.value(QLatin1String("controlPoints")).toArray();
        if (controle.isEmpty()) continue;
        const bool ras = markup.value(QLatin1String("coordinateSystem")).toString().toUpper() == QLatin1String("RAS");
        int numero = 0;
        for (const QJsonValue& v : controle) {
            ++numero;
            const QJsonObject cp = v.toObject();
            if (cp.isEmpty()) continue;
            // Only defined points, mirrored in x and y when the file is in RAS.
            const QString estado = cp.value(QLatin1String("positionStatus")).toString().toLower();
            if (!estado.isEmpty() && estado != QLatin1String("defined")) continue;
            double xyz[3];
            if (!lerPosicao(cp, xyz)) continue;
            if (ras) {
                xyz[0] = -xyz[0];
                xyz[1] = -xyz[1];
            }
            // The label, else the id, else "P" and the point's number.
            const QString id = textoId(cp.value(QLatin1String("id")));
            QString rotulo = cp.value(QLatin1String("label")).toString().trimmed();
            if (rotulo.isEmpty()) rotulo = id;
            if (rotulo.isEmpty()) rotulo = QStringLiteral("P%1").arg(numero);
            // The id of the catalogue point of that name, else the file's id when the catalogue has it.
            std::int32_t z = idPontoPorNome(catalogo, rotulo);
            bool ok = false;
            const int idNumero = id.toInt(&ok);
            if (z < 1 && ok && catalogo && buscarPorIdLista(catalogo->lista, idNumero)) z = idNumero;
            // A marked point with that id is updated in place, else a new one is added.
            RegistroPonto* alvo = nullptr;
            if (z > 0)
                for (RegistroPonto* p : lista)
                    if (p && p->tipo == kTipoMarcado && p->id == z) {
                        alvo = p;
                        break;
                    }
            // Names are stored cut to 19 Latin-1 characters: a label finds
            // the point it gave before by its stored form.
            const QString nome = nomeArmazenavel(rotulo);
            const QString chave = normalizarNomePonto(nome);
            if (!alvo && !chave.isEmpty())
                for (RegistroPonto* p : lista)
                    if (p && p->tipo == kTipoMarcado && normalizarNomePonto(p->textoNome()) == chave) {
                        alvo = p;
                        break;
                    }
            if (!alvo) {
                alvo = new RegistroPonto();
                lista.append(alvo);
            }
            if (z < 1) z = alvo->id >= 1 ? alvo->id : proximo++;
            // The point keeps at most 19 characters of its label and shows in no pane until the user places it.
            alvo->tipo = kTipoMarcado;
            alvo->id = z;
            std::fill(std::begin(alvo->nome), std::end(alvo->nome), '\0');
            alvo->setNome(nome);
            alvo->lado = kLadoNenhum;
            alvo->x = alvo->x2 = xyz[0];
            alvo->y = alvo->y2 = xyz[1];
            alvo->z = alvo->z2 = xyz[2];
            ++lidos;
        }
    }
    // Something read: the study is changed, every point shows and the current point stays in the list.
    if (lidos > 0) {
        alterado = true;
        if (perfilDisplay) perfilDisplay->mostrarTodosPontos = true;
        if (cortes && !lista.isEmpty() && cortes->pontoAtual > lista.size() - 1) cortes->pontoAtual = lista.size() - 1;
        if (renderizar && cortes) {
            renderizar3d();
            cortes->renderizarCortes();
        }
    }
    return lidos;
}

int CVolumeCTR::indiceElementoDente(int dente) const {
    if (!elementos) return -1;
    const QString nome = QStringLiteral("Dente %1").arg(dente);
    for (int i = 0; i < elementos->elementos.size(); ++i) {
        const CAtor* a = elementos->elementos.at(i);
        if (a && a->tipo == kTipoAtorObjeto && a->nome.compare(nome, Qt::CaseInsensitive) == 0) return i;
    }
    return -1;
}
