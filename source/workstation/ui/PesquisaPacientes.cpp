/*
 * Turns a folder tree into the rows of the patient search. raizPesquisaPacientes makes a root
 * ending in "/", procurarCasosPasta walks it and collects one "file;folder" text per case folder,
 * and pesquisarCasosPacientes sorts these texts, reads the patient data behind them and filters
 * the rows. The DICOM headers come back as a list matched to the entries by position alone, so
 * both passes over the entries must see the same order.
 */
#include "workstation/ui/PesquisaPacientes.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/TextoWindows1252.h"
#include "platform/CGuardaDicom.h"
#include "platform/CaminhosPlataforma.h"
#include "stores/ArquivoCaso.h"
#include "stores/Paciente.h"
#include "stores/RegistroCaso.h"
#include "workstation/PacienteDicom.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

bool arquivoCaso(const QString& nome) {
    return nome.endsWith(QLatin1String(".cef"), Qt::CaseInsensitive) ||
           nome.endsWith(QLatin1String(".dcm"), Qt::CaseInsensitive);
}

// Whole "file;folder" texts are compared, so equal file names fall back to the folder; entries
// that differ only in case keep the order of the walk.
void ordenarSemCaixa(QStringList& lista) {
    std::stable_sort(lista.begin(), lista.end(),
                     [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
}

}  // namespace

void procurarCasosPasta(const QString& pasta, QStringList& lista) {
    const QFileInfoList subs = QDir(pasta).entryInfoList(
        QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& sub : subs) {
        if (sub.isSymLink() || sub.fileName() == QLatin1String("bk")) continue;
        // Plain joining, which is why `pasta` must already end in "/".
        const QString caminho = pasta + sub.fileName();
        const QFileInfoList entradas =
            QDir(caminho).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
        for (const QFileInfo& e : entradas)
            if (arquivoCaso(e.fileName())) {
                // The folder is stored without a final "/", so "/dados/ana/" holding "a.dcm" gives
                // "a.dcm;/dados/ana"; readers add the slash themselves.
                lista << e.fileName() + QLatin1Char(';') + caminho;
                break;
            }
        // Runs even when this folder gave an entry, so cases nested inside a case folder get rows
        // of their own.
        procurarCasosPasta(caminho + QLatin1Char('/'), lista);
    }
}

QString raizPesquisaPacientes(const QString& entrada) {
    const CConfiguracaoGlobal* cfg = configuracaoGlobal();
    QString raiz = cfg->caminhoDicom + QLatin1Char('/') + entrada + QLatin1Char('/');
    if (entrada == QLatin1String("d:/dicom/") || entrada == QLatin1String("c:/dicom/"))
        raiz = ozra::plataforma::caminhoLocal(entrada, cfg->pastaBase);
    else if (entrada != QLatin1String("/") && QFileInfo(entrada).isDir())
        raiz = entrada;
    raiz = raiz.replace(QLatin1Char('\\'), QLatin1Char('/')).trimmed();
    if (!raiz.isEmpty() && !raiz.endsWith(QLatin1Char('/'))) raiz += QLatin1Char('/');
    return raiz;
}

QVector<LinhaPacientePesquisa> pesquisarCasosPacientes(const QString& raiz, const QString& filtro) {
    QStringList entradas;
    procurarCasosPasta(raiz, entradas);
    ordenarSemCaixa(entradas);
    // Every DICOM header of the list in one read by the guard's child.
    QStringList dicom;
    for (const QString& e : qAsConst(entradas)) {
        const int sep = e.indexOf(QLatin1Char(';'));
        if (e.left(sep).endsWith(QLatin1String(".dcm"), Qt::CaseInsensitive))
            dicom << e.mid(sep + 1) + QLatin1Char('/') + e.left(sep);
    }
    // With no DICOM entry the guard is not called at all.
    const QVector<ozra::plataforma::CabecalhoDicom> cabecalhos =
        dicom.isEmpty() ? QVector<ozra::plataforma::CabecalhoDicom>()
                        : ozra::plataforma::CGuardaDicom::compartilhada().lerCabecalhos(dicom, tagsPacienteDicom());
    QVector<LinhaPacientePesquisa> linhas;
    int indiceDicom = 0;
    for (const QString& e : qAsConst(entradas)) {
        const int sep = e.indexOf(QLatin1Char(';'));
        const QString arquivo = e.left(sep).toLower();
        LinhaPacientePesquisa l;
        l.pasta = e.mid(sep + 1);
        const bool ehDicom = arquivo.endsWith(QLatin1String(".dcm"));
        // The index advances before the "/bk/" rule can drop the row. If the second of three DICOM
        // entries is dropped, it still uses up index 1 and the third reads header 2, its own.
        const int este = ehDicom ? indiceDicom++ : -1;
        if (l.pasta.toLower().contains(QLatin1String("/bk/"))) continue;
        if (arquivo.endsWith(QLatin1String(".cef"))) {
            RegistroCaso caso;
            carregarCaso(l.pasta + QStringLiteral("/paciente.cef"), caso.limpar());
            l.nome = RegistroCaso::texto(caso.paciente);
            l.codigo = QString::number(caso.seqAtend);
            l.indicacao = textoWindows1252(caso.indicacao, sizeof caso.indicacao);
            l.data = QDate::fromString(RegistroCaso::texto(caso.dataAtend), QStringLiteral("dd/MM/yyyy"));
        } else if (ehDicom) {
            Paciente p;
            // With fewer headers than files, the patient stays as constructed.
            if (este < cabecalhos.size()) pacienteDeCabecalho(cabecalhos.at(este), &p);
            l.nome = p.textoNome();
            l.codigo = QString::number(p.id);
            l.indicacao = p.textoIndicacao();
            l.data = Paciente::paraData(p.dataAtend);
        }
        // Done before the filter, so a row without a name is matched by its folder path.
        if (l.nome.isEmpty()) l.nome = l.pasta;
        if (!filtro.isEmpty() && !l.nome.contains(filtro, Qt::CaseInsensitive)) continue;
        linhas << l;
    }
    return linhas;
}
