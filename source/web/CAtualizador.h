#pragma once
// The deployment of an installation folder from the maker's data service:
// the list of the release's files ("arqs" of "file" entries), each compared
// with the local copy (by version for program files, by date for the rest)
// and replaced when older or missing, one by one, each through an atomic
// save. A lock file keeps two deployments out of one folder; a state file
// remembers what was deployed, so that a later run tells its own files from
// files someone else changed.
//
// Nothing unverified enters the folder: every file, whatever its kind (a
// data file there steers the program too), is committed only when its
// appended signature verified against the configured signing certificate
// (web/Atualizacao.h, platform/AssinaturaPacote.h); without one the
// deployment writes nothing.
//
// Files in the folder: ".quz-update.lock" (while a deployment runs) and
// ".quz-update.ini" (one group per deployed file, named by the hexadecimal
// UTF-8 of its target path: "version", "date", "size", "modified").
//
// Requests: the list from the data service's "cli/p/getdados.aspx" (app,
// pasta=1, v), each file from the download service's
// "install/getfileupdate.aspx" (app, versao, arquivo). Redirects are
// followed, never from https to http. UI thread: the downloads wait in local
// event loops that keep the user's input out.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVersionNumber>

class QIODevice;
class QNetworkAccessManager;

/// One entry of the file list.
struct ArquivoAtualizacao {
    QString nome;
    QString subpasta;
    QString destino;  ///< the target relative to the folder (`destinoSeguro` of nome)
    QVersionNumber versao;
    QDateTime data;
    qint64 tamanho = -1;
};

class CAtualizador {
public:
    /// The whole update of `pasta` (empty: the base folder's "ozradx7/bin")
    /// for the application `app` at `versao`.
    static bool verificar(const QString& pasta, const QString& app, const QString& versao, QString* erro = nullptr);
    /// Deploys the list at `urlLista` into `pasta`, each file from `base`.
    static bool implantar(const QString& urlLista, const QString& pasta, QString* erro, const QString& base);
    /// A GET of `url` into `saida`, at most `limite` bytes, 30 s of silence
    /// ending it ("tempo esgotado").
    static bool baixar(QNetworkAccessManager* gerenciador, const QString& url, QIODevice* saida, qint64 limite,
                       QString* erro = nullptr);
    static bool lerListaArquivos(const QByteArray& dados, QList<ArquivoAtualizacao>& lista, QString* erro = nullptr);
    /// The normalised version the whole trimmed text reads as; empty
    /// otherwise.
    static QVersionNumber lerVersao(const QString& texto);
    /// The version of the text file "<file>.versao" installed beside a
    /// component; false (the version left as it was) without one.
    static bool versaoArquivo(const QString& caminho, QVersionNumber& versao);
    /// The target path of a list name relative to the folder, or empty when
    /// the name is not acceptable.
    static QString destinoSeguro(const QString& nome);
};
