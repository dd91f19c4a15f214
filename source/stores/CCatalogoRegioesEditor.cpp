#include "stores/CCatalogoRegioesEditor.h"

#include "app/Log.h"
#include "app/Traducao.h"
#include "platform/BuscaSemCaixa.h"

#include <QFileInfo>
#include <QJsonArray>

using namespace ozra::json;

namespace {

QString comBarra(const QString& pasta) {
    if (pasta.isEmpty() || pasta.endsWith(QLatin1Char('/')) || pasta.endsWith(QLatin1Char('\\'))) return pasta;
    return pasta + QLatin1Char('/');
}

void informar(QString* erro, const QString& texto) {
    gravarLog(texto);
    if (erro) *erro = texto;
}

bool mesmaChave(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

}  // namespace

CCatalogoRegioesEditor::CCatalogoRegioesEditor(const QString& pasta) : CCatalogoRegioes(SemLeitura{}) {
    QString p = pasta;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString base = comBarra(p);
    caminho = ozra::plataforma::caminhoExistenteOu(base + QStringLiteral("regioes_editor.json"));
    QString lido;
    if (QFileInfo::exists(caminho)) {
        lido = caminho;
    } else {
        // The cache of older region files: "<last component>_regions.json".
        // (the last component is empty when the folder ends with a separator)
        const QString n = QFileInfo(p).fileName();
        const QString cache = ozra::plataforma::encontrarSemCaixa(base + n + QStringLiteral("_regions.json"));
        if (!cache.isEmpty()) lido = cache;
    }
    if (!lido.isEmpty()) {
        QJsonArray a;
        estado = lerArrayArquivo(lido, a);
        arquivoLido = lido;
        for (const QJsonValue v : a) lista << regiaoDeJson(lerObjeto(v), -1);
    }
    ordenar();
}

bool CCatalogoRegioesEditor::podeSalvar(QString* erro) const {
    if (estado != EstadoArquivo::Ilegivel && estado != EstadoArquivo::Invalido) return true;
    informar(erro, descreverEstado(estado, arquivoLido) + QLatin1Char(' ') +
                       textoIdioma(QStringLiteral("O catálogo de regiões não foi salvo, para não perder as regiões "
                                                  "desse arquivo."),
                                   QStringLiteral("The region catalogue was not saved, so that the regions of that "
                                                  "file are not lost.")));
    return false;
}

bool CCatalogoRegioesEditor::salvar(QString* erro) {
    if (caminho.isEmpty()) {
        if (erro)
            *erro = textoIdioma(QStringLiteral("Catálogo sem arquivo."), QStringLiteral("Catalogue without a file."));
        return false;
    }
    if (!podeSalvar(erro)) return false;
    QJsonArray a;
    for (const CRegiao& r : lista) a.append(r.paraJson());
    QString motivo;
    if (!gravarArrayArquivo(caminho, a, &motivo)) {
        informar(erro,
                 textoIdioma(QStringLiteral("Não foi possível gravar %1: %2"), QStringLiteral("Could not write %1: %2"))
                     .arg(caminho, motivo));
        return false;
    }
    return true;
}

bool salvarRegiaoCatalogo(CCatalogoRegioesEditor& catalogo, const CRegiao& regiao, const QString& chave,
                          QString* erro) {
    if (!catalogo.podeSalvar(erro)) return false;
    const QString k = chave.isEmpty() ? regiao.abreviado : chave;
    bool substituida = false;
    for (CRegiao& r : catalogo.lista) {
        if (mesmaChave(r.abreviado, k)) {
            r = regiao;
            substituida = true;
            break;
        }
    }
    if (!substituida) catalogo.lista << regiao;
    catalogo.ordenar();
    return catalogo.salvar(erro);
}

bool excluirRegiaoCatalogo(CCatalogoRegioesEditor& catalogo, const QString& chave, QString* erro) {
    if (!catalogo.podeSalvar(erro)) return false;
    for (int i = 0; i < catalogo.lista.size(); ++i) {
        if (mesmaChave(catalogo.lista.at(i).abreviado, chave)) {
            catalogo.lista.removeAt(i);
            return catalogo.salvar(erro);
        }
    }
    return false;
}
