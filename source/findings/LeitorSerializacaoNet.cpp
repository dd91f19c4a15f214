/*
 * Parses a .NET binary serialisation stream into a table of records keyed by id, keeping class
 * names as plain text and creating none of the classes. One cursor moves front to back: fluxo
 * checks the header, reads top-level records until the end marker, then verifies the root and the
 * references. Objects and lists read their contents through valoresEm, which calls registro again
 * for nested records. A failure returns false up the whole chain, and the first reason is the one
 * reported. After a successful ler, the query methods follow references through the table.
 */
#include "findings/LeitorSerializacaoNet.h"

#include <QSet>
#include <QtEndian>

#include <cstring>

namespace ozra::legado {

// Logical values count as 1 or 0. Text, nulls and references return false and leave `saida`
// untouched, so a caller can preset its default there.
bool ValorNet::numero(double& saida) const {
    switch (tipo) {
        case Tipo::Inteiro: saida = static_cast<double>(inteiro); return true;
        case Tipo::Real: saida = real; return true;
        case Tipo::Logico: saida = logico ? 1 : 0; return true;
        default: return false;
    }
}

namespace {

// Record kinds of the format.
enum Registro : std::uint8_t {
    // These values are the bytes found in the stream, so they must not be renumbered. Kinds
    // without a name here, such as 18, end in the unknown-record error.
    kCabecalho = 0,
    kClasseComId = 1,
    kClasseSistemaComMembros = 2,
    kClasseComMembros = 3,
    kClasseSistemaComTipos = 4,
    kClasseComTipos = 5,
    kTextoObjeto = 6,
    kArrayBinario = 7,
    kPrimitivoTipado = 8,
    kReferencia = 9,
    kNulo = 10,
    kFimMensagem = 11,
    kBiblioteca = 12,
    kNulosAte256 = 13,
    kNulosMuitos = 14,
    kArrayPrimitivo = 15,
    kArrayObjetos = 16,
    kArrayTextos = 17,
    kChamadaMetodo = 21,
    kRetornoMetodo = 22,
};

// Member kinds of a class record with types.
enum TipoBinario : std::uint8_t {
    kBinPrimitivo = 0,
    kBinTexto = 1,
    kBinObjeto = 2,
    kBinClasseSistema = 3,
    kBinClasse = 4,
    kBinArrayObjetos = 5,
    kBinArrayTextos = 6,
    kBinArrayPrimitivo = 7,
};

// Primitive kinds.
enum Primitivo : std::uint8_t {
    // Also bytes of the stream. 4 has no name here, so reading a value of that kind fails. 0 is no
    // primitive kind, which lets valoresEm use it to mean "elements are records".
    kBooleano = 1,
    kByte = 2,
    kCaractere = 3,
    kDecimal = 5,
    kDuplo = 6,
    kInt16 = 7,
    kInt32 = 8,
    kInt64 = 9,
    kSByte = 10,
    kSimples = 11,
    kIntervalo = 12,
    kDataHora = 13,
    kUInt16 = 14,
    kUInt32 = 15,
    kUInt64 = 16,
    kPrimNulo = 17,
    kPrimTexto = 18,
};

/// The member layout of a class record, kept for the records that reuse it.
struct Metadados {
    QString classe;
    QStringList membros;
    // Empty for class records that carry no types; every member is then read as a full record.
    QList<std::uint8_t> tipos;       ///< TipoBinario per member
    // Runs parallel to `tipos`, with 0 where the member kind has no primitive kind after it.
    QList<std::uint8_t> primitivos;  ///< the primitive kind, for primitive members
};

}  // namespace

// Cursor for a single read. It points into the caller's bytes without copying them, so they must
// outlive it, and it fills the graph's table directly, so a failed read leaves partial records
// there that GrafoNet::ler has to clear.
struct LeitorNet {
    const uchar* dados;
    qint64 tamanho;
    qint64 pos = 0;
    QString erro;
    GrafoNet& grafo;
    QHash<qint32, Metadados> metadados;
    QSet<qint32> bibliotecas;
    QList<qint32> referencias;  ///< every id referred to, checked at the end
    // Current nesting of registro calls. Nested records recurse in C++ too, so the limit on it
    // also bounds the stack.
    int profundidade = 0;
    int registros = 0;
    qint64 valores = 0;  ///< values yielded so far, nulls of a run included

