/*
 * Turns three kinds of volume file into vtkImageData. Each reader checks the header, gets the
 * voxels into a private image or VTK pipeline, and hands the result to the caller's image as its
 * last step, so a refused or failed read leaves that image as it was. The JmVolume path parses the
 * header once per byte order, then reads, rescales and reorients; the fixed raw path replaces
 * header parsing by a size check; the NRRD path checks the text header first and copies the bytes
 * itself. VTK failures arrive through ErrosVtk observers, which must be attached before Update().
 * The metadata printer shares the NRRD checks.
 */
#include "volume/LeitoresVolume.h"

#include "volume/ErrosVtk.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QIODevice>
#include <QList>
#include <QSet>
#include <QSysInfo>
#include <QXmlStreamReader>
#include <QtEndian>

#include <itkImage.h>
#include <itkImageFileReader.h>
#include <itkMetaDataObject.h>
#include <itkNrrdImageIO.h>

#include <vtkAlgorithmOutput.h>
#include <vtkCommand.h>
#include <vtkImageData.h>
#include <vtkImageFlip.h>
#include <vtkImagePermute.h>
#include <vtkImageReader2.h>
#include <vtkImageReslice.h>
#include <vtkImageShiftScale.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkSmartPointer.h>
#include <vtkTransform.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace ozra::volume {

namespace {

void definirErro(QString* erro, const QString& texto) {
    if (erro) *erro = texto;
}

// Reads byte by byte into a buffer, so the result depends on the flag and not on the machine. On a
// short read v keeps its old value, though the device may have moved on.
bool lerInt32(QIODevice& d, bool little, qint32& v) {
    char b[4];
    if (d.read(b, 4) != 4) return false;
    v = little ? qFromLittleEndian<qint32>(b) : qFromBigEndian<qint32>(b);
    return true;
}

// A finite number from the "value" attribute of the element the reader
// stands on.
bool valorNumero(QXmlStreamReader& x, double& v) {
    bool ok = false;
    v = x.attributes().value(QLatin1String("value")).toString().trimmed().toDouble(&ok);
    return ok && std::isfinite(v);
}

// The Attribute element's children; each at most once.
bool lerAtributos(QXmlStreamReader& x, QHash<QString, double>& valores) {
    // Names outside this set are skipped with all their children, so extra attributes in a file do
    // no harm. A name added here is also subject to the prefix rules below: "tf...GridSize" must
    // be positive and "b..." must be 0 or 1.
    static const QSet<QString> conhecidos = {"tfXGridSize",
                                             "tfYGridSize",
                                             "tfZGridSize",
                                             "tfA",
                                             "tfB",
                                             "tfSystemV2HuSlope",
                                             "tfSystemV2HuIntercept",
                                             "tfUserV2HuSlope",
                                             "tfUserV2HuIntercept",
                                             "bIsHuAvailable",
                                             "bIsUserDefinedV2Hu",
                                             "tfAntiAliasAngleInDegree",
                                             "tfAntiAliasAngleInRadian"};
    while (x.readNextStartElement()) {
        const QString nome = x.name().toString();
        if (!conhecidos.contains(nome)) {
            x.skipCurrentElement();
            continue;
        }
        // A repeated name refuses the header instead of letting the last value win, so the result
        // cannot depend on the order of elements.
        if (valores.contains(nome)) return false;
        double v;
        if (!valorNumero(x, v)) return false;
        // Written as !(v > 0) so that zero and negative sizes fail in one test; the sizes later
        // become voxel spacings.
        if (nome.startsWith(QLatin1String("tf")) && nome.endsWith(QLatin1String("GridSize")) && !(v > 0)) return false;
        // Flags are held as doubles. Limiting them to exactly 0 or 1 here is what makes the == 1
        // comparisons in lerCabecalhoJmVolume reliable.
        if (nome.startsWith(QLatin1Char('b')) && v != 0 && v != 1) return false;
        valores.insert(nome, v);
        // Moves to the end tag of this child. Without it the next readNextStartElement would look
        // inside the child instead of at its next sibling.
        x.skipCurrentElement();
    }
    // The loop ends both at the closing tag of Attribute and on malformed XML; only the error
    // state tells them apart.
    return !x.hasError();
}

}  // namespace

