#include "platform/JsonExterno.h"

#include <QHash>
#include <QString>

#include <vector>

namespace ozra::plataforma {

namespace {

/// One open array or object of the scan.
struct Nivel {
    bool objeto = false;
    bool esperaChave = false;  ///< the next string is a key
    QString chavePendente;     ///< the key whose value comes next
    bool temChavePendente = false;
    QHash<QString, bool> chaves;  ///< key -> its value was an array or object
};

int valorHex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

/// Reads the string whose opening quote is at `i`, decoded as Qt decodes a
/// key: up to its first raw NUL byte (an escaped one is a character like any
/// other). `i` ends on the closing quote. False when the text ends first.
bool lerCadeia(const QByteArray& b, int& i, QString& saida) {
    saida.clear();
    QByteArray trecho;  // raw UTF-8 between escapes
    bool cortada = false;
    for (++i; i < b.size(); ++i) {
        const char c = b[i];
        if (c == '"') {
            saida += QString::fromUtf8(trecho);
            return true;
        }
        if (c == '\0') {
            saida += QString::fromUtf8(trecho);
            trecho.clear();
            cortada = true;
        }
        if (c != '\\') {
            if (!cortada) trecho += c;
            continue;
        }
        if (++i >= b.size()) return false;
        const char e = b[i];
        if (e != 'u') {
            if (cortada) continue;
            switch (e) {
                case 'b': trecho += '\b'; break;
                case 'f': trecho += '\f'; break;
                case 'n': trecho += '\n'; break;
                case 'r': trecho += '\r'; break;
                case 't': trecho += '\t'; break;
                default: trecho += e; break;
            }
            continue;
        }
        if (i + 4 >= b.size()) return false;
        int codigo = 0;
        for (int k = 1; k <= 4; ++k) {
            const int h = valorHex(b[i + k]);
            if (h < 0) return false;
            codigo = codigo * 16 + h;
        }
        i += 4;
        if (cortada) continue;
        saida += QString::fromUtf8(trecho);
        trecho.clear();
        saida += QChar(static_cast<ushort>(codigo));
    }
    return false;
}

/// The offset of a repeated key whose earlier value is a container, or -1.
int posicaoChaveRepetida(const QByteArray& b) {
    std::vector<Nivel> pilha;
    QString cadeia;
    auto valorComeca = [&](bool conteiner) {
        if (pilha.empty() || !pilha.back().objeto || !pilha.back().temChavePendente) return;
        Nivel& n = pilha.back();
        n.chaves[n.chavePendente] = conteiner;
        n.temChavePendente = false;
    };
    for (int i = 0; i < b.size(); ++i) {
        const char c = b[i];
        switch (c) {
            case '"': {
                const int inicio = i;
                if (!lerCadeia(b, i, cadeia)) return -1;
                if (!pilha.empty() && pilha.back().objeto && pilha.back().esperaChave) {
                    Nivel& n = pilha.back();
                    const QString& chave = cadeia;
                    const auto anterior = n.chaves.constFind(chave);
                    if (anterior != n.chaves.constEnd() && anterior.value()) return inicio;
                    n.esperaChave = false;
                    n.chavePendente = chave;
                    n.temChavePendente = true;
                } else {
                    valorComeca(false);
                }
                break;
            }
            case '{':
            case '[':
                valorComeca(true);
                pilha.emplace_back();
                pilha.back().objeto = c == '{';
                pilha.back().esperaChave = c == '{';
                break;
            case '}':
            case ']':
                if (pilha.empty()) return -1;
                pilha.pop_back();
                break;
            case ',':
                if (!pilha.empty() && pilha.back().objeto) pilha.back().esperaChave = true;
                break;
            case ':':
            case ' ':
            case '\t':
            case '\r':
            case '\n': break;
            default:
                // The first character of a number, true, false or null.
                valorComeca(false);
                break;
        }
    }
    return -1;
}

}  // namespace

bool jsonRepeteChaveDeConteiner(const QByteArray& json) {
    return posicaoChaveRepetida(json) >= 0;
}

QJsonDocument lerJson(const QByteArray& json, QJsonParseError* erro) {
    const int repetida = posicaoChaveRepetida(json);
    if (repetida < 0) return QJsonDocument::fromJson(json, erro);
    if (erro) {
        erro->error = QJsonParseError::IllegalValue;
        erro->offset = repetida;
    }
    return QJsonDocument();
}

}  // namespace ozra::plataforma
