/*
 * Reads an Anki package whole in its constructor: the generation from the meta entry or the
 * collection's entry name, then the notes as words and the media list as a map from picture name
 * to zip entry. The first failure leaves a translation key in m_error and stops reading. The zip
 * stays open so picture() can read entries later, decompressing them when m_latest is set.
 */
#include "importers/anki_package.h"

#include "importers/anki_collection.h"
#include "importers/html_text.h"
#include "importers/protobuf_reader.h"
#include "importers/zstd_data.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

// Each cap bounds both the zip read and the zstd output: 1 GiB for the collection, 64 MiB for the
// media list and for one picture.
constexpr qint64 maxCollection = 1024LL * 1024 * 1024;
constexpr qint64 maxMediaList = 64LL * 1024 * 1024;
constexpr qint64 maxPicture = 64LL * 1024 * 1024;

// Numbered as the meta version, so a version from 1 to 3 casts straight to a Generation.
enum class Generation { Anki2 = 1, Anki21 = 2, Anki21b = 3 };

} // namespace

AnkiPackage::AnkiPackage(const QString &path)
    : m_zip(std::make_unique<ZipArchive>(path))
{
    const QString notDeck = QStringLiteral("import.error.notDeck");
    const QString damaged = QStringLiteral("import.error.damagedDeck");
    if (!m_zip->isOpen()) {
        m_error = notDeck;
        return;
    }
    Generation generation = Generation::Anki2;
    if (m_zip->contains(QStringLiteral("meta"))) {
        const std::optional<QByteArray> meta = m_zip->read(QStringLiteral("meta"), 4096);
        if (!meta) {
            m_error = damaged;
            return;
        }
        ProtobufReader reader(*meta);
        quint64 version = 0;
        // The last field 1 gives the version; a meta without one leaves 0 and is reported as a
        // newer deck.
        while (reader.next()) {
            if (reader.field() == 1)
                version = reader.varint();
        }
        if (!reader.ok()) {
            m_error = damaged;
            return;
        }
        if (version < 1 || version > 3) {
            m_error = QStringLiteral("import.error.newerDeck");
            return;
        }
        generation = Generation(version);
    } else if (m_zip->contains(QStringLiteral("collection.anki21"))) {
        generation = Generation::Anki21;
    }
    m_latest = generation == Generation::Anki21b;
    const QString name = m_latest          ? QStringLiteral("collection.anki21b")
        : generation == Generation::Anki21 ? QStringLiteral("collection.anki21")
                                           : QStringLiteral("collection.anki2");
    if (!m_zip->contains(name)) {
        m_error = notDeck;
        return;
    }
    std::optional<QByteArray> database = m_zip->read(name, maxCollection);
    if (database && m_latest)
        database = ZstdData::decompress(*database, maxCollection);
    // A failed read, a failed decompression and a database without a notes table all end as
    // damagedDeck; readMedia runs only once the notes are read.
    const std::optional<QList<QStringList>> notes = database ? AnkiCollection::notes(*database) : std::nullopt;
    if (!notes || !readMedia(m_latest)) {
        m_error = damaged;
        return;
    }
    for (const QStringList &fields : *notes) {
        WordEntry entry;
        entry.word = fieldText(fields.value(0));
        entry.meaning = fieldText(fields.value(1));
        // The first field holding an img wins, so a picture in the meaning is taken when the word
        // has none.
        for (const QString &field : fields) {
            entry.picture = HtmlText::firstImage(field);
            if (!entry.picture.isEmpty())
                break;
        }
        m_words.append(entry);
    }
}

bool AnkiPackage::readMedia(bool latest)
{
    if (!m_zip->contains(QStringLiteral("media")))
        return true; // a deck without pictures may have no list
    std::optional<QByteArray> list = m_zip->read(QStringLiteral("media"), maxMediaList);
    if (list && latest)
        list = ZstdData::decompress(*list, maxMediaList);
    if (!list)
        return false;
    if (!latest) {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(*list, &error);
        if (error.error != QJsonParseError::NoError || !document.isObject())
            return false;
        const QJsonObject media = document.object();
        // The JSON maps zip entry to picture name; it is stored the other way round so picture()
        // can look up by name.
        for (auto it = media.begin(); it != media.end(); ++it)
            m_media.insert(it.value().toString(), it.key());
        return true;
    }
    // Each field 1 is one entry, and its place among them counting from 0 names its zip entry: the
    // third lives in "2". Entries count even without a name.
    ProtobufReader entries(*list);
    int index = 0;
    while (entries.next()) {
        if (entries.field() != 1)
            continue;
        ProtobufReader entry(entries.bytes());
        while (entry.next()) {
            if (entry.field() == 1)
                m_media.insert(QString::fromUtf8(entry.bytes()), QString::number(index));
        }
        if (!entry.ok())
            return false;
        ++index;
    }
    return entries.ok();
}

std::optional<QByteArray> AnkiPackage::picture(const QString &name) const
{
    const auto entry = m_media.constFind(name);
    if (entry == m_media.constEnd())
        return std::nullopt;
    std::optional<QByteArray> bytes = m_zip->read(*entry, maxPicture);
    if (bytes && m_latest)
        bytes = ZstdData::decompress(*bytes, maxPicture);
    return bytes;
}

// HTML is reduced first, so sound and cloze marks are found in plain text: "{{c1::Paris::capital}}
// is <b>big</b>" becomes "Paris is big".
QString AnkiPackage::fieldText(const QString &html)
{
    static const QRegularExpression sound(QStringLiteral("\\[sound:[^\\]]*\\]"));
    // {{c1::answer}} and {{c1::answer::hint}} show the answer.
    static const QRegularExpression cloze(QStringLiteral("\\{\\{c\\d+::(.*?)(?:::[^}]*)?\\}\\}"));
    QString text = HtmlText::toText(html);
    text.remove(sound);
    text.replace(cloze, QStringLiteral("\\1"));
    return text.simplified();
}