bool lerBlocoJmVolume(QIODevice& d, bool little, QByteArray& saida, qint64 maximo) {
    qint32 n = 0;
    if (!lerInt32(d, little, n)) return false;
    // The length itself has been consumed by now, so size() - pos() counts just the bytes that can
    // belong to the block. Checking before read() keeps a huge announced length from being
    // requested.
    if (n <= 0 || n > maximo || n > d.size() - d.pos()) return false;
    saida = d.read(n);
    return saida.size() == n;
}

bool lerCabecalhoJmVolume(QIODevice& d, bool little, CabecalhoJmVolume& c) {
    // The same device is parsed twice, once per byte order, so each attempt has to rewind first.
    if (!d.seek(0)) return false;
    QByteArray b1, b2, b3;
    // The limit equals the 17 characters of the expected text, and the limit of 8 for the third
    // block fits "CArray3D" in the same way. The XML block between them may take up to 0x1000000
    // bytes (16 MiB).
    if (!lerBlocoJmVolume(d, little, b1, 17) || b1 != "JmVolumeVersion=1") return false;
    if (!lerBlocoJmVolume(d, little, b2, 0x1000000)) return false;
    if (!lerBlocoJmVolume(d, little, b3, 8) || b3 != "CArray3D") return false;

    QXmlStreamReader x(b2);
    if (!x.readNextStartElement() || x.name() != QLatin1String("JmVolume")) return false;
    // Version and Attribute may come in either order but at most once each. Version must be
    // present with the value 1; a missing Attribute element fails later, when the grid sizes are
    // looked up.
    bool versao = false, atributos = false;
    QHash<QString, double> v;
    while (x.readNextStartElement()) {
        if (x.name() == QLatin1String("Version")) {
            if (versao || x.attributes().value(QLatin1String("value")).toString().trimmed() != QLatin1String("1"))
                return false;
            versao = true;
            x.skipCurrentElement();
        } else if (x.name() == QLatin1String("Attribute")) {
            if (atributos || !lerAtributos(x, v)) return false;
            atributos = true;
        } else {
            x.skipCurrentElement();
        }
    }
    while (!x.atEnd()) x.readNext();
    // The loop above has run the reader to the end of the block, so a cut document or stray
    // content after the root element shows up here as an error.
    if (x.hasError()) return false;
    if (!versao || !v.contains("tfXGridSize") || !v.contains("tfYGridSize") || !v.contains("tfZGridSize")) return false;

    double angulo = 0;
    // The angle in degrees wins when both forms are present; with neither, the volume is not
    // turned.
    if (v.contains("tfAntiAliasAngleInDegree"))
        angulo = v.value("tfAntiAliasAngleInDegree");
    else if (v.contains("tfAntiAliasAngleInRadian"))
        angulo = 180.0 / M_PI * v.value("tfAntiAliasAngleInRadian");
    // Each stored value is finite, but the conversion from radians can still overflow.
    if (!std::isfinite(angulo)) return false;
    // Brings the angle into -180..180 by taking off the nearest whole number of turns: 270 becomes
    // -90, and 360 becomes 0, which skips the rotation stage altogether.
    angulo = std::remainder(angulo, 360.0);

    // The slope has to be strictly positive because lerVolMorita divides the intercept by it.
    if (!v.contains("tfA") || !v.contains("tfB") || !(v.value("tfA") > 0)) return false;
    double inclinacao = v.value("tfA"), intercepto = v.value("tfB");
    bool hu = false;
    // QHash::value gives 0 for a missing key, so an absent flag counts as not set. When both flags
    // are 1 the user's pair is taken.
    if (v.value("bIsHuAvailable") == 1 || v.value("bIsUserDefinedV2Hu") == 1) {
        const bool usuario = v.value("bIsUserDefinedV2Hu") == 1;
        const QString s = usuario ? "tfUserV2HuSlope" : "tfSystemV2HuSlope";
        const QString i = usuario ? "tfUserV2HuIntercept" : "tfSystemV2HuIntercept";
        if (!v.contains(s) || !v.contains(i) || !(v.value(s) > 0)) return false;
        // Folds two linear steps into one: s * (A * v + B) + i = (A * s) * v + (B * s + i). With A
        // = 2, B = 10, s = 0.5 and i = -1000 the slope is 1 and the intercept -995, so a stored
        // 100 gives -895 either way.
        intercepto = v.value("tfB") * v.value(s) + v.value(i);
        inclinacao = v.value("tfA") * v.value(s);
        hu = true;
    }
    // The product of two valid slopes can still overflow or shrink to 0. This tests the quotient
    // used as the shift and the results at both ends of the signed 16-bit range, so the later
    // arithmetic on stored values stays finite.
    if (!std::isfinite(inclinacao) || !std::isfinite(intercepto / inclinacao) ||
        !std::isfinite(intercepto - inclinacao * 32768) || !std::isfinite(inclinacao * 32767 + intercepto))
        return false;

    long long dims[3];
    // Each axis is stored as a first and a last index, both inclusive: 0 and 399 give 400 voxels.
    // Widening before the subtraction matters, since the span of two 32-bit indices may not fit in
    // 32 bits.
    for (long long& n : dims) {
        qint32 primeiro, ultimo;
        if (!lerInt32(d, little, primeiro) || !lerInt32(d, little, ultimo) || ultimo < primeiro) return false;
        n = static_cast<long long>(ultimo) - primeiro + 1;
        // An axis must also be an index range VTK can hold.
        if (n > std::numeric_limits<int>::max()) return false;
    }
    // d1 * d2 * d3 * 2 of at most 2^31 each cannot be checked in 64 bits
    // directly: compare step by step against the bytes present.
    const long long restante = d.size() - d.pos();
    // All bytes after the six index numbers must be voxels of two bytes each, so an empty or odd
    // remainder is refused.
    if (restante <= 0 || restante % 2) return false;
    const long long voxels = restante / 2;
    // Each division bounds the next product by the voxel count before it is formed, so the last
    // multiplication cannot overflow. For 24 voxels and axes 2, 3, 4 the tests are 2 <= 24, 3 <=
    // 12, 4 <= 4, then 24 == 24. The divisors are at least 1 because ultimo >= primeiro.
    if (dims[0] > voxels || dims[1] > voxels / dims[0] || dims[2] > voxels / (dims[0] * dims[1]) ||
        dims[0] * dims[1] * dims[2] != voxels)
        return false;

    // The caller's structure is filled only after every check has passed, so it keeps its former
    // values when the header is refused.
    c.littleEndian = little;
    c.d1 = dims[0];
    c.d2 = dims[1];
    c.d3 = dims[2];
    c.gradeX = v.value("tfXGridSize");
    c.gradeY = v.value("tfYGridSize");
    c.gradeZ = v.value("tfZGridSize");
    c.inicioDados = d.pos();
    c.inclinacao = inclinacao;
    c.intercepto = intercepto;
    c.hounsfield = hu;
    c.anguloGraus = angulo;
    return true;
}

