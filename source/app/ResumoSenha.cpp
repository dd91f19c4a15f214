/*
 * Turns a password into a text holding a prefix, the iteration count, the salt and the derived
 * key, separated by "$", and checks a typed password against it. Because the count and salt travel
 * with the key, senhaConfere can derive the key again with the same inputs and compare, even if
 * new texts are made with another count.
 */
#include "app/ResumoSenha.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QStringList>

#include <algorithm>

namespace {

constexpr char kPrefixo[] = "pbkdf2-sha256";
// Equals the SHA-256 output size, which is why one PBKDF2 block is enough; a longer key would need
// more blocks.
constexpr int kTamanhoChave = 32;
constexpr int kTamanhoSal = 16;
// Beyond this a crafted setting would only make the unlock hang.
constexpr int kMaximoIteracoes = 10000000;

/// PBKDF2 (RFC 8018) with HMAC-SHA256, one block: a 32-byte key.
QByteArray pbkdf2(const QByteArray& senha, const QByteArray& sal, int iteracoes) {
    QMessageAuthenticationCode hmac(QCryptographicHash::Sha256, senha);
    QByteArray bloco = sal;
    // The block index, 1, as four big-endian bytes after the salt.
    bloco.append(char(0)).append(char(0)).append(char(0)).append(char(1));
    hmac.addData(bloco);
    QByteArray u = hmac.result();
    QByteArray t = u;
    // The first round is already in u, so counting starts at 1: with 3 iterations, t is U1 xor U2
    // xor U3. The reset keeps the key.
    for (int i = 1; i < iteracoes; ++i) {
        hmac.reset();
        hmac.addData(u);
        u = hmac.result();
        for (int k = 0; k < t.size(); ++k) t[k] = static_cast<char>(t[k] ^ u[k]);
    }
    return t;
}

/// Equal contents, in a time that does not depend on where they differ.
bool iguaisTempoConstante(const QByteArray& a, const QByteArray& b) {
    const int n = std::max(a.size(), b.size());
    // Starting from the sizes makes different lengths unequal even when the extra bytes are zero:
    // sizes 3 and 5 give 6.
    unsigned diferenca = static_cast<unsigned>(a.size() ^ b.size());
    for (int i = 0; i < n; ++i) {
        const unsigned char x = i < a.size() ? static_cast<unsigned char>(a[i]) : 0;
        const unsigned char y = i < b.size() ? static_cast<unsigned char>(b[i]) : 0;
        diferenca |= static_cast<unsigned>(x ^ y);
    }
    return diferenca == 0;
}

bool hexValido(const QString& s) {
    if (s.isEmpty() || s.size() % 2) return false;
    for (QChar c : s)
        if (!c.isDigit() && !(c >= QLatin1Char('a') && c <= QLatin1Char('f')) &&
            !(c >= QLatin1Char('A') && c <= QLatin1Char('F')))
            return false;
    return true;
}

}  // namespace

QString resumoSenha(const QString& senha, int iteracoes) {
    // Keeps the count within the range senhaConfere accepts; 0 becomes 1.
    iteracoes = std::clamp(iteracoes, 1, kMaximoIteracoes);
    QByteArray sal(kTamanhoSal, Qt::Uninitialized);
    // A new salt each time, so the same password gives different texts.
    QRandomGenerator::system()->generate(sal.begin(), sal.end());
    const QByteArray chave = pbkdf2(senha.toUtf8(), sal, iteracoes);
    return QStringLiteral("%1$%2$%3$%4")
        .arg(QLatin1String(kPrefixo))
        .arg(iteracoes)
        .arg(QString::fromLatin1(sal.toHex()), QString::fromLatin1(chave.toHex()));
}

bool ehResumoSenha(const QString& valor) {
    return valor.startsWith(QLatin1String(kPrefixo) + QLatin1Char('$'));
}

bool senhaConfere(const QString& digitada, const QString& guardada) {
    if (digitada.isEmpty() || guardada.isEmpty()) return false;
    if (!ehResumoSenha(guardada)) return iguaisTempoConstante(digitada.toUtf8(), guardada.toUtf8());
    const QStringList partes = guardada.split(QLatin1Char('$'));
    // The part count is tested first, as the indexing depends on it. The key must be 64 hex
    // digits.
    if (partes.size() != 4 || !hexValido(partes[2]) || !hexValido(partes[3]) || partes[3].size() != 2 * kTamanhoChave)
        return false;
    bool ok = false;
    const int iteracoes = partes[1].toInt(&ok);
    if (!ok || iteracoes < 1 || iteracoes > kMaximoIteracoes) return false;
    const QByteArray sal = QByteArray::fromHex(partes[2].toLatin1());
    const QByteArray esperada = QByteArray::fromHex(partes[3].toLatin1());
    return iguaisTempoConstante(pbkdf2(digitada.toUtf8(), sal, iteracoes), esperada);
}