    LeitorNet(const QByteArray& b, GrafoNet& g)
        : dados(reinterpret_cast<const uchar*>(b.constData())), tamanho(b.size()), grafo(g) {}

    qint64 resta() const { return tamanho - pos; }

    // Returns false every time, so callers can fail in one statement. Only the first reason is
    // kept, because callers further up may fail in turn with a less exact one.
    bool falhar(const QString& motivo) {
        if (erro.isEmpty()) erro = QStringLiteral("%1 (byte %2)").arg(motivo).arg(pos);
        return false;
    }

    bool precisa(qint64 n) {
        // Compares with the bytes left instead of adding to `pos`, so a huge `n` cannot overflow
        // the sum.
        if (n <= resta()) return true;
        return falhar(QStringLiteral("arquivo cortado: faltam %1 bytes").arg(n - resta()));
    }

    bool u8(std::uint8_t& v) {
        if (!precisa(1)) return false;
        v = dados[pos++];
        return true;
    }

    template <typename T>
    bool le(T& v) {
        if (!precisa(sizeof(T))) return false;
        // The value may start at any offset; qFromLittleEndian accepts an unaligned address and
        // returns the value in the machine's own byte order.
        v = qFromLittleEndian<T>(dados + pos);
        pos += sizeof(T);
        return true;
    }

    bool i32(qint32& v) { return le(v); }

    /// A count that must not exceed what the bytes left could hold, at
    /// `minimo` bytes an element.
    bool contagem(qint32& n, qint64 minimo, const char* oque) {
        if (!i32(n)) return false;
        if (n < 0) return falhar(QStringLiteral("%1 negativa: %2").arg(QLatin1String(oque)).arg(n));
        // Refuses an impossible count before anything is read for it: with 200 bytes left, 1000
        // elements of at least one byte cannot follow. The product is taken in 64 bits so that it
        // cannot wrap.
        if (static_cast<qint64>(n) * minimo > resta())
            return falhar(QStringLiteral("%1 %2 acima do que resta do arquivo (%3 bytes)")
                              .arg(QLatin1String(oque))
                              .arg(n)
                              .arg(resta()));
        return true;
    }

    // Bounds the values of the whole stream by its size in bytes. A run of nulls takes a few bytes
    // yet can announce up to two thousand million values, so the bytes read would not limit memory
    // by themselves.
    bool contarValores(qint64 n) {
        valores += n;
        if (valores > tamanho) return falhar(QStringLiteral("valores demais para o tamanho do arquivo"));
        return true;
    }

    /// A length-prefixed UTF-8 string (7 bits a byte, at most 5 bytes).
    bool texto(QString& saida) {
        quint64 n = 0;
        for (int i = 0;; ++i) {
            std::uint8_t b;
            if (!u8(b)) return false;
            // The low group comes first: bytes AC 02 (hex) give 44 + 2 * 128 = 300. Five groups
            // make 35 bits, hence the 64-bit total.
            n |= static_cast<quint64>(b & 0x7f) << (7 * i);
            if (!(b & 0x80)) break;
            // A fifth byte that still asks for another is refused, which also keeps the shift at
            // 28 or less.
            if (i == 4) return falhar(QStringLiteral("comprimento de texto mal codificado"));
        }
        // Must come before the cast to int below, which could not hold the largest length five
        // groups can express.
        if (n > static_cast<quint64>(resta()))
            return falhar(
                QStringLiteral("comprimento de texto %1 acima do que resta do arquivo (%2 bytes)").arg(n).arg(resta()));
        saida = QString::fromUtf8(reinterpret_cast<const char*>(dados + pos), static_cast<int>(n));
        pos += static_cast<qint64>(n);
        return true;
    }

