/*
 * Turns the bytes of a text DXF file into a Model of pieces and tells the caller what was left
 * out. Tokenizer cuts the bytes into groups, Reader gathers groups into an Entity up to the next
 * code 0, and stores geometry in blocks, with the ENTITIES section kept as a block of its own
 * named "*ENTITIES". Layers and linetypes are judged only after the whole input is read, when
 * Expand resolves names, counts what the inserts would yield and then places the pieces. A fatal
 * finding travels as a thrown Failure to ReadDxf, while lesser ones gather as warnings. Groups,
 * types and name lookups are views into the caller's bytes, which must outlive the Reader.
 */
#include "DxfReader.h"

#include "LargeBuffers.h"
#include "TextDecode.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <numbers>
#include <optional>
#include <set>
#include <tuple>
#include <unordered_map>

namespace kio::drawing {

namespace {

// A hostile file of nested block arrays could otherwise expand without end.
constexpr std::size_t kMaxPieces = 5'000'000;
// Depth of inserts within inserts at which Expanded gives up. The drawing itself is depth 0, and
// the test is "greater than", so depth 32 still passes.
constexpr int kMaxNesting = 32;

// The value is a trimmed view into the input, not a copy. The line is the value's line, counted
// from 1, so the code stands on line - 1; error positions rely on this.
struct Group {
    int code = 0;
    std::string_view value;
    std::size_t line = 0;
};

// Thrown by Fail and caught in ReadDxf and LooksLikeDxf. It does not derive from std::exception,
// so a handler for that type would miss it.
struct Failure {
    DxfError error;
};

[[noreturn]] void Fail(std::size_t line, FindingCode code, std::vector<std::string> values = {}) {
    throw Failure{{code, std::move(values), LinePosition(line)}};
}

// Builds a finding for m_warnings; unlike Fail it returns, and the reading goes on.
Finding Warning(FindingCode code, std::vector<std::string> values = {}, std::size_t line = 0) {
    return {code, std::move(values), LinePosition(line)};
}

// Shortens the view at both ends without touching the text, so the result points into the same
// bytes: "  10\r" becomes "10".
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    // The CR is dropped only here, at the end, where a CRLF line leaves it after the split at LF.
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Pairs of lines: a group code and its value.
class Tokenizer {
public:
    // Keeps a view only; the bytes must stay alive as long as the tokenizer and the groups it
    // hands out.
    explicit Tokenizer(std::string_view bytes) : m_bytes(bytes) {}

    // Comments (code 999) are passed over.
    std::optional<Group> Next() {
        // A loop, not a single test, because several comments may follow one another.
        auto g = NextAny();
        while (g && g->code == 999)
            g = NextAny();
        return g;
    }
    // There is room for one group: a second PutBack before the next read would overwrite the
    // first. The group keeps its own line number, so positions stay right when it is read again.
    void PutBack(const Group& g) { m_peeked = g; }
    std::size_t Size() const { return m_bytes.size(); }

private:
    std::optional<Group> NextAny() {
        // A group put back is handed out before any new text is read, and the slot is emptied so
        // it comes once.
        if (m_peeked) {
            auto g = m_peeked;
            m_peeked.reset();
            return g;
        }
        // Running out of input between two pairs is a normal end; running out between a code and
        // its value is a failure, below.
        if (m_pos >= m_bytes.size())
            return std::nullopt;
        // Line numbers are taken before ReadLine, which moves m_line on to the next line.
        const std::size_t codeLine = m_line;
        const std::string_view codeText = Trim(ReadLine());
        int code = 0;
        const auto [end, ec] = std::from_chars(codeText.data(), codeText.data() + codeText.size(), code);
        // The number must fill the whole trimmed line: "10x" and an empty line both fail. Only the
        // first 20 characters go into the message, so a very long line is not copied into it.
        if (ec != std::errc{} || end != codeText.data() + codeText.size() || code < -5 || code > 1071)
            Fail(codeLine, FindingCode::DxfGroupCode, {std::string(codeText.substr(0, 20))});
        // The code was the last line of the input. m_line has already moved past it and names the
        // line where the value should have stood.
        if (m_pos >= m_bytes.size())
            Fail(m_line, FindingCode::DxfGroupValue, {std::to_string(code)});
        const std::size_t valueLine = m_line;
        return Group{code, Trim(ReadLine()), valueLine};
    }

    // Not the shared line splitter: this loop is the reader's hot path, Trim drops a CR with the
    // blanks anyway, and the splitter measured a few per cent slower here.
    std::string_view ReadLine() {
        const std::size_t nl = m_bytes.find('\n', m_pos);
        const std::size_t end = nl == std::string_view::npos ? m_bytes.size() : nl;
        const std::string_view line = m_bytes.substr(m_pos, end - m_pos);
        // Steps over the LF. A last line without one leaves m_pos at size + 1, which is why the
        // end tests use >= and not ==.
        m_pos = end + 1;
        ++m_line;
        return line;
    }

    std::string_view m_bytes;
    std::size_t m_pos = 0;
    // Number of the line that ReadLine will return next, counted from 1.
    std::size_t m_line = 1;
    std::optional<Group> m_peeked;
};

// Reads a finite double from the whole value or fails at its line. There is no default for an
// empty or malformed value; defaults apply only to absent groups, in Entity::Get.
double Number(const Group& g) {
    double v = 0;
    std::string_view text = g.value;
    // std::from_chars accepts no leading plus sign, so "+2.5" is handed over as "2.5".
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars also reads "inf" and "nan", hence the finite test. Later geometry can thus rely
    // on no group value being NaN or infinite.
    if (ec != std::errc{} || end != text.data() + text.size() || !std::isfinite(v))
        Fail(g.line, FindingCode::DxfNumber, {std::to_string(g.code), std::string(g.value.substr(0, 20))});
    return v;
}

// Goes through Number, so an integer written as "1.0" is accepted; a fraction is cut towards zero,
// 2.9 giving 2.
int Integer(const Group& g) {
    const double v = Number(g);
    // Checked before the cast, because converting a double outside the range of int is undefined
    // behaviour.
    if (v < -2147483648.0 || v > 2147483647.0)
        Fail(g.line, FindingCode::DxfInteger, {std::to_string(g.code)});
    return static_cast<int>(v);
}

// One entity's groups, with the common lookups.
struct Entity {
    // For a header variable the type is its name, such as "$INSUNITS", instead of an entity type.
    std::string_view type;
    std::size_t line = 0;
    // In file order, repeated codes included; LWPOLYLINE, SPLINE and LTYPE depend on that order or
    // on the repeats.
    std::vector<Group> groups;

