/*
 * Binds the generic JSON store to the script folder and its file pattern, and adds headings and a
 * lookup by id.
 */
#include "stores/CGravaVideoPST.h"

CGravaVideoPST::CGravaVideoPST(QObject* pai)
    : CArmazemJson<CGravaVideo>(QStringLiteral("GravaVideo/"), QStringLiteral("*.gvd"), pai) {
    iniciar();
}

QString CGravaVideoPST::textoCabecalho(int secao) const {
    if (secao == 0) return QStringLiteral("ID");
    if (secao == 1) return QStringLiteral("Nome");
    return QString();
}

CGravaVideo* CGravaVideoPST::buscarPorId(int id) const {
    return buscarPorIdLista(lista, id);
}