    bool primitivo(std::uint8_t tipo, ValorNet& v) {
        using T = ValorNet::Tipo;
        // The argument only carries the type to read, and its value is overwritten. Each type
        // passed in fits in a signed 64-bit integer, so sign and size are preserved.
        auto inteiro = [&](auto bruto) {
            if (!le(bruto)) return false;
            v.tipo = T::Inteiro;
            v.inteiro = static_cast<qint64>(bruto);
            return true;
        };
        switch (tipo) {
            case kBooleano: {
                std::uint8_t b;
                if (!u8(b)) return false;
                v.tipo = T::Logico;
                v.logico = b != 0;
                return true;
            }
            case kByte: return inteiro(quint8());
            case kSByte: return inteiro(qint8());
            case kInt16: return inteiro(qint16());
            case kUInt16: return inteiro(quint16());
            case kInt32: return inteiro(qint32());
            case kUInt32: return inteiro(quint32());
            // Time spans and dates come out as their raw 64-bit number; nothing here converts
            // them.
            case kInt64:
            case kIntervalo:
            case kDataHora: return inteiro(qint64());
            // Kept as a real because the upper half of the range does not fit in qint64. Values
            // above 2^53 may be rounded.
            case kUInt64: {
                quint64 b;
                if (!le(b)) return false;
                v.tipo = T::Real;
                v.real = static_cast<double>(b);
                return true;
            }
            case kDuplo:
            case kSimples: {
                double r;
                if (tipo == kDuplo) {
                    // The bits are read as an integer first so that byte order is handled, then
                    // copied into the floating type, since a pointer cast would break the aliasing
                    // rules.
                    quint64 bits;
                    if (!le(bits)) return false;
                    std::memcpy(&r, &bits, sizeof r);
                } else {
                    quint32 bits;
                    if (!le(bits)) return false;
                    float f;
                    std::memcpy(&f, &bits, sizeof f);
                    r = f;
                }
                v.tipo = T::Real;
                v.real = r;
                return true;
            }
            case kCaractere: {
                // One UTF-8 character: its lead byte gives its length.
                std::uint8_t b;
                if (!u8(b)) return false;
                // C3 (hex) shifted by 5 is 6, so one byte follows; E2 shifted by 4 is 14, so two;
                // F0 shifted by 3 is 30, so three. A continuation byte such as A3 cannot lead and
                // gives -1.
                const int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
                if (extra < 0) return falhar(QStringLiteral("caractere mal codificado"));
                if (!precisa(extra)) return false;
                v.tipo = T::Texto;
                // The lead byte has already been consumed, so the character starts one byte before
                // `pos`.
                v.texto = QString::fromUtf8(reinterpret_cast<const char*>(dados + pos - 1), extra + 1);
                pos += extra;
                return true;
            }
            // The format stores a decimal as text, so it stays text here and ValorNet::numero
            // refuses it.
            case kDecimal:
            case kPrimTexto: v.tipo = T::Texto; return texto(v.texto);
            case kPrimNulo: v.tipo = T::Nulo; return true;
            default: return falhar(QStringLiteral("tipo primitivo desconhecido %1").arg(tipo));
        }
    }

    /// The smallest number of bytes one element of the primitive kind takes.
    static qint64 tamanhoPrimitivo(std::uint8_t tipo) {
        // Used to check an array's count before reading it. The default of 1 covers the one-byte
        // kinds and those of variable length: a character has at least its lead byte, a text or
        // decimal at least its length byte.
        switch (tipo) {
            case kInt16:
            case kUInt16: return 2;
            case kInt32:
            case kUInt32:
            case kSimples: return 4;
            case kInt64:
            case kUInt64:
            case kDuplo:
            case kIntervalo:
            case kDataHora: return 8;
            default: return 1;
        }
    }

    // Takes over the record's contents. Objects and lists arrive here after their contents have
    // been read, so nested records enter the table before the one that holds them. A repeated id
    // is an error, since references could no longer tell the two apart.
    bool novoRegistro(qint32 id, RegistroNet&& r) {
        if (++registros > GrafoNet::kRegistrosMaximos)
            return falhar(QStringLiteral("mais de %1 registros").arg(GrafoNet::kRegistrosMaximos));
        if (grafo.m_registros.contains(id)) return falhar(QStringLiteral("registro %1 definido duas vezes").arg(id));
        grafo.m_registros.insert(id, std::move(r));
        return true;
    }

    bool classeInfo(Metadados& m, qint32& id) {
        if (!i32(id) || !texto(m.classe)) return false;
        qint32 n;
        // Each name takes at least its length byte, so one byte per member is a valid lower bound.
        if (!contagem(n, 1, "quantidade de membros")) return false;
        for (qint32 i = 0; i < n; ++i) {
            QString nome;
            if (!texto(nome)) return false;
            // The order matters: the values of the object follow in this same order and are
            // matched to the names by index.
            m.membros.append(nome);
        }
        return true;
    }