vtkAlgorithm* montarVolumeJm(vtkAlgorithmOutput* origem, const CabecalhoJmVolume& c, vtkCommand* erros) {
    auto observar = [erros](vtkObject* o) {
        if (erros) o->AddObserver(vtkCommand::ErrorEvent, erros);
    };
    vtkNew<vtkImagePermute> permutar;
    observar(permutar);
    permutar->SetInputConnection(origem);
    // lerVolMorita supplies an image of d3 x d2 x d1 voxels; this makes it d2 x d1 x d3 with
    // spacing gradeY, gradeX, gradeZ. The centre and the output grid of the rotation below depend
    // on that order.
    permutar->SetFilteredAxes(1, 2, 0);
    vtkSmartPointer<vtkAlgorithm> ultimo = permutar.Get();
    if (c.anguloGraus != 0) {
        vtkNew<vtkTransform> t;
        // Centre of the grid measured between voxel centres, with the origin at 0: 5 voxels of 0.2
        // mm span 0.8 mm and give 0.4. It is wrong for a source whose origin is not 0.
        const double cx = (c.d2 - 1) * c.gradeY / 2, cy = (c.d1 - 1) * c.gradeX / 2;
        // Calls on a vtkTransform are applied to a point in reverse order: first moved to the
        // centre, then turned, then moved back. vtkImageReslice uses the result to go from an
        // output position to the input position to sample.
        t->Translate(cx, cy, 0);
        t->RotateZ(-c.anguloGraus);
        t->Translate(-cx, -cy, 0);
        vtkNew<vtkImageReslice> girar;
        observar(girar);
        girar->SetInputConnection(ultimo->GetOutputPort());
        girar->SetResliceTransform(t);
        girar->SetInterpolationModeToLinear();
        // Pins the output to the grid of the permuted image, so the turned volume keeps its size
        // and spacing; whatever turns out of that box is cut off.
        girar->SetOutputOrigin(0, 0, 0);
        girar->SetOutputSpacing(c.gradeY, c.gradeX, c.gradeZ);
        girar->SetOutputExtent(0, int(c.d2 - 1), 0, int(c.d1 - 1), 0, int(c.d3 - 1));
        // Corners with no source voxel get the value that a stored -32768 converts to, limited to
        // the 16-bit range: slope 0.5 and intercept 0 give -16384, while slope 1 and intercept
        // -1000 give -33768, limited to -32768.
        girar->SetBackgroundLevel(std::clamp(c.intercepto - c.inclinacao * 32768, -32768.0, 32767.0));
        ultimo = girar.Get();
    }
    vtkNew<vtkImageFlip> flipY;
    observar(flipY);
    flipY->SetInputConnection(ultimo->GetOutputPort());
    flipY->SetFilteredAxis(1);
    // Created with New() and not vtkNew because its one reference passes to the caller. The
    // earlier stages outlive their local pointers, since each filter's input connection holds a
    // reference to the stage before it.
    vtkImageFlip* flipZ = vtkImageFlip::New();
    observar(flipZ);
    flipZ->SetInputConnection(flipY->GetOutputPort());
    flipZ->SetFilteredAxis(2);
    return flipZ;
}

