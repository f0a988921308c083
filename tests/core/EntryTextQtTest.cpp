// Before it shared the core's decoding, the window decoded entries with Qt: UTF-8, else
// GB18030 through ICU. Entries that older installations wrote in GBK must show as they did.
// (Its UTF-8 decoder kept state, so an entry ending in the first bytes of a UTF-8 sequence,
// as many GBK codes do, showed cut off; the reference here decodes whole texts.)

#include "EntryText.h"

#include <QString>
#include <QStringDecoder>

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace kio {
namespace {

std::string QtDecoded(const std::string& bytes) {
    const QByteArrayView view(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QStringDecoder utf8(QStringConverter::Utf8,
                        QStringConverter::Flag::ConvertInitialBom | QStringConverter::Flag::Stateless);
    QString text = utf8.decode(view);
    if (utf8.hasError()) {
        QStringDecoder gb18030("GB18030");
        text = gb18030.decode(view);
    }
    const QByteArray encoded = text.toUtf8();
    return {encoded.constData(), static_cast<std::size_t>(encoded.size())};
}

bool IsPrivateUse(const std::string& utf8) {
    const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    return text.size() == 1 && text.at(0).category() == QChar::Other_PrivateUse;
}

// The codes that GB18030-2022 moved from private use to standard characters (vertical forms,
// CJK ideographs). ICU 72 still gives the private-use ones; the C library gives the standard
// ones, which fonts can show.
const std::set<int> kRemappedIn2022 = {0xA6D9, 0xA6DA, 0xA6DB, 0xA6DC, 0xA6DD, 0xA6DE, 0xA6DF, 0xA6EC,
                                       0xA6ED, 0xA6F3, 0xFE51, 0xFE52, 0xFE53, 0xFE59, 0xFE61, 0xFE66,
                                       0xFE67, 0xFE6C, 0xFE6D, 0xFE76, 0xFE7E, 0xFE90, 0xFE91, 0xFEA0};

TEST(EntryTextQtTest, EveryDoubleByteCodeDecodesAsQtDid) {
    ASSERT_TRUE(QStringDecoder("GB18030").isValid());
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            if (trail == 0x7F) {
                continue;
            }
            const std::string code = {static_cast<char>(lead), static_cast<char>(trail)};
            const std::string ours = EntryDisplayText(code);
            const std::string qt = QtDecoded(code);
            if (kRemappedIn2022.contains(lead << 8 | trail) && ours != qt) {
                EXPECT_TRUE(IsPrivateUse(qt) && !IsPrivateUse(ours)) << std::hex << (lead << 8 | trail);
            } else {
                EXPECT_EQ(ours, qt) << std::hex << (lead << 8 | trail);
            }
            // Between ASCII letters, as in a file name.
            EXPECT_EQ(EntryDisplayText("A" + code + "z"), "A" + ours + "z") << std::hex << (lead << 8 | trail);
        }
    }
}

TEST(EntryTextQtTest, ShopEntriesDecodeAsQtDid) {
    for (const std::string bytes : {
             "\xC9\xB3\xB5\xCF\xBF\xCB\xD2\xBB\xBA\xC5", // 沙迪克一号
             "DK-A\xB8\xD6"
             "0.18.dat",                                         // DK-A钢0.18.dat
             "\xB2\xBB\xD0\xE2\xB8\xD6\xA3\xB0\xA3\xAE\xA3\xB1", // 不锈钢０．１
             "\x81\x30\x81\x30\x95\x32\x82\x36",                 // four-byte codes
             "\xCA\xAE",                                         // 十 in GBK, but also valid UTF-8 (ʮ)
             "\xEF\xBB\xBF"
             "1", // UTF-8 with a byte-order mark
         }) {
        EXPECT_EQ(EntryDisplayText(bytes), QtDecoded(bytes)) << bytes;
    }
}

} // namespace
} // namespace kio