    /// What follows a member or element kind: the primitive kind for
    /// primitives and primitive arrays, a class name (and library) for
    /// classes, nothing for the rest.
    bool infoAdicional(std::uint8_t tipo, std::uint8_t& primitivoTipo) {
        switch (tipo) {
            case kBinPrimitivo:
            case kBinArrayPrimitivo: return u8(primitivoTipo);
            // The name, and below it the library number, are read only to move the cursor past
            // them.
            case kBinClasseSistema: {
                QString nome;
                return texto(nome);
            }
            case kBinClasse: {
                QString nome;
                qint32 biblioteca;
                return texto(nome) && i32(biblioteca);
            }
            case kBinTexto:
            case kBinObjeto:
            case kBinArrayObjetos:
            case kBinArrayTextos: return true;
            default: return falhar(QStringLiteral("tipo de membro desconhecido %1").arg(tipo));
        }
    }

    bool tiposMembros(Metadados& m) {
        const int n = m.membros.size();
        if (!precisa(n)) return false;
        // The stream holds the kinds of all members first and their extra information afterwards,
        // hence two passes. For an Int32 and a text member the bytes are 0, 1, then 8: `tipos`
        // becomes 0, 1 and `primitivos` 8, 0.
        for (int i = 0; i < n; ++i) m.tipos.append(dados[pos++]);
        for (int i = 0; i < n; ++i) {
            std::uint8_t extra = 0;
            if (!infoAdicional(m.tipos[i], extra)) return false;
            // Appended also when the kind brought no extra byte, to keep both lists aligned by
            // index.
            m.primitivos.append(extra);
        }
        return true;
    }

    /// The values of `quantos` members or elements: primitives read raw
    /// when `primitivo` is a primitive kind (non zero), records otherwise
    /// (a null run covers several).
    bool valoresEm(QList<ValorNet>& saida, qint64 quantos, const Metadados* m, std::uint8_t tipoElemento) {
        // Nulls of the current run still to be handed out. With five elements and a run of 3 met
        // at index 1, that turn appends one null and sets this to 2; indexes 2 and 3 take the rest
        // without reading, and index 4 reads the next record.
        qint64 nulos = 0;
        for (qint64 i = 0; i < quantos; ++i) {
            if (nulos > 0) {
                --nulos;
                saida.append(ValorNet());
                continue;
            }
            // With a layout each member decides for itself; without one, the element kind holds
            // for the whole list.
            const bool bruto = m ? m->tipos.value(static_cast<int>(i), kBinObjeto) == kBinPrimitivo : tipoElemento != 0;
            const std::uint8_t prim = m ? m->primitivos.value(static_cast<int>(i)) : tipoElemento;
            ValorNet v;
            if (bruto) {
                // Raw primitives are counted here; records are counted in registroDentro.
                if (!contarValores(1) || !primitivo(prim, v)) return false;
                saida.append(v);
                continue;
            }
            qint64 corrida = 0;
            if (!registro(v, &corrida)) return false;
            if (corrida > 0) {
                // The run includes the current position: at index 3 of 5 only two places are left,
                // so a run of 3 is refused.
                if (corrida > quantos - i)
                    return falhar(QStringLiteral("sequencia de %1 nulos alem do fim da lista").arg(corrida));
                nulos = corrida - 1;
            }
            saida.append(v);
        }
        if (nulos > 0) return falhar(QStringLiteral("sequencia de nulos alem do fim da lista"));
        return true;
    }

    bool objeto(qint32 id, const Metadados& m) {
        RegistroNet r;
        r.tipo = RegistroNet::Tipo::Objeto;
        r.classe = m.classe;
        r.membros = m.membros;
        // Without types there is no layout to follow, so a null pointer and kind 0 make valoresEm
        // read each member as a record; a number then arrives as a kPrimitivoTipado record.
        if (!valoresEm(r.valores, m.membros.size(), m.tipos.isEmpty() ? nullptr : &m, 0)) return false;
        return novoRegistro(id, std::move(r));
    }

    /// One record in the place of a value (or at the top level, where
    /// `corrida` is null). Objects, arrays and strings become records of
    /// their own and the value refers to them.
    bool registro(ValorNet& v, qint64* corrida) {
        // The way in for each value that is not a raw primitive. The depth is restored on success
        // and on failure alike, so that siblings do not add to it.
        if (++profundidade > GrafoNet::kProfundidadeMaxima) {
            --profundidade;
            return falhar(QStringLiteral("aninhamento acima de %1 niveis").arg(GrafoNet::kProfundidadeMaxima));
        }
        const bool ok = registroDentro(v, corrida);
        --profundidade;
        return ok;
    }