namespace {

bool resultadoValido(vtkAlgorithm* a, vtkImageData* img, const ErrosVtk& erros) {
    // Update() returns nothing, so failure is gathered from three places: an error event, the
    // filter's own error code, and an output without scalars.
    return !erros.houve() && a->GetErrorCode() == 0 && img && img->GetPointData() && img->GetPointData()->GetScalars();
}

// Signed 16-bit voxels after a header of `cabecalho` bytes, x fastest, with
// the file's byte order; read at once.
void lerBruto16(vtkImageReader2* leitor, const QString& caminho, const int dim[3], const double esp[3], bool little,
                long long cabecalho, ErrosVtk& erros, vtkCommand* progresso) {
    erros.observar(leitor);
    if (progresso) leitor->AddObserver(vtkCommand::ProgressEvent, progresso);
    leitor->SetFileName(QFile::encodeName(caminho).constData());
    // One file holds the whole volume; with 2 the reader would look for one file per slice.
    leitor->SetFileDimensionality(3);
    leitor->SetDataExtent(0, dim[0] - 1, 0, dim[1] - 1, 0, dim[2] - 1);
    leitor->SetDataSpacing(esp[0], esp[1], esp[2]);
    if (little)
        leitor->SetDataByteOrderToLittleEndian();
    else
        leitor->SetDataByteOrderToBigEndian();
    leitor->SetDataScalarTypeToShort();
    // A size set explicitly keeps the reader from working out the header length from the file
    // length itself.
    leitor->SetHeaderSize(static_cast<unsigned long>(cabecalho));
    leitor->SetNumberOfScalarComponents(1);
    leitor->SetDataOrigin(0, 0, 0);
    leitor->Update();
}

}  // namespace

