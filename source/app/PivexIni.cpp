#include "app/PivexIni.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/TextoWindows1252.h"

#include <QByteArray>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QTextCodec>

namespace {

QString decodificar(const QByteArray& bytes) {
    QTextCodec* utf8 = QTextCodec::codecForName("UTF-8");
    QTextCodec::ConverterState estado(QTextCodec::IgnoreHeader);
    const QString texto = utf8->toUnicode(bytes.constData(), bytes.size(), &estado);
    if (estado.invalidChars == 0 && estado.remainingChars == 0) return texto;
    return textoWindows1252(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace

QString valorPivexIni(const QByteArray& bytes, const QString& chave) {
    const QStringList linhas = decodificar(bytes).split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    for (const QString& bruta : linhas) {
        const QString linha = bruta.trimmed();
        const int igual = linha.indexOf(QLatin1Char('='));
        if (igual <= 0) continue;
        if (linha.left(igual).trimmed().compare(chave, Qt::CaseInsensitive) == 0) return linha.mid(igual + 1).trimmed();
    }
    return QString();
}

QString readPivexIniValue(const QString& chave) {
    QFile f(configuracaoGlobal()->caminhoLocal(QStringLiteral("C:/quz/Pivex.ini")));
    if (!f.open(QIODevice::ReadOnly)) return QString();
    return valorPivexIni(f.readAll(), chave);
}