    bool registroDentro(ValorNet& v, qint64* corrida) {
        std::uint8_t tipo;
        for (;;) {
            if (!u8(tipo)) return false;
            if (tipo != kBiblioteca) break;
            // A library comes before the first class record that names it,
            // also in the place of a value.
            qint32 id;
            QString nome;
            if (!i32(id) || !texto(nome)) return false;
            bibliotecas.insert(id);
        }
        // Counted after the libraries have been passed over, as they are not values.
        if (!contarValores(1)) return false;
        switch (tipo) {
            case kClasseComId: {
                qint32 id, meta;
                if (!i32(id) || !i32(meta)) return false;
                // The class must have been described earlier in the stream, because its layout is
                // needed at once to read the members.
                if (!metadados.contains(meta))
                    return falhar(QStringLiteral("registro %1 reusa a classe de %2, que nao existe").arg(id).arg(meta));
                // A copy on purpose: reading the members may add other classes to `metadados`,
                // which could invalidate a reference into the hash.
                const Metadados m = metadados.value(meta);
                if (!objeto(id, m)) return false;
                v.tipo = ValorNet::Tipo::Referencia;
                v.referencia = id;
                return true;
            }
            case kClasseSistemaComMembros:
            case kClasseComMembros:
            case kClasseSistemaComTipos:
            case kClasseComTipos: {
                Metadados m;
                qint32 id;
                if (!classeInfo(m, id)) return false;
                if ((tipo == kClasseSistemaComTipos || tipo == kClasseComTipos) && !tiposMembros(m)) return false;
                // The library number follows the member types, and only in the records of
                // non-system classes.
                if (tipo == kClasseComMembros || tipo == kClasseComTipos) {
                    qint32 biblioteca;
                    if (!i32(biblioteca)) return false;
                }
                // Stored before the members are read, so that an object nested among them can
                // already reuse this layout.
                metadados.insert(id, m);
                if (!objeto(id, m)) return false;
                v.tipo = ValorNet::Tipo::Referencia;
                v.referencia = id;
                return true;
            }
            case kTextoObjeto: {
                qint32 id;
                RegistroNet r;
                r.tipo = RegistroNet::Tipo::Texto;
                if (!i32(id) || !texto(r.texto)) return false;
                // The text goes into the value and into the table as well, because a later
                // reference may name this string by its id.
                v.tipo = ValorNet::Tipo::Texto;
                v.texto = r.texto;
                return novoRegistro(id, std::move(r));
            }
            case kArrayBinario: return arrayBinario(v);
            case kArrayPrimitivo:
            case kArrayObjetos:
            case kArrayTextos: {
                qint32 id, n;
                if (!i32(id)) return false;
                std::uint8_t prim = 0;
                if (tipo == kArrayPrimitivo) {
                    // Here the count comes before the element kind, so the size check has to wait
                    // until both are read: 10 elements of Int32 need 40 bytes and are refused if
                    // only 30 are left.
                    if (!i32(n)) return false;
                    if (!u8(prim)) return false;
                    if (n < 0) return falhar(QStringLiteral("quantidade de elementos negativa: %1").arg(n));
                    if (static_cast<qint64>(n) * tamanhoPrimitivo(prim) > resta())
                        return falhar(
                            QStringLiteral("quantidade de elementos %1 acima do que resta do arquivo (%2 bytes)")
                                .arg(n)
                                .arg(resta()));
                    // A null-kind element would take no bytes at all, and 0 would make valoresEm
                    // read records instead of raw values.
                    if (prim == kPrimNulo || prim == 0)
                        return falhar(QStringLiteral("tipo primitivo desconhecido %1").arg(prim));
                } else if (!contagem(n, 1, "quantidade de elementos")) {
                    return false;
                }
                RegistroNet r;
                r.tipo = RegistroNet::Tipo::Lista;
                if (!valoresEm(r.valores, n, nullptr, prim)) return false;
                v.tipo = ValorNet::Tipo::Referencia;
                v.referencia = id;
                return novoRegistro(id, std::move(r));
            }
            case kPrimitivoTipado: {
                std::uint8_t prim;
                return u8(prim) && primitivo(prim, v);
            }
            case kReferencia: {
                qint32 id;
                if (!i32(id)) return false;
                // The target may come later in the stream, so it is only noted here and checked by
                // fluxo at the end.
                referencias.append(id);
                v.tipo = ValorNet::Tipo::Referencia;
                v.referencia = id;
                return true;
            }
            case kNulo:
                v = ValorNet();
                // A run of one, so valoresEm has no further nulls to hand out.
                if (corrida) *corrida = 1;
                return true;
            case kNulosAte256:
            case kNulosMuitos: {
                qint32 n = 0;
                if (tipo == kNulosAte256) {
                    std::uint8_t b;
                    if (!u8(b)) return false;
                    n = b;
                } else if (!i32(n)) {
                    return false;
                }
                if (n < 1) return falhar(QStringLiteral("sequencia de %1 nulos").arg(n));
                // Only valoresEm passes `corrida`; at the top level there are no places for a run
                // to fill.
                if (!corrida) return falhar(QStringLiteral("sequencia de nulos fora de uma lista"));
                // One value was already counted on entering the record: a run of 10 adds the other
                // 9.
                if (!contarValores(n - 1)) return false;
                v = ValorNet();
                *corrida = n;
                return true;
            }
            // fluxo takes the normal end marker itself, so one met here stands where a record was
            // expected.
            case kFimMensagem: return falhar(QStringLiteral("fim de mensagem no meio de um registro"));
            case kChamadaMetodo:
            case kRetornoMetodo: return falhar(QStringLiteral("chamada remota recusada"));
            default: return falhar(QStringLiteral("registro de tipo desconhecido %1").arg(tipo));
        }
    }