bool lerVolMorita(const QString& caminho, vtkImageData* saida, QString* erro, vtkCommand* progresso) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) return definirErro(erro, QStringLiteral("cannot open %1").arg(caminho)), false;
    CabecalhoJmVolume le, be;
    // At most one order can pass the first block: a length of 17 read in the other order becomes
    // 285212672, far above the limit of 17.
    const bool okLe = lerCabecalhoJmVolume(f, true, le);
    const bool okBe = lerCabecalhoJmVolume(f, false, be);
    if (okLe == okBe)
        return definirErro(erro, okLe ? QStringLiteral("JmVolume header reads in both byte orders")
                                      : QStringLiteral("not a valid JmVolume file")),
               false;
    const CabecalhoJmVolume& c = okLe ? le : be;
    if (!f.seek(c.inicioDados)) return definirErro(erro, QStringLiteral("JmVolume data cannot be reached")), false;
    // The reader below opens the path on its own, so this handle is needed only for the header and
    // the seek test.
    f.close();

    ErrosVtk erros;
    vtkNew<vtkImageReader2> leitor;
    // The last axis in the file varies fastest and so becomes VTK's x. Spacing is reversed in the
    // same way; both arrays have to keep matching the permutation in montarVolumeJm.
    const int extensao[3] = {int(c.d3), int(c.d2), int(c.d1)};
    const double espacamento[3] = {c.gradeZ, c.gradeY, c.gradeX};
    lerBruto16(leitor, caminho, extensao, espacamento, c.littleEndian, c.inicioDados, erros, progresso);
    if (!resultadoValido(leitor, leitor->GetOutput(), erros))
        return definirErro(erro, QStringLiteral("JmVolume voxels unreadable %1").arg(erros.texto())), false;

    vtkNew<vtkImageShiftScale> escala;
    erros.observar(escala);
    escala->SetInputConnection(leitor->GetOutputPort());
    escala->SetScale(c.inclinacao);
    // vtkImageShiftScale adds the shift before it multiplies, so the intercept has to be divided
    // by the slope. With slope 2 and intercept -1000 the shift is -500, and a stored 600 gives
    // (600 - 500) * 2 = 200, the same as 2 * 600 - 1000.
    escala->SetShift(c.intercepto / c.inclinacao);
    escala->SetOutputScalarTypeToShort();
    // Results outside the 16-bit range stop at its ends; without this a converted 40000 would not
    // survive the cast to short.
    escala->ClampOverflowOn();
    escala->Update();
    if (!resultadoValido(escala, escala->GetOutput(), erros))
        return definirErro(erro, QStringLiteral("JmVolume values could not be converted")), false;

    ErrosVtk errosMontagem;
    vtkSmartPointer<vtkAlgorithm> ultimo;
    // Adopts the reference that montarVolumeJm hands over. A plain assignment would add a second
    // one, and the filter would never be freed.
    ultimo.TakeReference(montarVolumeJm(escala->GetOutputPort(), c, errosMontagem.comando()));
    ultimo->Update();
    vtkImageData* resultado = vtkImageData::SafeDownCast(ultimo->GetOutputDataObject(0));
    if (!resultadoValido(ultimo, resultado, errosMontagem))
        return definirErro(erro, QStringLiteral("JmVolume could not be reoriented %1").arg(errosMontagem.texto())),
               false;
    saida->DeepCopy(resultado);
    return true;
}

bool lerRawMorita(const QString& caminho, vtkImageData* saida, QString* erro, vtkCommand* progresso) {
    // Comes to 1870 + 2 * 126252000 = 252505870 bytes. The size is the only thing that identifies
    // this format: the header bytes are skipped unread.
    const long long esperado = kCabecalhoRawMorita + 2LL * kDimRawMorita[0] * kDimRawMorita[1] * kDimRawMorita[2];
    const QFileInfo info(caminho);
    if (!info.isFile() || info.size() != esperado)
        return definirErro(erro,
                           QStringLiteral("%1 is not a Morita raw export of %2 bytes").arg(caminho).arg(esperado)),
               false;
    ErrosVtk erros;
    vtkNew<vtkImageReader2> leitor;
    const double espacamento[3] = {0.08, 0.08, 0.08};
    lerBruto16(leitor, caminho, kDimRawMorita, espacamento, true, kCabecalhoRawMorita, erros, progresso);
    if (!resultadoValido(leitor, leitor->GetOutput(), erros))
        return definirErro(erro, QStringLiteral("Morita raw voxels unreadable %1").arg(erros.texto())), false;

    // The origin is 0, so the x bounds are 0 and 503 * 0.08 = 40.24 and the centre lies at 20.12.
    // The translations around RotateY make the turn happen about this point and not about the
    // corner voxel.
    double b[6];
    leitor->GetOutput()->GetBounds(b);
    const double centro[3] = {(b[0] + b[1]) / 2, (b[2] + b[3]) / 2, (b[4] + b[5]) / 2};
    vtkNew<vtkTransform> t;
    t->Translate(centro);
    t->RotateY(-90);
    t->Translate(-centro[0], -centro[1], -centro[2]);
    vtkNew<vtkImageReslice> girar;
    erros.observar(girar);
    girar->SetInputConnection(leitor->GetOutputPort());
    girar->SetResliceTransform(t);
    girar->SetInterpolationModeToCubic();
    // No output origin, spacing or extent is set here, unlike in montarVolumeJm, so the filter's
    // defaults decide the output grid.
    girar->Update();
    if (!resultadoValido(girar, girar->GetOutput(), erros))
        return definirErro(erro, QStringLiteral("Morita raw volume could not be turned")), false;
    saida->DeepCopy(girar->GetOutput());
    return true;
}