    // Returns the first group with the code, or null. The pointer goes stale when ReadEntity
    // refills the entity.
    const Group* Find(int code) const {
        for (const Group& g : groups)
            if (g.code == code)
                return &g;
        return nullptr;
    }
    // The fallback stands in for a missing group only; a group that is present but not a number
    // still ends the reading.
    double Get(int code, double fallback = 0) const {
        const Group* g = Find(code);
        return g ? Number(*g) : fallback;
    }
    std::string_view Layer() const {
        const Group* g = Find(8);
        return g ? g->value : std::string_view("0");
    }
    // A missing and an empty linetype name mean the same: the one of the layer.
    std::string_view Linetype() const {
        const Group* g = Find(6);
        return g && !g->value.empty() ? g->value : std::string_view("BYLAYER");
    }
    // Paper space (67) and invisibility (60) are both written as 1.
    bool Flag(int code) const {
        const Group* g = Find(code);
        return g != nullptr && Integer(*g) == 1;
    }
    // The plane's own axes (the arbitrary axis rule) and elevation, seen from above.
    Affine Ocs(double elevation) const {
        // Without extrusion groups the normal is (0, 0, 1) and the result is the identity. With
        // (0, 0, -1) the x axis comes out as (-1, 0, 0) and the y axis as (0, 1, 0): the entity is
        // mirrored left to right, and a point at x = 5 lands at x = -5.
        double nx = Get(210), ny = Get(220), nz = Get(230, 1);
        const double n = std::sqrt(nx * nx + ny * ny + nz * nz);
        // A normal of no length has no direction and would divide by zero; straight up is used
        // instead.
        if (n < 1e-12) {
            nx = 0, ny = 0, nz = 1;
        } else {
            nx /= n, ny /= n, nz /= n;
        }
        double ax = 0, ay = 0, az = 0;
        // Close to the world Z axis the product Z x N shrinks towards zero and its direction
        // becomes unstable, so the world Y axis is used there.
        if (std::abs(nx) < 1.0 / 64 && std::abs(ny) < 1.0 / 64)
            ax = nz, ay = 0, az = -nx; // world Y x N
        else
            ax = -ny, ay = nx, az = 0; // world Z x N
        const double an = std::sqrt(ax * ax + ay * ay + az * az);
        ax /= an, ay /= an, az /= an;
        // Second axis = normal x first axis. Its z part is not computed, as the view from above
        // drops z.
        const double bx = ny * az - nz * ay, by = nz * ax - nx * az;
        // The elevation runs along the normal, so it shifts the picture only when the plane is
        // tilted; for an upright normal both shifts are 0.
        return {ax, bx, ay, by, elevation * nx, elevation * ny};
    }
};

// What a block or the drawing holds: pieces with their layers, and inserts of other blocks.
// Array steps run in the rotated frame, before the scale.
struct Insert {
    // Looked up in m_blocks only when the drawing is expanded, so a block may be defined after the
    // insert that names it.
    std::string name;
    std::uint32_t layer = 0;
    std::uint32_t linetype = 0;
    bool invisible = false;
    Affine place; // extrusion, insertion point, rotation
    // Kept apart from place because Emit has to put the array step between the two.
    Vec2 scale;
    // AddInsert raises both to at least 1, so an insert without array groups is placed once.
    int columns = 1, rows = 1;
    double columnSpacing = 0, rowSpacing = 0;
    std::size_t line = 0;
};

// One named block, or the drawing's own entities. Pieces stay in the block's own coordinates until
// Emit places them.
struct Block {
    // The point of the block that lands on the insertion point.
    Vec2 base;
    std::vector<Piece> pieces;
    // Runs parallel to pieces and must keep the same length; Add pushes to both.
    std::vector<std::uint32_t> styles; // each piece's style number
    std::vector<Insert> inserts;
    std::size_t neverCut = 0; // annotations, counted each time the block is placed
    bool paperSpace = false;  // a layout sheet's block
};

// How an entity is drawn: its own layer, linetype and visibility.
struct Style {
    // Layer and linetype are numbers given by LayerNumber and LinetypeNumber, in effect indexes
    // into the name lists and the tables that Prepare builds.
    std::uint32_t layer = 0;
    std::uint32_t linetype = 0;
    bool invisible = false;
};

// One entry of the LAYER table. The linetype is stored case-folded, and the default holds for an
// entry that names none.
struct Layer {
    bool off = false;
    bool frozen = false;
    std::string linetype = "CONTINUOUS";
};

// ByLayer and ByBlock stay open until a piece is placed, where HasGaps looks them up; the other
// two are settled in Prepare.
enum class LinetypeKind : std::uint8_t { ByLayer, ByBlock, Solid, Gapped };

// What becomes of a drawn piece.
enum class Fate : std::uint8_t { Cut, Gapped, NotDrawn, NotWanted };

// The layer and the linetype that a block's layer-0 and BYBLOCK entities take where it is placed.
struct Placement {
    std::uint32_t layer = 0;
    bool gapped = false;
};

// Annotations and fills: never a cut path, so left out without a warning.
bool IsNeverCut(std::string_view t) {
    // Built once, at the first call. The comparison is exact, so the type must be in capitals as
    // listed.
    static const std::set<std::string_view> neverCut{
        "TEXT",      "MTEXT",    "DIMENSION",   "ARC_DIMENSION", "LARGE_RADIAL_DIMENSION",
        "LEADER",    "MLEADER",  "MULTILEADER", "TOLERANCE",     "HATCH",
        "MPOLYGON",  "SOLID",    "3DFACE",      "POINT",         "IMAGE",
        "WIPEOUT",   "VIEWPORT", "ATTDEF",      "ATTRIB",        "ACAD_TABLE",
        "OLE2FRAME", "OLEFRAME", "XLINE",       "RAY",           "ACAD_PROXY_ENTITY"};
    return neverCut.contains(t);
}

// Folds ASCII letters only, whatever the locale. Bytes above 127 stay as they are, so UTF-8 text
// is not damaged.
std::string FoldCase(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// Layout sheets: *Paper_Space, *Paper_Space0, ... (R12: $PAPER_SPACE).
bool IsPaperSpaceBlock(const std::string& folded) {
    return folded.starts_with("*PAPER_SPACE") || folded.starts_with("$PAPER_SPACE");
}

// A linetype the LTYPE table does not describe, told by the names CAD programs ship.
bool GappedByName(const std::string& folded) {
    // Compared as prefixes, so variants such as "HIDDEN2" or "DASHEDX2" count too. The name must
    // already be folded.
    static constexpr std::string_view kGapped[] = {"CENTER",  "HIDDEN", "DASHED", "PHANTOM", "DOT",
                                                   "DASHDOT", "DIVIDE", "BORDER", "ACAD_ISO"};
    return std::any_of(std::begin(kGapped), std::end(kGapped),
                       [&folded](std::string_view prefix) { return folded.starts_with(prefix); });
}

// Angles come in degrees and run counterclockwise from start to end. Start 350 and end 10 give
// -340, which the folding turns into a sweep of 20.
Piece ArcPiece(Vec2 center, double radius, double startDeg, double endDeg, std::size_t line) {
    double sweep = endDeg - startDeg;
    // Brings the sweep into 0 to 360. Equal angles, or 0 and 360, come out as 0 and are then taken
    // as a full circle.
    sweep -= 360.0 * std::floor(sweep / 360.0);
    if (sweep <= 0)
        sweep = 360.0;
    const double k = std::numbers::pi / 180.0;
    return Piece{Arc{center, radius, startDeg * k, sweep * k}, line, -1};
}

// The bulge is the tangent of a quarter of the sweep, positive for counterclockwise. From (0, 0)
// to (2, 0) with bulge 1 the sweep is pi, the radius 2 * 2 / 4 = 1, the offset 0 and the centre
// (1, 0): a half circle starting at angle pi and passing below the chord.
Piece BulgePiece(Vec2 a, Vec2 b, double bulge, std::size_t line) {
    const double chord = Distance(a, b);
    // A bulge near zero would give a radius without bound, and a chord of zero length would divide
    // by zero below; both become a plain line.
    if (std::abs(bulge) < 1e-12 || chord == 0)
        return Piece{Line{a, b}, line, -1};
    const double sweep = 4 * std::atan(bulge);
    const double radius = chord * (1 + bulge * bulge) / (4 * std::abs(bulge));
    // Signed distance from the chord's middle to the centre, along the left normal. It is positive
    // for a bulge between 0 and 1, zero for a half circle, and changes sign beyond that or with a
    // negative bulge.
    const double offset = chord / 2 * (1 - bulge * bulge) / (2 * bulge);
    const Vec2 mid = 0.5 * (a + b);
    const Vec2 left{-(b.y - a.y) / chord, (b.x - a.x) / chord};
    const Vec2 center = mid + offset * left;
    // Starts at the angle of a as seen from the centre. The sweep keeps the sign of the bulge, so
    // the piece runs from a to b.
    return Piece{Arc{center, radius, std::atan2(a.y - center.y, a.x - center.x), sweep}, line, -1};
}

// Reads one input once: Run fills the tables and blocks, then Expand consumes them, moving the
// drawing's pieces out.
class Reader {
public:
    Reader(std::string_view bytes, const DxfOptions& options, DxfLeftOut& leftOut)
        : m_tokens(bytes), m_encoding(bytes), m_gappedWanted(options.gappedLinetypes),
          m_tallyLayers(options.layerLengths), m_leftOut(leftOut) {
        // Folded like the names from the file, so that Prepare can compare them. With no names
        // given, every layer is wanted.
        for (const std::string& l : options.layers)
            m_wanted.insert(FoldCase(l));
    }

    Model Run() {
        // Input that ends without an EOF group also leaves the loop; m_sawEof then stays false and
        // Expand warns.
        while (auto g = m_tokens.Next()) {
            if (g->code != 0)
                Fail(g->line, FindingCode::DxfSectionStart, {std::to_string(g->code)});
            if (g->value == "EOF") {
                m_sawEof = true;
                break;
            }
            if (g->value != "SECTION")
                Fail(g->line, FindingCode::DxfSectionOrEof, {std::string(g->value.substr(0, 20))});
            const auto name = m_tokens.Next();
            // The keyword's value stands on g->line, the name's code one line below and the name
            // itself two below, hence + 2.
            if (!name || name->code != 2)
                Fail(g->line + 2, FindingCode::DxfSectionName);
            ReadSection(name->value);
        }
        return Expand();
    }

private:
    void ReadSection(std::string_view name) {
        // CLASSES, OBJECTS, THUMBNAILIMAGE (whose data has no entity heads) and the like hold
        // nothing to cut: passed over whole.
        if (name != "HEADER" && name != "TABLES" && name != "BLOCKS" && name != "ENTITIES")
            return SkipSection();
        // Pieces of a second ENTITIES section are added to the same block. The pointer stays valid
        // while other blocks are added, since std::map does not move its elements.
        Block* block = name == "ENTITIES" ? &m_blocks["*ENTITIES"] : nullptr;
        if (block != nullptr) {
            // An entity takes some 40 bytes or more: room reserved once instead of grown by copies.
            const std::size_t guess = std::min(m_tokens.Size() / 40, kMaxPieces);
            // A file of 4,000,000 bytes reserves room for 100,000 pieces; the cap keeps a huge
            // file from reserving without limit.
            ReserveLarge(block->pieces, guess);
            ReserveLarge(block->styles, guess);
        }
        // One Entity serves the whole section: ReadEntity clears its groups but keeps their
        // storage. Whatever must outlast a pass of the loop has to be copied, as m_polyline is.
        Entity e;
        while (ReadEntity(e)) {
            if (e.type == "ENDSEC") {
                // A polyline whose SEQEND is missing is completed when the section ends.
                FinishPolyline(block);
                return;
            }
            if (name == "HEADER")
                ReadHeader(e);
            else if (name == "TABLES" && e.type == "LAYER")
                ReadLayer(e);
            else if (name == "TABLES" && e.type == "LTYPE")
                ReadLinetype(e);
            else if (name == "BLOCKS" && e.type == "BLOCK") {
                const Group* n = e.Find(2);
                const std::string blockName = n ? std::string(n->value) : std::string();
                // A repeated name would mix the contents of two blocks, and "*ENTITIES" is the key
                // of the drawing's own pieces.
                if (m_blocks.contains(blockName) || blockName.empty() || blockName == "*ENTITIES")
                    Fail(e.line, FindingCode::DxfBlockName);
                block = &m_blocks[blockName];
                block->base = {e.Get(10), e.Get(20)};
                // A sheet's block is known by its name or by code 67; AddEntity then leaves out
                // what it holds.
                block->paperSpace = IsPaperSpaceBlock(FoldCase(blockName)) || e.Flag(67);
            } else if (name == "BLOCKS" && e.type == "ENDBLK") {
                FinishPolyline(block);
                // Between ENDBLK and the next BLOCK there is nowhere to put an entity, so it is
                // passed over.
                block = nullptr;
            } else if (block != nullptr) {
                AddEntity(e, *block);
            }
        }
        // Reached when the input ran out before ENDSEC: a warning, not a failure.
        m_warnings.push_back(Warning(FindingCode::DxfEndsInSection));
    }

    void SkipSection() {
        // Goes pair by pair rather than searching for the text, so "ENDSEC" as an ordinary value
        // does not end the section. The pairs must still have valid codes.
        while (const auto g = m_tokens.Next())
            if (g->code == 0 && g->value == "ENDSEC")
                return;
        m_warnings.push_back(Warning(FindingCode::DxfEndsInSection));
    }

    // Reads from a code 0 up to the next code 0; false at the end of the file.
    bool ReadEntity(Entity& e) {
        const auto head = m_tokens.Next();
        if (!head)
            return false;
        // Code 9 starts a header variable, code 0 everything else. The message points to the
        // code's line, one above the value.
        if (head->code != 0 && head->code != 9)
            Fail(head->line - 1, FindingCode::DxfEntityStart, {std::to_string(head->code)});
        e.type = head->value;
        e.line = head->line - 1;
        e.groups.clear();
        // The name is also kept as a group, so the variable's groups are complete in e.groups.
        if (head->code == 9) // a header variable: its name is the "type"
            e.type = head->value, e.groups.push_back(*head);
        while (auto g = m_tokens.Next()) {
            // The group that opens the next entity is put back for the next call. Code 9 ends only
            // a header variable; inside other entities it is plain data.
            if (g->code == 0 || (head->code == 9 && g->code == 9)) {
                m_tokens.PutBack(*g);
                break;
            }
            e.groups.push_back(*g);
        }
        return true;
    }

    // Three variables matter: the unit, and the two that steer how text is decoded. ReadLayer and
    // ReadLinetype decode names as they read them, while names on entities are decoded later, in
    // Prepare.
    void ReadHeader(const Entity& e) {
        if (e.type == "$INSUNITS") {
            if (const Group* g = e.Find(70))
                m_insUnits = Integer(*g);
        } else if (e.type == "$ACADVER") {
            if (const Group* g = e.Find(1))
                m_encoding.SetVersion(g->value);
        } else if (e.type == "$DWGCODEPAGE") {
            if (const Group* g = e.Find(3))
                m_encoding.SetCodePage(g->value);
        }
    }

    // An entry without a name is ignored. The key is decoded and folded, so a later entry whose
    // name differs only in case overwrites the earlier one.
    void ReadLayer(const Entity& e) {
        const Group* n = e.Find(2);
        if (!n)
            return;
        const int flags = e.Find(70) ? Integer(*e.Find(70)) : 0;
        const int color = e.Find(62) ? Integer(*e.Find(62)) : 7;
        Layer& layer = m_layers[FoldCase(DecodeDxfText(n->value, m_encoding.Get()))];
        // A negative colour marks a layer switched off; without a colour, 7 keeps it on. Being
        // frozen is a separate mark, bit 1 of the flags.
        layer.off = color < 0;
        layer.frozen = (flags & 1) != 0;
        if (const Group* linetype = e.Find(6))
            layer.linetype = FoldCase(DecodeDxfText(linetype->value, m_encoding.Get()));
    }

    // A pattern with a negative element (a gap) is not drawn as one solid line.
    void ReadLinetype(const Entity& e) {
        const Group* n = e.Find(2);
        if (!n)
            return;
        const bool gapped =
            std::any_of(e.groups.begin(), e.groups.end(), [](const Group& g) { return g.code == 49 && Number(g) < 0; });
        // Stored even when false, because an entry here outranks the guess by name: a linetype
        // called "HIDDEN" without gaps counts as solid. Elements 12.7 and -6.35 give true.
        m_linetypeGaps[FoldCase(DecodeDxfText(n->value, m_encoding.Get()))] = gapped;
    }

    // Asked once an entity: a polyline of many vertices adds many pieces in the same style.
    std::uint32_t StyleNumber(const Entity& e) {
        // Gives equal combinations of layer, linetype and visibility one number, so a piece
        // carries a single integer and FateOf can judge whole styles at once.
        const std::uint32_t layer = LayerNumber(e.Layer());
        const std::uint32_t linetype = LinetypeNumber(e.Linetype());
        const bool invisible = e.Flag(60);
        // The layer fills the upper 32 bits, the linetype the bits from 1 up and visibility bit 0,
        // so different combinations get different keys.
        const std::uint64_t key = (std::uint64_t{layer} << 32) | (std::uint64_t{linetype} << 1) | (invisible ? 1 : 0);
        if (m_lastStyle && m_lastStyle->first == key)
            return m_lastStyle->second;
        // The number offered is the index the new style will have, so the push below must happen
        // exactly when the key was added.
        const auto [it, added] = m_styleNumbers.try_emplace(key, static_cast<std::uint32_t>(m_styles.size()));
        if (added)
            m_styles.push_back({layer, linetype, invisible});
        m_lastStyle = {key, it->second};
        return it->second;
    }

    // Stamps the entity's line on the piece. Pieces of one entity thus share a source, by which
    // Emit and Expand count entities rather than pieces.
    static void Add(Block& block, const Entity& e, std::uint32_t style, Piece piece) {
        piece.source = e.line;
        block.styles.push_back(style);
        block.pieces.push_back(std::move(piece));
    }
    void Add(Block& block, const Entity& e, Piece piece) { Add(block, e, StyleNumber(e), std::move(piece)); }

    void AddEntity(const Entity& e, Block& block) {
        // VERTEX and SEQEND continue an open POLYLINE, so they bypass the tests below; the
        // POLYLINE itself has already been through them.
        const bool follower = e.type == "VERTEX" || e.type == "SEQEND";
        if (follower && m_polylineDropped) {
            // Stays set until the SEQEND, which is itself dropped, and then clears.
            m_polylineDropped = e.type != "SEQEND";
            return;
        }
        if (!follower) {
            // Any other entity ends an open polyline, so one without SEQEND is still added, and
            // before the newcomer.
            FinishPolyline(&block);
            m_polylineDropped = false;
            if (block.paperSpace || e.Flag(67)) {
                ++m_leftOut.paperSpace;
                m_polylineDropped = e.type == "POLYLINE"; // its vertices go with it
                return;
            }
            if (IsNeverCut(e.type)) {
                ++block.neverCut;
                return;
            }
        }
        if (e.type == "LINE") {
            // The end points are used as they stand, without Ocs: a LINE is given in world
            // coordinates, unlike arcs and flat polylines.
            Add(block, e, Piece{Line{{e.Get(10), e.Get(20)}, {e.Get(11), e.Get(21)}}});
        } else if (e.type == "CIRCLE" || e.type == "ARC") {
            const double r = e.Get(40);
            // Refuses zero as well as negative radii, including the 0 that stands in for a missing
            // group.
            if (!(r > 0))
                return Skip(e, FindingCode::DxfSkippedRadius);
            const Vec2 c{e.Get(10), e.Get(20)};
            Piece p = e.type == "CIRCLE" ? Piece{Arc{c, r, 0, 2 * std::numbers::pi}}
                                         : ArcPiece(c, r, e.Get(50), e.Get(51), e.line);
            // Centre and angles are in the entity's own plane, so the finished arc is transformed
            // as a whole; with a normal of (0, 0, -1) it is mirrored.
            Add(block, e, Transformed(p, e.Ocs(e.Get(30))));
        } else if (e.type == "LWPOLYLINE") {
            std::vector<std::pair<Vec2, double>> vertices;
            // Vertices repeat the same codes, so Find would see just the first. Code 10 opens a
            // vertex; 20 and 42 fill in the latest one, and without a 42 the bulge stays 0, a
            // straight side.
            for (const Group& g : e.groups) {
                if (g.code == 10)
                    vertices.push_back({{Number(g), 0}, 0});
                else if (g.code == 20 && !vertices.empty())
                    vertices.back().first.y = Number(g);
                else if (g.code == 42 && !vertices.empty())
                    vertices.back().second = Number(g);
            }
            const int flags = e.Find(70) ? Integer(*e.Find(70)) : 0;
            // The elevation of an LWPOLYLINE is in code 38, not in 30 as for the other flat
            // entities.
            AddVertices(block, e, vertices, (flags & 1) != 0, e.Ocs(e.Get(38)));
        } else if (e.type == "POLYLINE") {
            const int flags = e.Find(70) ? Integer(*e.Find(70)) : 0;
            // Meshes (16) and polyface meshes (64) are surfaces, not paths.
            if ((flags & (16 | 64)) != 0)
                return Skip(e, FindingCode::DxfSkippedMesh);
            // Copied because the caller's entity is about to be refilled. Layer, linetype and
            // plane of the finished polyline come from here, not from its vertices.
            m_polyline = e;
            m_polylineFlags = flags;
            m_vertices.clear();
        } else if (e.type == "VERTEX") {
            if (!m_polyline)
                return Skip(e, FindingCode::DxfSkippedVertex);
            const int flags = e.Find(70) ? Integer(*e.Find(70)) : 0;
            if ((flags & 16) == 0) // spline frame points are not on the curve
                m_vertices.push_back({{e.Get(10), e.Get(20)}, e.Get(42)});
        } else if (e.type == "SEQEND") {
            FinishPolyline(&block);
        } else if (e.type == "ELLIPSE") {
            AddEllipse(block, e);
        } else if (e.type == "SPLINE") {
            AddSpline(block, e);
        } else if (e.type == "INSERT") {
            AddInsert(block, e);
        } else {
            Skip(e, FindingCode::DxfSkippedUnsupported);
        }
    }

    void AddVertices(Block& block, const Entity& e, const std::vector<std::pair<Vec2, double>>& v, bool closed,
                     const Affine& ocs) {
        const std::uint32_t style = StyleNumber(e);
        // An open path of n vertices gives n - 1 pieces, a closed one n: with 4 vertices the last
        // runs from index 3 to (3 + 1) % 4 = 0. Writing i + 1 < size avoids the wrap of size - 1
        // on an empty list, and a single vertex gives nothing.
        for (std::size_t i = 0; i + 1 < v.size() || (closed && v.size() > 1 && i < v.size()); ++i) {
            // A vertex's bulge belongs to the side that starts there; on an open path the last one
            // is not used.
            const auto& [a, bulge] = v[i];
            const Vec2 b = v[(i + 1) % v.size()].first;
            Add(block, e, style, Transformed(BulgePiece(a, b, bulge, e.line), ocs));
        }
    }

    // Does nothing when no polyline is open, so callers may call it at each possible end.
    void FinishPolyline(Block* block) {
        if (!m_polyline)
            return;
        // Copied out before the reset, which destroys the stored entity.
        const Entity e = *m_polyline;
        m_polyline.reset();
        if (block == nullptr)
            return;
        // The vertices of a 3D polyline (8) are in world coordinates, so the identity replaces the
        // plane's own axes.
        const bool is3d = (m_polylineFlags & 8) != 0;
        AddVertices(*block, e, m_vertices, (m_polylineFlags & 1) != 0, is3d ? Affine{} : e.Ocs(e.Get(30)));
    }

    void AddEllipse(Block& block, const Entity& e) {
        const double ratio = e.Get(40, 1);
        // The major axis is a vector from the centre, in world coordinates like the centre, so no
        // Ocs transformation follows.
        const double mx = e.Get(11), my = e.Get(21), mz = e.Get(31);
        double nx = e.Get(210), ny = e.Get(220), nz = e.Get(230, 1);
        const double n = std::sqrt(nx * nx + ny * ny + nz * nz);
        // A ratio over 1 (the minor axis the longer) is outside the format but well defined, and
        // CAD programs draw it: measured as drawn.
        if (!(ratio > 0) || std::hypot(mx, my, mz) == 0 || n == 0)
            return Skip(e, FindingCode::DxfSkippedAxes);
        nx /= n, ny /= n, nz /= n;
        double t0 = e.Get(41), t1 = e.Get(42, 2 * std::numbers::pi);
        // Adds whole turns until the end lies after the start: from 1.5 pi to 0.5 pi the quotient
        // is 0.5, rounded up to one turn, and the end becomes 2.5 pi. The tiny addend lifts an
        // exact 0 to one turn, so equal parameters mean a full ellipse.
        if (t1 <= t0)
            t1 += 2 * std::numbers::pi * std::ceil((t0 - t1) / (2 * std::numbers::pi) + 1e-15);
        // More than one turn would measure part of the curve twice.
        if (t1 - t0 > 2 * std::numbers::pi)
            t1 = t0 + 2 * std::numbers::pi;
        // Minor axis = ratio * (normal x major).
        const Vec2 v{ratio * (ny * mz - nz * my), ratio * (nz * mx - nx * mz)};
        // For a normal (0, 0, 1), a major axis (10, 0, 0) and a ratio of 0.5 the second vector is
        // (0, 5).
        Add(block, e, Piece{Ellipse{{e.Get(10), e.Get(20)}, {mx, my}, v, t0, t1}});
    }

    void AddSpline(Block& block, const Entity& e) {
        Spline s;
        s.degree = e.Find(71) ? Integer(*e.Find(71)) : 3;
        std::vector<Vec2> fit;
        for (const Group& g : e.groups) {
            if (g.code == 40)
                s.knots.push_back(Number(g));
            else if (g.code == 41)
                s.weights.push_back(Number(g));
            else if (g.code == 10)
                s.points.push_back({Number(g), 0});
            else if (g.code == 20 && !s.points.empty())
                s.points.back().y = Number(g);
            else if (g.code == 11)
                fit.push_back({Number(g), 0});
            else if (g.code == 21 && !fit.empty())
                fit.back().y = Number(g);
        }
        // With fit points alone the curve between them is not computed: straight chords join them,
        // and the warning says so. The chords are open, one fewer than the points.
        if (s.points.empty() && fit.size() >= 2) {
            m_warnings.push_back(Warning(FindingCode::DxfSplineFitPoints, {}, e.line));
            const std::uint32_t style = StyleNumber(e);
            for (std::size_t i = 0; i + 1 < fit.size(); ++i)
                Add(block, e, style, Piece{Line{fit[i], fit[i + 1]}});
            return;
        }
        if (s.degree > kMaxSplineDegree)
            return Skip(e, FindingCode::DxfSkippedSplineDegree, std::to_string(s.degree));
        const std::size_t n = s.points.size();
        // Clamped first, as a negative degree would turn into a huge unsigned number.
        const auto p = static_cast<std::size_t>(std::max(s.degree, 0));
        // n control points of degree p need n + p + 1 knots in rising order: 4 points of degree 3
        // need 8. The size test comes before knots[p] and knots[n] are read, and the last test
        // refuses a curve with an empty parameter range.
        if (s.degree < 1 || n < p + 1 || s.knots.size() != n + p + 1 ||
            !std::is_sorted(s.knots.begin(), s.knots.end()) || !(s.knots[p] < s.knots[n]))
            return Skip(e, FindingCode::DxfSkippedSplineKnots);
        // Weights are optional, but when given there must be one for each control point, and all
        // above zero.
        if (!s.weights.empty() && (s.weights.size() != n ||
                                   std::any_of(s.weights.begin(), s.weights.end(), [](double w) { return !(w > 0); })))
            return Skip(e, FindingCode::DxfSkippedSplineWeights);
        // Equal weights of 1 change nothing, so the spline is kept as one without weights.
        if (std::all_of(s.weights.begin(), s.weights.end(), [](double w) { return w == 1; }))
            s.weights.clear();
        // The curve runs only between these knots: for 0 0 0 0 1 1 1 1 with degree 3 and 4 points,
        // from knots[3] = 0 to knots[4] = 1.
        s.t0 = s.knots[p];
        s.t1 = s.knots[n];
        Add(block, e, Piece{std::move(s)});
    }

    void AddInsert(Block& block, const Entity& e) {
        const Group* n = e.Find(2);
        if (!n)
            return Skip(e, FindingCode::DxfSkippedNoBlockName);
        // A dimension's picture: lines, arrowheads and text, none of it cut.
        if (FoldCase(std::string(n->value.substr(0, 2))) == "*D") {
            ++block.neverCut;
            return;
        }
        Insert ins;
        ins.name = std::string(n->value);
        ins.layer = LayerNumber(e.Layer());
        ins.linetype = LinetypeNumber(e.Linetype());
        ins.invisible = e.Flag(60);
        ins.line = e.line;
        // Applied from right to left: rotate, move to the insertion point, then turn from the
        // insert's own plane into the world.
        ins.place = e.Ocs(e.Get(30)) * Affine::Translate(e.Get(10), e.Get(20)) *
                    Affine::Rotate(e.Get(50) * std::numbers::pi / 180.0);
        ins.scale = {e.Get(41, 1), e.Get(42, 1)};
        // Zero or negative counts are taken as 1, which also keeps the products in Expanded
        // positive.
        ins.columns = std::max(1, e.Find(70) ? Integer(*e.Find(70)) : 1);
        ins.rows = std::max(1, e.Find(71) ? Integer(*e.Find(71)) : 1);
        ins.columnSpacing = e.Get(44);
        ins.rowSpacing = e.Get(45);
        block.inserts.push_back(std::move(ins));
    }

    std::uint32_t LayerNumber(std::string_view name) {
        // Entities come in runs on one layer: the last answer is asked again most of the time.
        if (m_lastLayer && m_lastLayer->first == name)
            return m_lastLayer->second;
        // The key is a view of the raw name, in the input or in a string literal, so nothing is
        // copied for a known layer. Names that differ in case get different numbers here; they
        // meet again when folded in Prepare and ReportLayers.
        const auto [it, added] = m_layerNumbers.try_emplace(name, static_cast<std::uint32_t>(m_layerNames.size()));
        if (added)
            m_layerNames.emplace_back(name);
        m_lastLayer = {name, it->second};
        return it->second;
    }

    std::uint32_t LinetypeNumber(std::string_view name) {
        if (m_lastLinetype && m_lastLinetype->first == name)
            return m_lastLinetype->second;
        const auto [it, added] =
            m_linetypeNumbers.try_emplace(name, static_cast<std::uint32_t>(m_linetypeNames.size()));
        if (added)
            m_linetypeNames.emplace_back(name);
        m_lastLinetype = {name, it->second};
        return it->second;
    }

    // Only counts, by type, reason and detail. Expand turns each combination into one warning, so
    // a thousand entities of one kind do not give a thousand messages.
    void Skip(const Entity& e, FindingCode why, std::string detail = {}) {
        ++m_skipped[{std::string(e.type), why, std::move(detail)}];
    }

    // Decodes before folding, the same order as the table readers use; otherwise the keys would
    // not match.
    std::string Folded(std::string_view name) const { return FoldCase(DecodeDxfText(name, m_encoding.Get())); }

    // The LTYPE table decides; a name it does not describe is told by its name.
    bool Gapped(const std::string& folded) const {
        // BYLAYER and BYBLOCK are not patterns themselves; on a layer, where there is nothing
        // further to refer to, they count as solid.
        if (folded.empty() || folded == "CONTINUOUS" || folded == "BYLAYER" || folded == "BYBLOCK")
            return false;
        const auto it = m_linetypeGaps.find(folded);
        return it != m_linetypeGaps.end() ? it->second : GappedByName(folded);
    }

    // Every layer and linetype named, once the tables (wherever they stood in the file) are read.
    void Prepare() {
        // Sizes the tables by the numbers handed out so far. FateOf and Tally index them directly,
        // so no new layer or linetype may be numbered after this.
        const std::size_t layers = m_layerNames.size();
        m_layerOff.assign(layers, false);
        m_layerFrozen.assign(layers, false);
        m_layerWanted.assign(layers, false);
        m_layerGapped.assign(layers, false);
        m_layerSolid.assign(m_tallyLayers ? layers : 0, 0.0);
        m_layerGappedLength.assign(m_tallyLayers ? layers : 0, 0.0);
        for (std::size_t i = 0; i < layers; ++i) {
            const std::string name = Folded(m_layerNames[i]);
            // A layer that the LAYER table does not list keeps the defaults: on, thawed and solid.
            if (const auto it = m_layers.find(name); it != m_layers.end()) {
                m_layerOff[i] = it->second.off;
                m_layerFrozen[i] = it->second.frozen;
                m_layerGapped[i] = Gapped(it->second.linetype);
            }
            m_layerWanted[i] = m_wanted.empty() || m_wanted.contains(name);
        }
        m_linetypeKinds.clear();
        for (const std::string& linetype : m_linetypeNames) {
            const std::string name = Folded(linetype);
            // Pushed in the order of the names, so the index is the linetype number.
            m_linetypeKinds.push_back(name == "BYLAYER"   ? LinetypeKind::ByLayer
                                      : name == "BYBLOCK" ? LinetypeKind::ByBlock
                                      : Gapped(name)      ? LinetypeKind::Gapped
                                                          : LinetypeKind::Solid);
        }
    }

    bool HasGaps(std::uint32_t linetype, std::uint32_t layer, const Placement& placement) const {
        // Takes the layer after EffectiveLayer, so a BYLAYER entity on layer 0 follows the
        // insert's layer.
        switch (m_linetypeKinds[linetype]) {
        case LinetypeKind::ByLayer:
            return m_layerGapped[layer];
        case LinetypeKind::ByBlock:
            return placement.gapped;
        case LinetypeKind::Gapped:
            return true;
        case LinetypeKind::Solid:
            break;
        }
        return false;
    }

    // A block's entities on layer 0 take the layer of the insert that places them.
    std::uint32_t EffectiveLayer(std::uint32_t layer, const Placement& placement) const {
        // In the drawing itself the placement's layer is layer 0 too, so nothing changes there.
        return layer == m_layer0 ? placement.layer : layer;
    }

    // The answer depends only on style and placement, so it is worked out once and remembered; a
    // block placed many times costs one lookup per piece.
    Fate FateOf(std::uint32_t style, const Placement& placement) {
        const std::uint64_t key =
            (std::uint64_t{style} << 33) | (std::uint64_t{placement.layer} << 1) | (placement.gapped ? 1 : 0);
        const auto [it, added] = m_fates.try_emplace(key, Fate::Cut);
        if (added) {
            const Style& s = m_styles[style];
            const std::uint32_t layer = EffectiveLayer(s.layer, placement);
            // The order decides what is reported: hidden comes before not wanted, and not wanted
            // before gapped, so a gapped piece on a layer not asked for is not counted as gapped.
            if (s.invisible || m_layerOff[layer] || m_layerFrozen[layer])
                it->second = Fate::NotDrawn;
            else if (!m_layerWanted[layer])
                it->second = Fate::NotWanted;
            else if (HasGaps(s.linetype, layer, placement))
                it->second = Fate::Gapped;
        }
        return it->second;
    }

    // A drawn piece's length on its layer, whether or not the layer was asked for.
    void Tally(std::uint32_t style, const Placement& placement, const Piece& piece) {
        // Expects the piece as placed, because the scale of the inserts changes its length.
        const Style& s = m_styles[style];
        const std::uint32_t layer = EffectiveLayer(s.layer, placement);
        if (s.invisible || m_layerOff[layer] || m_layerFrozen[layer])
            return;
        (HasGaps(s.linetype, layer, placement) ? m_layerGappedLength : m_layerSolid)[layer] += Length(piece);
    }

    // Layers by name as the CAD program knows them: names that differ in case are one layer.
    void ReportLayers() {
        std::map<std::string, std::size_t> byName;
        for (std::size_t i = 0; i < m_layerNames.size(); ++i) {
            // Layers with nothing drawn on them are not reported.
            if (m_layerSolid[i] + m_layerGappedLength[i] <= 0)
                continue;
            // Maps a folded name to its index in the report. The first spelling met supplies the
            // name shown, and lengths of later spellings are added to it.
            const auto [it, added] = byName.try_emplace(Folded(m_layerNames[i]), m_leftOut.layers.size());
            if (added)
                m_leftOut.layers.push_back({DecodeDxfText(m_layerNames[i], m_encoding.Get()), 0, 0});
            m_leftOut.layers[it->second].solid += m_layerSolid[i];
            m_leftOut.layers[it->second].gapped += m_layerGappedLength[i];
        }
    }

    // Pieces of one entity come together and share its line: each entity counted once.
    void Place(Piece&& piece, Fate fate, bool firstOfEntity, Model& model) {
        switch (fate) {
        case Fate::Cut:
            model.pieces.push_back(std::move(piece));
            break;
        case Fate::Gapped:
            m_leftOut.gapped += firstOfEntity ? 1 : 0;
            // A copy, since the original is moved into gappedPieces just below.
            if (m_gappedWanted)
                model.pieces.push_back(piece);
            m_leftOut.gappedPieces.push_back(std::move(piece));
            break;
        case Fate::NotDrawn:
            m_leftOut.notDrawn += firstOfEntity ? 1 : 0;
            break;
        case Fate::NotWanted:
            break;
        }
    }

    // Pieces a block expands to, all layers counted, so a hostile nest of arrays is refused
    // before any of it is built.
    double Expanded(const std::string& name, int depth) {
        const auto it = m_blocks.find(name);
        // Unknown blocks and blocks already open count as nothing, in step with Emit, which does
        // not place them.
        if (it == m_blocks.end() || m_open.contains(name))
            return 0;
        // Remembered by name, so a block reached along many ways is counted once instead of again
        // for each way.
        if (const auto known = m_expanded.find(name); known != m_expanded.end())
            return known->second;
        if (depth > kMaxNesting)
            Fail(0, FindingCode::DxfNestingTooDeep, {std::to_string(kMaxNesting)});
        m_open.insert(name);
        auto total = static_cast<double>(it->second.pieces.size());
        // A block of 4 pieces in an array of 5 rows and 10 columns adds 5 * 10 * 4 = 200. Computed
        // in double, as the product of the counts could overflow an integer.
        for (const Insert& ins : it->second.inserts)
            total += static_cast<double>(ins.rows) * ins.columns * Expanded(ins.name, depth + 1);
        m_open.erase(name);
        // The cap keeps later products finite, and it lies far above kMaxPieces, so the verdict
        // stays the same.
        return m_expanded[name] = std::min(total, 1e18);
    }

    // Adds one placed copy of the block, then goes into its inserts. Expanded must have accepted
    // the total beforehand, as nothing here limits the number of pieces.
    void Emit(const Block& block, const Affine& xf, const Placement& placement, Model& model) {
        m_leftOut.neverCut += block.neverCut;
        for (std::size_t i = 0; i < block.pieces.size(); ++i) {
            const bool first = i == 0 || block.pieces[i - 1].source != block.pieces[i].source;
            const Fate fate = FateOf(block.styles[i], placement);
            if (fate == Fate::NotDrawn) {
                // Only the count matters for a hidden piece, so an empty one is passed and the
                // transformation saved.
                Place(Piece{}, fate, first, model);
                continue;
            }
            // Pieces on layers not asked for are transformed only when their length is to be
            // tallied.
            if (fate == Fate::NotWanted && !m_tallyLayers)
                continue;
            Piece placed = Transformed(block.pieces[i], xf);
            if (m_tallyLayers)
                Tally(block.styles[i], placement, placed);
            if (fate != Fate::NotWanted)
                Place(std::move(placed), fate, first, model);
        }
        for (const Insert& ins : block.inserts) {
            const auto it = m_blocks.find(ins.name);
            if (it == m_blocks.end() || m_open.contains(ins.name)) {
                // One warning per block name, however often it is inserted.
                if (m_reported.insert(ins.name).second)
                    m_warnings.push_back(
                        Warning(it == m_blocks.end() ? FindingCode::DxfInsertUndefined : FindingCode::DxfInsertItself,
                                {ins.name}, ins.line));
                continue;
            }
            // A frozen layer hides the whole block; one that is off only what the block draws on
            // layer 0, which takes the insert's layer.
            const std::uint32_t layer = EffectiveLayer(ins.layer, placement);
            if (ins.invisible || m_layerFrozen[layer]) {
                // The hidden insert counts as one, whatever it holds.
                ++m_leftOut.notDrawn;
                continue;
            }
            // What a BYBLOCK piece inside will see. If the insert is itself BYBLOCK, HasGaps takes
            // the answer from the placement around it.
            const Placement inner{layer, HasGaps(ins.linetype, layer, placement)};
            // Open while its copies are placed, so an insert of the same block further down is
            // caught; it must be closed again, or later inserts of the block would be refused.
            m_open.insert(ins.name);
            // Moves the base point to the origin before scaling, so the scale leaves it in place.
            const Affine local =
                Affine::Scale(ins.scale.x, ins.scale.y) * Affine::Translate(-it->second.base.x, -it->second.base.y);
            // A column spacing of 20 puts column 3 at 60 along the rotated x axis, whatever the
            // insert's scale is.
            for (int row = 0; row < ins.rows; ++row)
                for (int column = 0; column < ins.columns; ++column)
                    Emit(it->second,
                         xf * ins.place * Affine::Translate(column * ins.columnSpacing, row * ins.rowSpacing) * local,
                         inner, model);
            m_open.erase(ins.name);
        }
    }

    Model Expand();

    Tokenizer m_tokens;
    DxfTextEncoding m_encoding;
    bool m_gappedWanted = false;
    bool m_tallyLayers = false;
    DxfLeftOut& m_leftOut;
    std::set<std::string> m_wanted;
    std::map<std::string, Layer> m_layers;
    std::map<std::string, bool> m_linetypeGaps; // the LTYPE table: has the pattern gaps
    // Keyed by the name as written in the file, with the drawing's own entities under "*ENTITIES".
    std::map<std::string, Block> m_blocks;
    std::map<std::tuple<std::string, FindingCode, std::string>, std::size_t> m_skipped;
    std::vector<Finding> m_warnings;
    std::optional<Entity> m_polyline;
    int m_polylineFlags = 0;
    bool m_polylineDropped = false; // a paper-space POLYLINE: its VERTEX and SEQEND are passed over
    std::vector<std::pair<Vec2, double>> m_vertices;
    // Stays 0, no unit given, when the header does not tell.
    int m_insUnits = 0;
    bool m_sawEof = false;
    std::unordered_map<std::string_view, std::uint32_t> m_layerNumbers;
    std::vector<std::string> m_layerNames;
    std::optional<std::pair<std::string_view, std::uint32_t>> m_lastLayer;
    // Calls LayerNumber while the object is being built, so the three members above, which it
    // uses, must be declared before this one.
    std::uint32_t m_layer0 = LayerNumber("0");
    std::unordered_map<std::string_view, std::uint32_t> m_linetypeNumbers;
    std::vector<std::string> m_linetypeNames;
    std::optional<std::pair<std::string_view, std::uint32_t>> m_lastLinetype;
    std::vector<Style> m_styles;
    std::unordered_map<std::uint64_t, std::uint32_t> m_styleNumbers;
    std::optional<std::pair<std::uint64_t, std::uint32_t>> m_lastStyle;
    // By layer number, filled by Prepare.
    std::vector<bool> m_layerOff, m_layerFrozen, m_layerWanted, m_layerGapped;
    std::vector<double> m_layerSolid, m_layerGappedLength; // with m_tallyLayers
    std::vector<LinetypeKind> m_linetypeKinds;
    std::unordered_map<std::uint64_t, Fate> m_fates; // by style and placement
    std::set<std::string> m_open;                    // blocks being expanded, to catch a block inserting itself
    std::set<std::string> m_reported;
    // Results of Expanded by block name.
    std::map<std::string, double> m_expanded;
};

Model Reader::Expand() {
    Model model;
    // Must come first: the fates below index the tables it fills.
    Prepare();
    const double expanded = Expanded("*ENTITIES", 0);
    // Checked before anything is placed, and it also makes sure that the conversion to std::size_t
    // for the reserve fits.
    if (expanded > static_cast<double>(kMaxPieces))
        Fail(0, FindingCode::DxfTooManyPieces, {std::to_string(kMaxPieces)});
    if (const auto top = m_blocks.find("*ENTITIES"); top != m_blocks.end()) {
        // The drawing's own pieces are placed already: the ones cut kept in place, not copied.
        Block& block = top->second;
        // At the top there is no insert: layer 0 stays layer 0, and BYBLOCK counts as solid.
        const Placement drawing{m_layer0, false};
        // Worked out per style in advance, so the loop over the pieces needs an index and no hash
        // lookup.
        std::vector<Fate> fates(m_styles.size());
        for (std::uint32_t style = 0; style < m_styles.size(); ++style)
            fates[style] = FateOf(style, drawing);
        std::size_t kept = 0;
        std::size_t previous = 0; // the line of the piece before: pieces of one entity share it
        for (std::size_t i = 0; i < block.pieces.size(); ++i) {
            const Fate fate = fates[block.styles[i]];
            // Has to come before the moves below, which may empty the piece.
            if (m_tallyLayers)
                Tally(block.styles[i], drawing, block.pieces[i]);
            const bool first = i == 0 || block.pieces[i].source != previous;
            previous = block.pieces[i].source;
            if (fate == Fate::NotDrawn)
                m_leftOut.notDrawn += first ? 1 : 0;
            if (fate == Fate::Gapped) {
                m_leftOut.gapped += first ? 1 : 0;
                // Copied when the piece is also to be cut, as the compaction below still needs it;
                // moved otherwise.
                if (m_gappedWanted)
                    m_leftOut.gappedPieces.push_back(block.pieces[i]);
                else
                    m_leftOut.gappedPieces.push_back(std::move(block.pieces[i]));
            }
            if (fate == Fate::Cut || (fate == Fate::Gapped && m_gappedWanted))
                if (kept++ != i)
                    block.pieces[kept - 1] = std::move(block.pieces[i]);
        }
        block.pieces.erase(block.pieces.begin() + static_cast<std::ptrdiff_t>(kept), block.pieces.end());
        model.pieces = std::move(block.pieces);
        // With pieces and styles emptied, the Emit below adds the drawing's annotations and
        // inserts without placing its own pieces a second time.
        block.pieces.clear();
        block.styles.clear();
        // The total counts pieces of all fates, so it is an upper limit for what the model
        // receives.
        ReserveLarge(model.pieces, static_cast<std::size_t>(expanded));
        Emit(block, Affine{}, drawing, model);
    }
    if (m_tallyLayers)
        ReportLayers();
    if (!m_sawEof)
        m_warnings.push_back(Warning(FindingCode::DxfNoEof));
    // Zero means the code is not in the table; the scale then becomes 1, so the numbers are taken
    // as they stand, with a warning.
    model.unitScale = InsUnitsScale(m_insUnits);
    if (model.unitScale == 0) {
        m_warnings.push_back(Warning(FindingCode::DxfUnknownUnit, {std::to_string(m_insUnits)}));
        model.unitScale = 1;
    }
    for (const auto& [what, count] : m_skipped) {
        const auto& [type, why, detail] = what;
        std::vector<std::string> values{std::to_string(count), type};
        // This message also needs the degree found and the highest one accepted.
        if (why == FindingCode::DxfSkippedSplineDegree)
            values.insert(values.end(), {detail, std::to_string(kMaxSplineDegree)});
        m_warnings.push_back(Warning(why, std::move(values)));
    }
    model.warnings = std::move(m_warnings);
    return model;
}

} // namespace

// Millimetres per drawing unit, with the unit code as index, so the order of the entries matters.
// Code 1 gives 25.4, making 2 units 50.8 mm; a code outside the table gives 0 for unknown.
double InsUnitsScale(int code) {
    static constexpr double kScale[] = {1,
                                        25.4,
                                        304.8,
                                        1609344,
                                        1,
                                        10,
                                        1000,
                                        1e6,
                                        2.54e-5,
                                        0.0254,
                                        914.4,
                                        1e-7,
                                        1e-6,
                                        1e-3,
                                        100,
                                        1e4,
                                        1e5,
                                        1e12,
                                        1.495978707e14,
                                        9.4607304725808e18,
                                        3.0856775814913673e19,
                                        1200.0 / 3937.0 * 1000,
                                        1200.0 / 3937.0 * 1000 / 12,
                                        1200.0 / 3937.0 * 1000 * 3,
                                        1200.0 / 3937.0 * 1000 * 5280};
    return code >= 0 && code < static_cast<int>(std::size(kScale)) ? kScale[code] : 0;
}

bool IsBinaryDxf(std::string_view bytes) {
    return bytes.starts_with("AutoCAD Binary DXF");
}

// A quick look at the start: up to four valid pairs, the first with code 0. Leading comments do
// not disturb it, since Next passes them over.
bool LooksLikeDxf(std::string_view bytes) {
    Tokenizer tokens(bytes.substr(0, 4096));
    try {
        for (int i = 0; i < 4; ++i) {
            const auto g = tokens.Next();
            // A short input passes if it held at least one pair; an empty one does not.
            if (!g)
                return i > 0;
            if (i == 0 && g->code != 0)
                return false;
        }
        return true;
    } catch (const Failure&) {
        return false;
    }
}

// Returns the model or the one finding that stopped the reading. Other exceptions, such as a
// failed allocation, pass through to the caller.
std::variant<Model, DxfError> ReadDxf(std::string_view bytes, const DxfOptions& options, DxfLeftOut& leftOut) {
    leftOut = {};
    if (IsBinaryDxf(bytes))
        return DxfError{FindingCode::DxfBinary, {}, {}};
    try {
        return Reader(bytes, options, leftOut).Run();
    } catch (const Failure& failure) {
        // Reader writes into leftOut as it goes, so partial counts are wiped and do not accompany
        // an error.
        leftOut = {};
        return failure.error;
    }
}

// For callers that do not need to know what was left out.
std::variant<Model, DxfError> ReadDxf(std::string_view bytes, const DxfOptions& options) {
    DxfLeftOut leftOut;
    return ReadDxf(bytes, options, leftOut);
}

} // namespace kio::drawing