    bool arrayBinario(ValorNet& v) {
        qint32 id, rank;
        std::uint8_t forma;
        if (!i32(id) || !u8(forma) || !i32(rank)) return false;
        if (forma > 5) return falhar(QStringLiteral("forma de array desconhecida %1").arg(forma));
        // With a single dimension, exactly one length follows, and one lower bound if the shape
        // has it.
        if (rank != 1) return falhar(QStringLiteral("array de %1 dimensoes recusado").arg(rank));
        qint32 n;
        if (!contagem(n, 1, "quantidade de elementos")) return false;
        // These shapes carry a lower bound for the index. It is read to move on and then dropped;
        // the list is indexed from 0.
        if (forma >= 3) {
            qint32 inicio;
            if (!i32(inicio)) return false;
        }
        std::uint8_t tipo, prim = 0;
        if (!u8(tipo) || !infoAdicional(tipo, prim)) return false;
        const bool bruto = tipo == kBinPrimitivo;
        if (bruto) {
            if (prim == kPrimNulo || prim == 0)
                return falhar(QStringLiteral("tipo primitivo desconhecido %1").arg(prim));
            // The count was checked above at one byte an element, because the kind was not yet
            // known; now the real size can be used.
            if (static_cast<qint64>(n) * tamanhoPrimitivo(prim) > resta())
                return falhar(QStringLiteral("quantidade de elementos %1 acima do que resta do arquivo (%2 bytes)")
                                  .arg(n)
                                  .arg(resta()));
        }
        RegistroNet r;
        r.tipo = RegistroNet::Tipo::Lista;
        // `prim` is also filled when the elements are themselves primitive arrays, but those are
        // full records, so it is passed on only for raw primitives.
        if (!valoresEm(r.valores, n, nullptr, bruto ? prim : 0)) return false;
        v.tipo = ValorNet::Tipo::Referencia;
        v.referencia = id;
        return novoRegistro(id, std::move(r));
    }