QByteArray cabecalhoNrrd(const QString& caminho) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) return {};
    // A header whose blank line does not fall within the first 65536 bytes counts as no header.
    const QByteArray inicio = f.read(65536);
    if (!inicio.startsWith("NRRD000")) return {};
    int fim = inicio.indexOf("\n\n");
    const int fimCr = inicio.indexOf("\r\n\r\n");
    // Takes whichever blank line comes first, because the binary data that follows may contain
    // either pattern by chance. The blank line is part of the result, so its length is also the
    // file offset of the first voxel, which verificarNrrd and lerNrrd rely on.
    if (fimCr >= 0 && (fim < 0 || fimCr < fim)) return inicio.left(fimCr + 4);
    if (fim < 0) return {};
    return inicio.left(fim + 2);
}

bool verificarNrrd(const QString& caminho, CabecalhoNrrd& c, QString* erro) {
    const QByteArray cabeca = cabecalhoNrrd(caminho);
    if (cabeca.isEmpty()) return definirErro(erro, QStringLiteral("%1 is not an NRRD file").arg(caminho)), false;
    // Fields go straight into the caller's structure, so campos and tamanhos may be partly filled
    // when the result is false; the remaining members are set only on success.
    QHash<QByteArray, QByteArray>& campos = c.campos;
    for (const QByteArray& l : cabeca.split('\n')) {
        const QByteArray linha = l.trimmed();
        if (linha.isEmpty() || linha.startsWith('#') || linha.startsWith("NRRD")) continue;
        const int p = linha.indexOf(':');
        if (p < 0 || linha.mid(p, 2) == ":=") continue;  // key/value pairs carry no layout
        // Only the first colon splits, so values may contain more of them. Names are lowered for
        // the lookups below, and a repeated field keeps its last value.
        campos.insert(linha.left(p).trimmed().toLower(), linha.mid(p + 1).trimmed());
    }
    if (campos.contains("data file") || campos.contains("datafile"))
        return definirErro(erro, QStringLiteral("NRRD with detached data is not opened")), false;
    // A missing encoding reads as empty and is refused too. The size comparison below and the
    // direct copy in lerNrrd hold only for raw data.
    const QByteArray cod = campos.value("encoding").toLower();
    if (cod != "raw")
        return definirErro(erro, QStringLiteral("NRRD encoding %1 not supported").arg(QString::fromLatin1(cod))), false;
    if (campos.value("dimension").toInt() != 3)
        return definirErro(erro, QStringLiteral("only three-dimensional NRRD volumes are opened")), false;
    // A skip would move the voxels away from the end of the header, where lerNrrd starts reading.
    if (campos.contains("line skip") || campos.contains("byte skip") || campos.contains("lineskip") ||
        campos.contains("byteskip"))
        return definirErro(erro, QStringLiteral("NRRD skips are not supported")), false;
    // simplified() also reduces inner runs of blanks to one, so "unsigned  short" still matches
    // the table.
    const QByteArray tipo = campos.value("type").toLower().simplified();
    static const struct {
        const char* nomes[6];
        int vtk;
        int bytes;
    } tipos[] = {
        {{"short", "int16", "int16_t", "signed short", "short int", "signed short int"}, VTK_SHORT, 2},
        {{"ushort", "uint16", "uint16_t", "unsigned short", "unsigned short int", nullptr}, VTK_UNSIGNED_SHORT, 2},
        {{"uchar", "uint8", "uint8_t", "unsigned char", nullptr, nullptr}, VTK_UNSIGNED_CHAR, 1},
        {{"signed char", "int8", "int8_t", nullptr, nullptr, nullptr}, VTK_SIGNED_CHAR, 1},
        {{"int", "int32", "int32_t", "signed int", nullptr, nullptr}, VTK_INT, 4},
        {{"uint", "uint32", "uint32_t", "unsigned int", nullptr, nullptr}, VTK_UNSIGNED_INT, 4},
        {{"float", nullptr, nullptr, nullptr, nullptr, nullptr}, VTK_FLOAT, 4},
        {{"double", nullptr, nullptr, nullptr, nullptr, nullptr}, VTK_DOUBLE, 8},
    };
    int bytes = 0, tipoVtk = -1;
    for (const auto& t : tipos)
        for (const char* n : t.nomes)
            if (n && tipo == n) {
                bytes = t.bytes;
                tipoVtk = t.vtk;
            }
    if (!bytes)
        return definirErro(erro, QStringLiteral("NRRD type %1 not supported").arg(QString::fromLatin1(tipo))), false;
    c.tamanhos = campos.value("sizes").simplified().split(' ');
    const QList<QByteArray>& tamanhos = c.tamanhos;
    if (tamanhos.size() != 3) return definirErro(erro, QStringLiteral("NRRD sizes unreadable")), false;
    long long voxels = 1;
    for (const QByteArray& t : tamanhos) {
        bool ok = false;
        const long long n = t.toLongLong(&ok);
        // With each size at most 65536 the product stays within 2^48, and within 2^51 bytes for
        // 8-byte voxels, so neither multiplication overflows 64 bits.
        if (!ok || n < 1 || n > (1 << 16)) return definirErro(erro, QStringLiteral("NRRD sizes out of range")), false;
        voxels *= n;
    }
    const long long presentes = QFileInfo(caminho).size() - cabeca.size();
    // Extra bytes are refused as well as missing ones. A 256 x 256 x 100 volume of shorts needs
    // exactly 13107200 bytes after the header.
    if (presentes != voxels * bytes)
        return definirErro(
                   erro, QStringLiteral("NRRD data: %1 bytes expected, %2 present").arg(voxels * bytes).arg(presentes)),
               false;
    c.cabeca = cabeca;
    c.bytes = bytes;
    c.tipoVtk = tipoVtk;
    c.voxels = voxels;
    return true;
}

