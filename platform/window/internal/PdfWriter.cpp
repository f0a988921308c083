#include "PdfWriter.h"

#include "EntryText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <set>
#include <system_error>
#include <vector>

namespace {

constexpr double kPointsPerMm = 72.0 / 25.4;
// A4 rounded to whole points, as most writers give it; the page is measured from its top edge.
constexpr int kPageWidth = 595;
constexpr int kPageHeight = 842;
// The font's ascent, in ems: a line's top edge lies this far above its baseline.
constexpr double kAscent = 0.88;
constexpr double kRuleWidth = 0.25 * kPointsPerMm;
// Bold is the regular face filled and stroked with this line width, in ems. A bold variant of
// a font that is not embedded is drawn by Acrobat but not by poppler; the outline works in both.
constexpr double kBoldStroke = 0.03;
constexpr char32_t kReplacement = 0xFFFD;

// STSong-Light's widths, in thousandths of an em, of U+0020…U+007E: CIDs 1…95 of Adobe-GB1,
// where UniGB-UTF16-H puts them. Every other character is a full em, the font's default.
constexpr std::array<int, 95> kLatinWidths = {
    207, 270, 342, 467, 462, 797, 710, 239, 374, 374, 423, 605, 238, 375, 238, 334, 462, 462, 462,
    462, 462, 462, 462, 462, 462, 462, 238, 238, 605, 605, 605, 344, 748, 684, 560, 695, 739, 563,
    511, 729, 793, 318, 312, 666, 526, 896, 758, 772, 544, 772, 628, 465, 607, 753, 711, 972, 647,
    620, 607, 374, 333, 374, 606, 500, 239, 417, 503, 427, 529, 415, 264, 444, 518, 241, 230, 495,
    228, 793, 527, 524, 524, 504, 338, 336, 277, 517, 450, 652, 466, 452, 407, 370, 258, 370, 605};
constexpr int kDefaultWidth = 1000;

int CharWidth(char32_t c) {
    return c >= 0x20 && c <= 0x7E ? kLatinWidths[c - 0x20] : kDefaultWidth;
}

// The characters of a line as they are set. The bytes are read as the windows show them (UTF-8,
// else GB18030 from older installations); control characters and the byte order mark, which
// have no glyph, are left out.
std::u32string LineChars(std::string_view bytes) {
    const std::string utf8 = kio::EntryDisplayText(bytes);
    std::u32string chars;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        int length = 0;
        char32_t c = 0;
        char32_t least = 0;
        if (lead < 0x80) {
            length = 1;
            c = lead;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            c = lead & 0x1FU;
            least = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            c = lead & 0x0FU;
            least = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            c = lead & 0x07U;
            least = 0x10000;
        }
        bool valid = length > 0 && i + static_cast<std::size_t>(length) <= utf8.size();
        for (int k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]);
            valid = (next & 0xC0U) == 0x80;
            c = (c << 6U) | (next & 0x3FU);
        }
        valid = valid && c >= least && c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
        if (!valid) {
            chars.push_back(kReplacement);
            ++i;
            continue;
        }
        i += static_cast<std::size_t>(length);
        if (c >= 0x20 && (c < 0x7F || c > 0x9F) && c != 0xFEFF)
            chars.push_back(c);
    }
    return chars;
}

double LineWidth(const std::u32string& chars, double points) {
    long units = 0;
    for (const char32_t c : chars)
        units += CharWidth(c);
    return static_cast<double>(units) * points / 1000.0;
}

// A number as PDF writes it: at most three decimals, whatever the C locale says. PDF has no
// infinity or NaN; a page that computed one gets 0 rather than a file no reader opens.
std::string Number(double value) {
    if (!std::isfinite(value))
        return "0";
    std::array<char, 32> buffer{};
    const auto [end, error] =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, 3);
    std::string text = error == std::errc() ? std::string(buffer.data(), end) : std::string("0");
    while (text.back() == '0')
        text.pop_back();
    if (text.back() == '.')
        text.pop_back();
    return text == "-0" ? "0" : text;
}

void AppendHex(std::string& out, unsigned value, int digits) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
        out += kDigits[(value >> static_cast<unsigned>(shift)) & 0xFU];
}

// The character's code in UniGB-UTF16-H: its UTF-16BE units, a surrogate pair beyond the BMP.
void AppendCode(std::string& out, char32_t c) {
    if (c < 0x10000) {
        AppendHex(out, c, 4);
        return;
    }
    const char32_t offset = c - 0x10000;
    AppendHex(out, 0xD800 + (offset >> 10U), 4);
    AppendHex(out, 0xDC00 + (offset & 0x3FFU), 4);
}

std::string HexCodes(const std::u32string& chars) {
    std::string out = "<";
    for (const char32_t c : chars)
        AppendCode(out, c);
    return out + ">";
}

// Maps the codes used back to Unicode, so that text can be copied and searched in readers
// that do not have the font's own character maps.
std::string ToUnicodeMap(const std::set<char32_t>& used) {
    std::string map = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                      "3 begincodespacerange\n<0000> <D7FF>\n<D800DC00> <DBFFDFFF>\n<E000> <FFFF>\n"
                      "endcodespacerange\n";
    constexpr std::size_t kPerBlock = 100; // the most a bfchar block may hold
    std::vector<char32_t> codes(used.begin(), used.end());
    for (std::size_t start = 0; start < codes.size(); start += kPerBlock) {
        const std::size_t count = std::min(kPerBlock, codes.size() - start);
        map += std::to_string(count) + " beginbfchar\n";
        for (std::size_t i = start; i < start + count; ++i) {
            std::string code = "<";
            AppendCode(code, codes[i]);
            code += '>';
            map.append(code).append(" ").append(code).append("\n");
        }
        map += "endbfchar\n";
    }
    return map + "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
}

