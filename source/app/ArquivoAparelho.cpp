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

/// The library folder spelt `grafia` when that one exists, else the one
/// that differs only in case.
QString pastaComGrafia(const QString& grafia) {
    QString dados = configuracaoGlobal()->pastaDados;
    if (dados.isEmpty()) dados = QStringLiteral(".");
    return dentroDe(dados, grafia);
}

}  // namespace

QString nomeAparelho(const QString& aparelho) {
    return plataforma::nomeArquivoSeguro(aparelho.trimmed());
}

QString pastaFiltrosDados() {
    return pastaComGrafia(QStringLiteral("Filtros"));
}

QString arquivoIniAparelho(const QString& aparelho) {
    return dentroDe(pastaFiltrosDados(), nomeAparelho(aparelho) + QStringLiteral(".ini"));
}

QString arquivoFiltroPadrao(const QString& aparelho, const QString& extensao) {
    const QString pasta = dentroDe(pastaComGrafia(QStringLiteral("filtros")), QStringLiteral("default"));
    return dentroDe(pasta, nomeAparelho(aparelho) + extensao);
}

QString arquivoPadraoAntigo(const QString& aparelho) {
    return dentroDe(pastaComGrafia(QStringLiteral("filtros")),
                    QStringLiteral("Padrao-") + nomeAparelho(aparelho) + QStringLiteral(".flt"));
}

}  // namespace ozra::aparelho