bool lerNrrd(const QString& caminho, vtkImageData* saida, QString* erro, vtkCommand* progresso) {
    CabecalhoNrrd c;
    if (!verificarNrrd(caminho, c, erro)) return false;
    const QByteArray& cabeca = c.cabeca;
    const QHash<QByteArray, QByteArray>& campos = c.campos;
    const QList<QByteArray>& tamanhos = c.tamanhos;
    const int bytes = c.bytes, tipoVtk = c.tipoVtk;
    const long long voxels = c.voxels;

    // Geometry: "spacings", else the lengths of "space directions"; the
    // origin from "space origin".
    double esp[3] = {1, 1, 1}, org[3] = {0, 0, 0};
    const QList<QByteArray> e = campos.value("spacings").simplified().split(' ');
    // Three entries in "spacings" settle the matter: an unusable one leaves its axis at 1, and
    // "space directions" is not consulted.
    if (e.size() == 3) {
        for (int i = 0; i < 3; ++i) {
            bool ok = false;
            const double v = e[i].toDouble(&ok);
            if (ok && std::isfinite(v) && v > 0) esp[i] = v;
        }
    } else if (campos.contains("space directions")) {
        QByteArray d = campos.value("space directions");
        // Turns "(0.5,0,0) (0,0.5,0) (0,0,2)" into nine plain numbers; any other count leaves the
        // spacing at 1.
        d.replace('(', ' ').replace(')', ' ').replace(',', ' ');
        const QList<QByteArray> n = d.simplified().split(' ');
        if (n.size() == 9)
            for (int i = 0; i < 3; ++i) {
                const double x = n[3 * i].toDouble(), y = n[3 * i + 1].toDouble(), z = n[3 * i + 2].toDouble();
                // Only the length of each direction vector is kept, not its orientation: (0.3,
                // 0.4, 0) gives 0.5. This c hides the header structure of the same name inside the
                // loop.
                const double c = std::sqrt(x * x + y * y + z * z);
                if (std::isfinite(c) && c > 0) esp[i] = c;
            }
    }
    if (campos.contains("space origin")) {
        QByteArray o = campos.value("space origin");
        o.replace('(', ' ').replace(')', ' ').replace(',', ' ');
        const QList<QByteArray> n = o.simplified().split(' ');
        if (n.size() == 3)
            for (int i = 0; i < 3; ++i) {
                const double v = n[i].toDouble();
                if (std::isfinite(v)) org[i] = v;
            }
    }
    // Data without an "endian" field is taken as little-endian.
    const bool grande = campos.value("endian").toLower() == "big";

    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly) || !f.seek(cabeca.size()))
        return definirErro(erro, QStringLiteral("cannot read %1").arg(caminho)), false;
    auto img = vtkSmartPointer<vtkImageData>::New();
    img->SetDimensions(tamanhos[0].toInt(), tamanhos[1].toInt(), tamanhos[2].toInt());
    img->SetSpacing(esp);
    img->SetOrigin(org);
    img->AllocateScalars(tipoVtk, 1);
    char* p = static_cast<char*>(img->GetScalarPointer());
    // The size was checked through another handle, so the file may have changed since; a short
    // read is refused here.
    if (f.read(p, voxels * bytes) != voxels * bytes) return definirErro(erro, QStringLiteral("NRRD data cut")), false;
    // Reverses the bytes of each voxel in place when the file's order differs from the machine's.
    // One-byte types have nothing to reverse.
    if (bytes > 1 && grande != (QSysInfo::ByteOrder == QSysInfo::BigEndian))
        for (long long i = 0; i < voxels; ++i) std::reverse(p + i * bytes, p + (i + 1) * bytes);
    // The voxels come in a single read, so progress is reported once, as complete.
    if (progresso) {
        double um = 1.0;
        progresso->Execute(nullptr, vtkCommand::ProgressEvent, &um);
    }
    // Shares the voxel buffer by reference count instead of copying it; the buffer stays alive
    // after img goes out of scope.
    saida->ShallowCopy(img);
    return true;
}

}  // namespace ozra::volume

