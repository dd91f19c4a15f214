/*
 * Loads the editable region catalogue of a picture folder and writes it back as a whole. The
 * constructor picks which file to read, and the state of that read then decides, through
 * podeSalvar, whether saving is allowed. The free functions find a region by abbreviation, change
 * the list and finish in salvar.
 */
#include "stores/CCatalogoRegioesEditor.h"

#include "app/Traducao.h"
#include "platform/BuscaSemCaixa.h"

#include <QFileInfo>
#include <QJsonArray>

using namespace ozra::json;

namespace {

bool mesmaChave(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

}  // namespace

// SemLeitura bypasses the base class's default constructor, which would load the program's own
// region list.
CCatalogoRegioesEditor::CCatalogoRegioesEditor(const QString& pasta) : CCatalogoRegioes(SemLeitura{}) {
    QString p = pasta;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString base = comBarraFinal(p);
    caminho = ozra::plataforma::caminhoExistenteOu(base + QStringLiteral("regioes_editor.json"));
    QString lido;
    if (QFileInfo::exists(caminho)) {
        lido = caminho;
    } else {
        // The cache of older region files: "<last component>_regions.json".
        // (the last component is empty when the folder ends with a separator)
        const QString n = QFileInfo(p).fileName();
        // For the folder "x/arcada" this looks for "x/arcada/arcada_regions.json". caminho is not
        // changed, so a later save goes to the editor's own file.
        const QString cache = ozra::plataforma::encontrarSemCaixa(base + n + QStringLiteral("_regions.json"));
        if (!cache.isEmpty()) lido = cache;
    }
    // With neither file present, estado stays Ausente and the list empty, which lets a first save
    // go ahead.
    if (!lido.isEmpty()) {
        QJsonArray a;
        estado = lerCatalogoRegioes(lido, a);
        arquivoLido = lido;
        // Only the editor's own file keeps point lists: the cache of the
        // older files reads as it always did.
        const bool comNos = lido == caminho;
        for (const QJsonValue v : a)
            if (v.isObject()) lista << regiaoDeJson(v.toObject(), -1, comNos);
    }
    ordenar();
}

// Goes by the state found at loading, not by the disk now. A cache file that failed to parse
// blocks saving too, although the write would go to caminho.
bool CCatalogoRegioesEditor::podeSalvar(QString* erro) const {
    if (estado != EstadoArquivo::Ilegivel && estado != EstadoArquivo::Invalido) return true;
    relatarErro(erro, descreverEstado(estado, arquivoLido) + QLatin1Char(' ') +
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
    return gravarArrayArquivo(caminho, a, erro);
}

bool salvarRegiaoCatalogo(CCatalogoRegioesEditor& catalogo, const CRegiao& regiao, const QString& chave,
                          QString* erro) {
    // Tested before the list is touched, so a refused save leaves the regions in memory as they
    // were.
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
    // Needed after a replacement too, since the abbreviation may have changed; salvar writes the
    // list in this order.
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
    // No region has this key: nothing is written and erro is left untouched.
    return false;
}
