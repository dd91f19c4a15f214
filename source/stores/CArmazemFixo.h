#pragma once
// A record store that keeps one fixed-size binary record per file in a
// folder of the data folder (points, analyses' siblings: factors, normal
// ranges, races, variables, patients).
//
// The record type T gives TAMANHO (its size in the file), paraBytes() (its
// file image), lerBytes(dados, n) (lays the first n bytes of a file image
// over the record; the rest keeps its values) and, for the stores that
// number their records, an int32 `id` first in the record.
//
// Reading never fails: a file that is missing, unreadable, refused (an
// unsafe name) or shorter than the record leaves the record at its initial
// values for the part not read; bytes beyond the record are never read.
// Writing goes through a temporary file and a rename and says whether the
// record reached the disk. Loading, searching and numbering read the folder
// afresh each time.
//
// Records are heap objects that outlive the list that showed them: editors,
// filtered lists and analysis rows keep pointers to them, so neither a new
// search nor a reload deletes them. The stores hand what they read to the
// arena of their kind (ArenaRegistros.h), which frees them when the last
// store of the kind goes.

#include "stores/ArenaRegistros.h"
#include "stores/ArquivosRegistro.h"
#include "stores/CModeloLista.h"
#include "stores/ListagemPastas.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/CamposBinarios.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <memory>

namespace ozra::registros {

/// Reads a per-case copy: an int32 count followed by records of T::TAMANHO
/// bytes, bounded by the records really present. Returns false (and leaves
/// `lista` alone) when the file does not exist; otherwise `lista` holds the
/// records in file order.
template <class T>
bool lerCopiaCaso(const QString& caminho, QList<T*>& lista) {
    if (caminho.isEmpty() || !QFileInfo(caminho).isFile()) return false;
    const QByteArray dados = lerArquivoInteiro(caminho);
    lista.clear();
    if (dados.size() < 4) return true;
    const std::size_t n =
        ozra::binario::registrosPresentes(ozra::binario::lerI32(dados.constData(), 0), dados.size() - 4, T::TAMANHO);
    for (std::size_t i = 0; i < n; ++i) {
        T* r = new T();
        r->lerBytes(dados.constData() + 4 + i * T::TAMANHO, T::TAMANHO);
        lista << r;
    }
    return true;
}

/// Writes a per-case copy of `lista` (an int32 count, then each record).
template <class T>
bool gravarCopiaCaso(const QString& caminho, const QList<T*>& lista) {
    QByteArray dados(4, '\0');
    ozra::binario::gravarI32(dados.data(), 0, static_cast<std::int32_t>(lista.size()));
    dados.reserve(4 + lista.size() * static_cast<int>(T::TAMANHO));
    for (const T* r : lista) dados += r->paraBytes();
    return gravarArquivoRegistro(caminho, dados, false);
}

}  // namespace ozra::registros

template <class T>
class CArmazemFixo : public CModeloLista<T> {
public:
    /// The store's folder under the data folder, with its trailing slash.
    QString pasta() const { return m_pasta; }
    QString caminhoPasta() const { return caminhoDados(m_pasta); }
    /// The name pattern of its files ("*.rca").
    QString padrao() const { return m_padrao; }

    /// A new record read from `nome` (relative to the store's folder with
    /// the flag, else a whole path); never null, the caller owns it.
    T* ler(const QString& nome, bool relativo) const {
        auto r = std::make_unique<T>();
        const QByteArray dados = ozra::registros::lerInicioArquivo(
            ozra::registros::caminhoRegistro(m_pasta, nome, relativo), static_cast<qint64>(T::TAMANHO));
        r->lerBytes(dados.constData(), static_cast<std::size_t>(dados.size()));
        corrigirLido(*r, static_cast<std::size_t>(dados.size()));
        return r.release();
    }

    /// Writes exactly the record's bytes, replacing the file (the store's
    /// folder is created for a relative name). False when it could not be
    /// written; the old file is then left whole.
    bool salvar(const QString& nome, const T& registro, bool relativo) const {
        return ozra::registros::gravarArquivoRegistro(ozra::registros::caminhoRegistro(m_pasta, nome, relativo),
                                                      registro.paraBytes(), relativo);
    }

    /// Fills the list from every matching file of `pasta` (a whole path),
    /// in listing order, then sorts it as the store does.
    void carregar(const QString& pasta) {
        this->beginResetModel();
        this->lista.clear();
        const QDir d(pasta);
        for (const QString& n : listarArquivos(pasta, m_padrao)) this->lista << guardar(ler(d.filePath(n), false));
        ordenarCarregados();
        this->endResetModel();
    }

protected:
    /// The records the store reads go to the arena of their kind.
    CArmazemFixo(const QString& pasta, const QString& padrao, QObject* pai)
        : CModeloLista<T>(pai), m_pasta(pasta), m_padrao(padrao) {}

    /// Hands a record the store made to the arena of its kind; returns it.
    T* guardar(T* registro) const { return ArenaRegistros<T>::adotar(registro); }
    /// Every record of `registros` is the store's (see guardar).
    void guardarTodos(const QList<T*>& registros) const {
        for (T* r : registros) guardar(r);
    }

    /// 1 plus the largest id stored in the folder's files (and the ids this
    /// process already handed out for the folder); 1 for an empty folder.
    int proximoIdArmazenado() const {
        return ozra::registros::reservarProximoId(caminhoPasta(),
                                                  ozra::registros::maiorIdEmDisco(caminhoPasta(), m_padrao));
    }

    /// The list becomes the folder's records (read afresh, listing order)
    /// that the search text selects (ozra::registros::selecionadoPorPesquisa).
    void pesquisarArmazenados(const QString& texto) {
        this->beginResetModel();
        this->lista.clear();
        const QDir d(caminhoPasta());
        for (const QString& n : listarArquivos(caminhoPasta(), m_padrao)) {
            std::unique_ptr<T> r(ler(d.filePath(n), false));
            if (ozra::registros::selecionadoPorPesquisa(texto, r->id, textoNomeRegistro(*r)))
                this->lista << guardar(r.release());
        }
        this->endResetModel();
    }

    /// The record's name as the searches compare it.
    virtual QString textoNomeRegistro(const T& registro) const = 0;
    /// Hook after a record was read from `lidos` bytes (the factor store
    /// corrects its files here).
    virtual void corrigirLido(T&, std::size_t) const {}
    /// Hook after loading (the stores that sort their list).
    virtual void ordenarCarregados() {}

private:
    QString m_pasta;
    QString m_padrao;
    /// Keeps the arena of the kind alive while the store lives.
    ArenaRegistros<T> m_arena;
};
