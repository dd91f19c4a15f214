/*
 * Seeds and names the measurement profiles stored as JSON files. The constructor prepares the
 * store, offers the default profiles and then loads the folder again. Each default is compared by
 * name key with the profiles already in the list, so the list must be filled before criarPadroes
 * runs.
 */
#include "stores/CMedidaPropPST.h"

#include "app/Traducao.h"

#include <algorithm>

namespace {
const QChar kGrau(0x00B0);
}

CMedidaPropPST::CMedidaPropPST(QObject* pai)
    : CArmazemJson<MedidaProp>(QStringLiteral("MedidaProp/"), QStringLiteral("*.mdp"), pai) {
    iniciar();
    criarPadroes();
    carregar(caminhoPasta());
}

QString CMedidaPropPST::normalizarNome(const QString& texto) {
    QString r;
    r.reserve(texto.size());
    for (const QChar c : texto) {
        if (c.isSpace()) continue;
        const ushort u = c.unicode();
        // Look-alike signs become one degree sign, so "0,0" followed by U+00BA and "0,0 " followed
        // by U+00B0 give the same key.
        r += (u == 0x00BA || u == 0x02DA || u == 0xFFFD) ? kGrau : c;
    }
    return r.toLower();
}

bool CMedidaPropPST::existeNome(const QString& chave) const {
    return std::any_of(lista.cbegin(), lista.cend(),
                       [&](const MedidaProp* m) { return normalizarNome(m->nome) == chave; });
}

bool CMedidaPropPST::adicionarSeAusente(MedidaProp* registro, const QString& chave) {
    // Ownership is taken before any test, so both early returns delete the record.
    std::unique_ptr<MedidaProp> r(registro);
    if (existeNome(chave)) return false;
    const int maior = maiorId(lista);
    // If the largest id is 7, the candidate is 8; when 8 is already reserved, the next id comes
    // from the reservation instead.
    int id = maior + 1;
    // An id an editor of this process holds for a record not yet saved is
    // not taken here.
    if (id <= ozra::registros::ultimoIdReservado(caminhoPasta()))
        id = ozra::registros::reservarProximoId(caminhoPasta(), maior);
    r->id = id;
    // Saving comes before the insertion, so a failed save leaves the list and the attached views
    // unchanged.
    if (!salvar(QStringLiteral("%1.mdp").arg(id), *r, true)) return false;
    beginInsertRows(QModelIndex(), lista.size(), lista.size());
    lista << r.release();
    endInsertRows();
    return true;
}

void CMedidaPropPST::criarPadroes() {
    const CConfiguracaoGlobal* cfg = configuracaoGlobal();
    auto milimetros = std::make_unique<MedidaProp>();
    milimetros->nome = QStringLiteral("0,00mm");
    milimetros->casas = 2;
    milimetros->tamFonte = 6;
    milimetros->espLinha = 2;
    milimetros->haste = 2;
    milimetros->lincar = true;

    auto graus = std::make_unique<MedidaProp>();
    graus->nome = QStringLiteral("0,0") + kGrau;
    graus->casas = 2;
    graus->tamFonte = 6;
    graus->espLinha = 2;
    graus->haste = 0;
    graus->sufixo = QString(kGrau);
    graus->lincar = true;

    auto curva = std::make_unique<MedidaProp>();
    curva->nome = QStringLiteral("Curva");
    curva->casas = cfg->casasMedida >= 0 ? cfg->casasMedida : 0;
    curva->tamFonte = cfg->fontMedida > 0 ? cfg->fontMedida : 6;
    curva->espLinha = cfg->espLinha > 1 ? cfg->espLinha : 1;
    curva->haste = 0;
    curva->lincar = false;
    // The mask drops the alpha byte: 0xFFFF0000 is stored as 0xFF0000.
    curva->cores << static_cast<int>(cfg->corCurva.rgb() & 0xFFFFFFu);

    for (auto* m : {&milimetros, &graus, &curva}) {
        // The key is computed before release(), which leaves the pointer empty.
        const QString chave = normalizarNome((*m)->nome);
        adicionarSeAusente(m->release(), chave);
    }
}

QString CMedidaPropPST::textoCabecalho(int secao) const {
    if (secao == 0) return QStringLiteral("ID");
    if (secao == 1) return textoIdioma(QStringLiteral("Nome"), QStringLiteral("Name"));
    return QString();
}
