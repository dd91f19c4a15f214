#include "app/ArquivoAparelho.h"

#include "app/CConfiguracaoGlobal.h"
#include "platform/BuscaSemCaixa.h"
#include "platform/NomesSeguros.h"

#include <QDir>

namespace ozra::aparelho {

namespace {

/// `nome` inside `pasta`, the existing entry whatever its case, else the
/// name as given.
QString dentroDe(const QString& pasta, const QString& nome) {
    return plataforma::caminhoExistenteOu(QDir(pasta).filePath(nome));
}

}  // namespace

QString nomeAparelho(const QString& aparelho) {
    return plataforma::nomeArquivoSeguro(aparelho.trimmed());
}

QString pastaFiltrosDados() {
    QString dados = configuracaoGlobal()->pastaDados;
    if (dados.isEmpty()) dados = QStringLiteral(".");
    return dentroDe(dados, QStringLiteral("Filtros"));
}

QString arquivoIniAparelho(const QString& aparelho) {
    return dentroDe(pastaFiltrosDados(), nomeAparelho(aparelho) + QStringLiteral(".ini"));
}

QString arquivoFiltroPadrao(const QString& aparelho, const QString& extensao) {
    const QString pasta = dentroDe(pastaFiltrosDados(), QStringLiteral("default"));
    return dentroDe(pasta, nomeAparelho(aparelho) + extensao);
}

QString arquivoPadraoAntigo(const QString& aparelho) {
    return dentroDe(pastaFiltrosDados(), QStringLiteral("Padrao-") + nomeAparelho(aparelho) + QStringLiteral(".flt"));
}

}  // namespace ozra::aparelho