int imprimirMetadadosImagem(const QString& caminho) {
    const auto falha = [](const QString& motivo) {
        std::fprintf(stderr, "Erro ao ler o arquivo: %s\n", motivo.toLocal8Bit().constData());
        std::fflush(stderr);
        return 1;
    };
    ozra::volume::CabecalhoNrrd cabecalho;
    QString erro;
    if (!ozra::volume::verificarNrrd(caminho, cabecalho, &erro)) return falha(erro);
    try {
        using Imagem = itk::Image<short, 3>;
        auto leitor = itk::ImageFileReader<Imagem>::New();
        // Naming the NRRD reader keeps ITK from choosing one by itself, so the format checked
        // above is the format that gets read.
        leitor->SetImageIO(itk::NrrdImageIO::New());
        leitor->SetFileName(QFile::encodeName(caminho).toStdString());
        // Reads the header information only; the voxels are not loaded, so the pixel type short
        // does not restrict which files can be listed.
        leitor->UpdateOutputInformation();
        const itk::MetaDataDictionary& dicionario = leitor->GetImageIO()->GetMetaDataDictionary();
        for (const std::string& chave : dicionario.GetKeys()) {
            std::string valor;
            // Gives false for entries that are not strings, which are left out of the listing.
            if (itk::ExposeMetaData<std::string>(dicionario, chave, valor))
                std::printf("%s: %s\n", chave.c_str(), valor.c_str());
        }
        std::fflush(stdout);
    } catch (const itk::ExceptionObject& e) {
        return falha(QString::fromLocal8Bit(e.what()));
    }
    return 0;
}
