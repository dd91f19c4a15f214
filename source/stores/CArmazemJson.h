#pragma once
// A record store that keeps one indented JSON object per file, named by the
// record's decimal id and the store's extension, in a folder of the data
// folder (video scripts, measurement profiles).
//
// The record type T has an int `id`, a QString `nome`, lerJson(QJsonObject)
// and paraJson(). The store owns the records of its list. Columns: the id
// as decimal text and the name. A file that cannot be read or holds no JSON
// object gives a record at its defaults, still listed.

#include "platform/JsonExterno.h"
#include "stores/ArquivosRegistro.h"
#include "stores/CModeloLista.h"
#include "stores/ListagemPastas.h"

#include "app/CConfiguracaoGlobal.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <memory>

template <class T>
class CArmazemJson : public CModeloLista<T> {
public:
    ~CArmazemJson() override { qDeleteAll(this->lista); }

    int columnCount(const QModelIndex& pai = QModelIndex()) const override { return pai.isValid() ? 0 : 2; }

    QVariant data(const QModelIndex& indice, int papel = Qt::DisplayRole) const override {
        if (papel != Qt::DisplayRole || !indice.isValid() || indice.row() >= this->lista.size()) return {};
        const T* r = this->lista.at(indice.row());
        if (indice.column() == 0) return QString::number(r->id);
        if (indice.column() == 1) return r->nome;
        return {};
    }

    /// The store's folder under the data folder, with its trailing slash.
    QString pasta() const { return m_pasta; }
    QString caminhoPasta() const { return caminhoDados(m_pasta); }

    /// Empties the list and appends the record of every matching file of
    /// `pasta` (a whole path), in listing order.
    void carregar(const QString& pasta) {
        this->beginResetModel();
        qDeleteAll(this->lista);
        this->lista.clear();
        const QDir d(pasta);
        for (const QString& n : listarArquivos(pasta, m_padrao)) this->lista << ler(d.filePath(n), false);
        this->endResetModel();
    }

    /// A new record read from `nome` (relative to the store's folder with
    /// the flag, else a whole path); the caller owns it.
    T* ler(const QString& nome, bool relativo) const {
        auto r = std::make_unique<T>();
        const QByteArray dados =
            ozra::registros::lerArquivoInteiro(ozra::registros::caminhoRegistro(m_pasta, nome, relativo));
        const QJsonDocument doc = ozra::plataforma::lerJson(dados);
        if (doc.isObject()) r->lerJson(doc.object());
        return r.release();
    }

    /// Writes the record's JSON form, replacing the file; false (and the
    /// warning "Couldn't open save file.") when it could not be written.
    bool salvar(const QString& nome, const T& registro, bool relativo) const {
        const QString caminho = ozra::registros::caminhoRegistro(m_pasta, nome, relativo);
        if (!ozra::registros::gravarArquivoRegistro(
                caminho, QJsonDocument(registro.paraJson()).toJson(QJsonDocument::Indented), relativo)) {
            qWarning("Couldn't open save file.");
            return false;
        }
        return true;
    }

    /// 1 plus the largest id among the stored files (and the ids this
    /// process already handed out for the folder).
    int proximoId() const {
        int maior = 0;
        for (const QString& n : listarArquivos(caminhoPasta(), m_padrao)) {
            std::unique_ptr<T> r(ler(n, true));
            maior = std::max(maior, r->id);
        }
        return ozra::registros::reservarProximoId(caminhoPasta(), maior);
    }

    /// Reloads the list from the folder, keeping the records that match:
    /// a whole decimal number selects by id, another text the names that
    /// contain it ignoring case, an empty text every record.
    void pesquisar(const QString& texto) {
        this->beginResetModel();
        qDeleteAll(this->lista);
        this->lista.clear();
        for (const QString& n : listarArquivos(caminhoPasta(), m_padrao)) {
            std::unique_ptr<T> r(ler(n, true));
            if (ozra::registros::selecionadoPorPesquisa(texto, r->id, r->nome)) this->lista << r.release();
        }
        this->endResetModel();
    }

protected:
    CArmazemJson(const QString& pasta, const QString& padrao, QObject* pai)
        : CModeloLista<T>(pai), m_pasta(pasta), m_padrao(padrao) {}

    /// Creates the folder and loads it (the constructors of the stores).
    void iniciar() {
        CConfiguracaoGlobal::criarPasta(caminhoPasta());
        carregar(caminhoPasta());
    }

private:
    QString m_pasta;
    QString m_padrao;
};