    bool fluxo() {
        std::uint8_t tipo;
        if (!u8(tipo)) return false;
        if (tipo != kCabecalho) return falhar(QStringLiteral("nao comeca pelo cabecalho da serializacao"));
        qint32 raiz, cabecalho, maior, menor;
        // The second number is read only to keep the position; the root's id is used at the end.
        if (!i32(raiz) || !i32(cabecalho) || !i32(maior) || !i32(menor)) return false;
        if (maior != 1 || menor != 0) return falhar(QStringLiteral("versao %1.%2 desconhecida").arg(maior).arg(menor));
        for (;;) {
            if (!precisa(1)) return false;
            // Only looks at the byte, since registro must read the kind itself when it is not the
            // end marker.
            if (dados[pos] == kFimMensagem) {
                ++pos;
                break;
            }
            ValorNet v;
            // The value is dropped: what matters at this level is the record that went into the
            // table.
            if (!registro(v, nullptr)) return false;
        }
        if (resta() > 0) return falhar(QStringLiteral("%1 bytes depois do fim da mensagem").arg(resta()));
        // Root and references can be checked only now, when the table is complete, since both may
        // name records that come late in the stream.
        if (!grafo.m_registros.contains(raiz)) return falhar(QStringLiteral("o registro raiz %1 nao existe").arg(raiz));
        for (qint32 id : referencias)
            if (!grafo.m_registros.contains(id))
                return falhar(QStringLiteral("referencia ao registro %1, que nao existe").arg(id));
        grafo.m_raiz = raiz;
        return true;
    }
};

bool GrafoNet::ler(const QByteArray& bytes, QString* erro) {
    m_registros.clear();
    m_lido = false;
    LeitorNet leitor(bytes, *this);
    if (!leitor.fluxo()) {
        // Drops the records stored before the failure, so a failed read leaves an empty graph even
        // if an earlier read had succeeded.
        m_registros.clear();
        if (erro) *erro = leitor.erro;
        return false;
    }
    m_lido = true;
    return true;
}

ValorNet GrafoNet::raiz() const {
    ValorNet v;
    // A null value until a read has succeeded, so `m_raiz` is never used before it has been set.
    if (!m_lido) return v;
    v.tipo = ValorNet::Tipo::Referencia;
    v.referencia = m_raiz;
    return v;
}

// The pointer leads into the table and is valid only until the next ler. It is null for anything
// but a reference, also for text held in the value itself.
const RegistroNet* GrafoNet::registro(const ValorNet& valor) const {
    if (valor.tipo != ValorNet::Tipo::Referencia) return nullptr;
    const auto it = m_registros.constFind(valor.referencia);
    return it == m_registros.constEnd() ? nullptr : &it.value();
}

bool GrafoNet::membro(const RegistroNet& objeto, const QString& nome, ValorNet& saida) {
    if (objeto.tipo != RegistroNet::Tipo::Objeto) return false;
    // A C# auto-property is serialised under the name of its hidden backing field, so both that
    // and the plain field name are accepted. The first match wins, and `saida` is left alone when
    // there is none.
    const QString propriedade = QStringLiteral("<%1>k__BackingField").arg(nome);
    for (int i = 0; i < objeto.membros.size() && i < objeto.valores.size(); ++i) {
        if (objeto.membros[i] == nome || objeto.membros[i] == propriedade) {
            saida = objeto.valores[i];
            return true;
        }
    }
    return false;
}

QString GrafoNet::texto(const ValorNet& valor) const {
    // Text may sit in the value or behind a reference. Anything else gives an empty string, so an
    // empty text and a missing one look alike.
    if (valor.tipo == ValorNet::Tipo::Texto) return valor.texto;
    const RegistroNet* r = registro(valor);
    return r && r->tipo == RegistroNet::Tipo::Texto ? r->texto : QString();
}

bool GrafoNet::elementos(const ValorNet& valor, QList<ValorNet>& saida, QString* erro) const {
    saida.clear();
    // A null list is a valid empty one, not an error.
    if (valor.nulo()) return true;
    const RegistroNet* r = registro(valor);
    if (r && r->tipo == RegistroNet::Tipo::Lista) {
        saida = r->valores;
        return true;
    }
    ValorNet itens, tamanho;
    // A List object is recognised by its two inner fields, whatever its class name is.
    if (!r || !membro(*r, QStringLiteral("_items"), itens) || !membro(*r, QStringLiteral("_size"), tamanho)) {
        if (erro) *erro = QStringLiteral("valor que nao e uma lista");
        return false;
    }
    const RegistroNet* array = registro(itens);
    double n = 0;
    // The inner array may be longer than the list: with 4 places and a size of 3, only the first 3
    // are elements and the last is spare. A size beyond the array is refused.
    if (!array || array->tipo != RegistroNet::Tipo::Lista || !tamanho.numero(n) || n < 0 || n > array->valores.size()) {
        if (erro) *erro = QStringLiteral("lista com tamanho maior que seus elementos");
        return false;
    }
    saida = array->valores.mid(0, static_cast<int>(n));
    return true;
}

}  // namespace ozra::legado
