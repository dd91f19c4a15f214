#pragma once
// A reader of the .NET binary serialisation format, the one the older
// findings product's catalogue and region files were written in. It is
// written from the format's published record layout and only builds a plain
// graph of records: class names, member names and values. It loads and runs
// nothing; a class name is only a text here.
//
// What it reads: the stream header, class records with and without member
// types (and the short form that reuses an earlier record's metadata),
// strings, libraries, the four array records (single primitive, single
// object, single string, and the general one of rank 1), boxed primitives,
// references between records, and the three null records. Remote method
// calls and arrays of a rank above 1 are refused.
//
// Outside bytes: every count and length is checked against the bytes left
// before anything is allocated from it, nesting of records inside records
// is capped at `kProfundidadeMaxima` and the number of records at
// `kRegistrosMaximos`; the values a stream yields (nulls of a null run
// included) never outnumber its bytes. A stream that is cut, lies about a
// count or refers to a record it never defines is refused with its reason.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace ozra::legado {

/// One member value or array element.
struct ValorNet {
    enum class Tipo : std::uint8_t { Nulo, Logico, Inteiro, Real, Texto, Referencia };
    Tipo tipo = Tipo::Nulo;
    bool logico = false;
    qint64 inteiro = 0;
    double real = 0;
    QString texto;
    /// The record's id, for a reference (also an object, an array or a
    /// string written in place, which are kept as records of their own).
    qint32 referencia = 0;

    bool nulo() const { return tipo == Tipo::Nulo; }
    /// A number (a flag counts as 0 or 1); false when the value is none.
    bool numero(double& saida) const;
};

/// One record of the graph: an object of a class, an array or a string.
struct RegistroNet {
    enum class Tipo : std::uint8_t { Objeto, Lista, Texto };
    Tipo tipo = Tipo::Objeto;
    QString classe;
    QStringList membros;      ///< member names, for an object
    QList<ValorNet> valores;  ///< member values in member order, or the elements
    QString texto;            ///< for a string record
};

class GrafoNet {
public:
    static constexpr int kProfundidadeMaxima = 64;
    static constexpr int kRegistrosMaximos = 100000;

    /// Reads a whole stream. False, with the reason in `erro` (Portuguese,
    /// with the offset where it applies), when it is not a complete and
    /// consistent stream; the graph is then empty.
    bool ler(const QByteArray& bytes, QString* erro = nullptr);

    /// The root record's value (a reference), null before a read.
    ValorNet raiz() const;
    /// The record a value refers to, or null for any other value.
    const RegistroNet* registro(const ValorNet& valor) const;
    /// The value of an object's member by the name its class gives: the
    /// plain field `nome` or the backing field of the auto-property
    /// ("<nome>k__BackingField"). False when the record has neither.
    static bool membro(const RegistroNet& objeto, const QString& nome, ValorNet& saida);
    /// The text of a value: a string in place or a reference to a string
    /// record; empty for anything else.
    QString texto(const ValorNet& valor) const;
    /// The elements of an array value, or of a `List<T>` object (its
    /// "_items" cut to "_size"). False, with the reason, when the value is
    /// neither or the list's size exceeds its array; a null value is an
    /// empty list.
    bool elementos(const ValorNet& valor, QList<ValorNet>& saida, QString* erro = nullptr) const;

    int quantidadeRegistros() const { return static_cast<int>(m_registros.size()); }

private:
    friend struct LeitorNet;
    QHash<qint32, RegistroNet> m_registros;
    qint32 m_raiz = 0;
    bool m_lido = false;
};

}  // namespace ozra::legado
