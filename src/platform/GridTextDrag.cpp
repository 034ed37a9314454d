/*
 * Packs a cell's text for drag and drop in two forms and unpacks whichever arrives. The private
 * format is looked for first, because only it brings back the exact bytes without going through
 * screen text.
 */
#include "GridTextDrag.h"

#include "TextCodec.h"

#include <QByteArray>
#include <QMimeData>

namespace {
const QString cellBytesFormat = QStringLiteral("application/x-quillet-cell-bytes");
}

namespace GridTextDrag {

QMimeData *mimeDataFor(const std::string &bytes)
{
    auto *data = new QMimeData;
    data->setData(cellBytesFormat, QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    data->setText(TextCodec::toScreen(bytes));
    return data;
}

bool carriesText(const QMimeData *data)
{
    return data && (data->hasFormat(cellBytesFormat) || data->hasText());
}

TextCodec::Encoded bytesOf(const QMimeData *data)
{
    if (!data)
        return {};
    if (data->hasFormat(cellBytesFormat)) {
        const QByteArray bytes = data->data(cellBytesFormat);
        // These bytes are not checked against the list's encoding, so nothing is refused here.
        return {std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())), std::nullopt, QString()};
    }
    return TextCodec::encode(data->text());
}

}