std::string WidthArray() {
    std::string widths = "[1 [";
    for (std::size_t i = 0; i < kLatinWidths.size(); ++i)
        widths += (i == 0 ? "" : " ") + std::to_string(kLatinWidths[i]);
    return widths + "]]";
}

double PdfX(double mm) {
    return mm * kPointsPerMm;
}

double PdfY(double mm) {
    return kPageHeight - mm * kPointsPerMm;
}

std::string PageContent(const PageLayout& page) {
    std::string content;
    if (!page.rules.empty()) {
        content += "q " + Number(kRuleWidth) + " w 2 J\n";
        for (const PageRule& rule : page.rules)
            content += Number(PdfX(rule.x1)) + " " + Number(PdfY(rule.y1)) + " m " + Number(PdfX(rule.x2)) + " " +
                       Number(PdfY(rule.y2)) + " l S\n";
        content += "Q\n";
    }
    for (const PageText& text : page.texts) {
        const std::u32string chars = LineChars(text.text);
        if (chars.empty())
            continue;
        const double width = LineWidth(chars, text.points);
        double left = PdfX(text.x);
        if (text.align == PageAlign::Centre)
            left += (PdfX(text.width) - width) / 2;
        else if (text.align == PageAlign::Right)
            left += PdfX(text.width) - width;
        const double baseline = PdfY(text.y) - kAscent * text.points;
        if (text.bold)
            content.append("q ").append(Number(kBoldStroke * text.points)).append(" w ");
        content.append("BT /F1 ").append(Number(text.points)).append(text.bold ? " Tf 2 Tr " : " Tf ");
        content.append("1 0 0 1 ").append(Number(left)).append(" ").append(Number(baseline)).append(" Tm ");
        content.append(HexCodes(chars)).append(text.bold ? " Tj ET Q\n" : " Tj ET\n");
    }
    return content;
}

std::string Stream(const std::string& data) {
    return "<< /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream";
}

// The title as a PDF text string: UTF-16BE after a byte order mark.
std::string TextString(std::string_view text) {
    std::string out = "<FEFF";
    for (const char32_t c : LineChars(text))
        AppendCode(out, c);
    return out + ">";
}

} // namespace

std::string PdfDocumentBytes(const PageDocument& pages) {
    static const PageDocument kBlank(1);
    const PageDocument& document = pages.empty() ? kBlank : pages;

    // The catalogue, the font and the title come first; each page adds itself and its content.
    enum : std::size_t { kCatalog = 1, kPages, kFont, kCidFont, kDescriptor, kToUnicode, kInfo, kFirstPage };
    std::vector<std::string> objects(kFirstPage + 2 * document.size());
    const auto ref = [](std::size_t number) { return std::to_string(number) + " 0 R"; };

    std::set<char32_t> used;
    std::string kids;
    for (std::size_t i = 0; i < document.size(); ++i) {
        for (const PageText& text : document[i].texts)
            for (const char32_t c : LineChars(text.text))
                used.insert(c);
        const std::size_t page = kFirstPage + 2 * i;
        kids += (i == 0 ? "" : " ") + ref(page);
        objects[page] = "<< /Type /Page /Parent " + ref(kPages) + " /MediaBox [0 0 " + std::to_string(kPageWidth) +
                        " " + std::to_string(kPageHeight) + "] /Resources << /Font << /F1 " + ref(kFont) +
                        " >> >> /Contents " + ref(page + 1) + " >>";
        objects[page + 1] = Stream(PageContent(document[i]));
    }
    objects[kCatalog] = "<< /Type /Catalog /Pages " + ref(kPages) + " >>";
    objects[kPages] = "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(document.size()) + " >>";
    objects[kFont] = "<< /Type /Font /Subtype /Type0 /BaseFont /STSong-Light /Encoding /UniGB-UTF16-H "
                     "/DescendantFonts [" +
                     ref(kCidFont) + "] /ToUnicode " + ref(kToUnicode) + " >>";
    objects[kCidFont] = "<< /Type /Font /Subtype /CIDFontType0 /BaseFont /STSong-Light "
                        "/CIDSystemInfo << /Registry (Adobe) /Ordering (GB1) /Supplement 4 >> /FontDescriptor " +
                        ref(kDescriptor) + " /DW " + std::to_string(kDefaultWidth) + " /W " + WidthArray() + " >>";
    objects[kDescriptor] = "<< /Type /FontDescriptor /FontName /STSong-Light /Flags 6 "
                           "/FontBBox [-25 -254 1000 880] /ItalicAngle 0 /Ascent 880 /Descent -120 "
                           "/CapHeight 880 /StemV 58 >>";
    objects[kToUnicode] = Stream(ToUnicodeMap(used));
    objects[kInfo] = "<< /Title " + TextString(document.front().title) + " /Creator (kio) /Producer (kio) >>";

    // A binary comment on the second line tells transfer programs the file is not text.
    std::string pdf = "%PDF-1.5\n%\xE2\xE3\xCF\xD3\n";
    std::vector<std::size_t> offsets(objects.size());
    for (std::size_t i = 1; i < objects.size(); ++i) {
        offsets[i] = pdf.size();
        pdf += std::to_string(i) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const std::size_t xref = pdf.size();
    pdf += "xref\n0 " + std::to_string(objects.size()) + "\n0000000000 65535 f \n";
    for (std::size_t i = 1; i < objects.size(); ++i) {
        std::string offset = std::to_string(offsets[i]);
        pdf += std::string(10 - offset.size(), '0') + offset + " 00000 n \n";
    }
    pdf += "trailer\n<< /Size " + std::to_string(objects.size()) + " /Root " + ref(kCatalog) + " /Info " + ref(kInfo) +
           " >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}
