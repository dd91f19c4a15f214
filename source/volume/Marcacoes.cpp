// Reading a markups file into the study's marked points.
//
// The file comes from another program: it is read only up to a size that no
// markups file reaches, and a point whose position is not three finite
// numbers is passed over, so a damaged file gives the points it really holds.
#include "volume/Marcacoes.h"
#include "volume/CVolumeCTR.h"

#include "app/CamposFixos.h"
#include "app/Lados.h"
#include "app/ListasPontos.h"
#include "app/PerfilDisplay.h"
#include "app/RegistroPonto.h"
#include "stores/CBuildPST.h"
#include "stores/CPontosPST.h"
#include "stores/ListaRegistros.h"
#include "stores/Ponto.h"
#include "views/slices/CCortesMPR.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>

namespace {

constexpr qint64 kTamanhoMaximo = 64 * 1024 * 1024;
constexpr std::int32_t kTipoMarcado = 6;

bool confere(const QString& candidato, const QString& nome, const QString& chave) {
    if (candidato.trimmed().isEmpty()) return false;
    return candidato.trimmed().compare(nome.trimmed(), Qt::CaseInsensitive) == 0 ||
           normalizarNomePonto(candidato) == chave;
}

QString textoId(const QJsonValue& v) {
    if (v.isString()) return v.toString().trimmed();
    if (v.isDouble() && std::isfinite(v.toDouble())) return QString::number(static_cast<qint64>(v.toDouble()));
    return QString();
}

bool lerPosicao(const QJsonObject& p, double xyz[3]) {
    const QJsonArray a = p.value(QLatin1String("position")).toArray();
    if (a.size() < 3) return false;
    for (int i = 0; i < 3; ++i) {
        if (!a.at(i).isDouble() || !std::isfinite(a.at(i).toDouble())) return false;
        xyz[i] = a.at(i).toDouble();
    }
    return true;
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
    const QJsonDocument doc = QJsonDocument::fromJson(arquivo.readAll());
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
            // Names are stored cut to 19 characters: a long label finds the
            // point it gave before by its stored part.
            const QString chave = normalizarNomePonto(rotulo.left(19));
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
            alvo->setNome(rotulo.left(19));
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
