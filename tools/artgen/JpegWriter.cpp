/*
 * Turns 32-bit pixel rows into a complete baseline JPEG held in memory. encodeJpeg writes the
 * headers and tables, then walks the picture in 8 x 8 blocks and hands three colour planes per
 * block to encodeBlock, which transforms, quantizes and Huffman-codes them through one BitWriter.
 * The tables written to the header and those used for coding come from the same constants, so a
 * decoder can rebuild the codes. Header bytes go straight into the output vector, and the
 * BitWriter appends to that same vector, so nothing else may be added until it has been finished.
 */
#include "JpegWriter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace artgen {
namespace {

// Maps a position in zigzag order to its row-major index: entry 2 is 8, the first coefficient of
// the second row. Low frequencies come first, which gathers the zeros at the end.
constexpr std::array<int, 64> kZigzag = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                                         12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                                         35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                                         58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

// Both quantizer tables are row-major, so they are read through kZigzag when written to the
// header.
constexpr std::array<int, 64> kLumaQuant = {
    16, 11,  10,  16, 24, 40, 51, 61, 12,  12,  14,  19,  26, 58, 60, 55,  14,  13,  16,  24, 40, 57,
    69, 56,  14,  17, 22, 29, 51, 87, 80,  62,  18,  22,  37, 56, 68, 109, 103, 77,  24,  35, 55, 64,
    81, 104, 113, 92, 49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98,  112, 100, 103, 99};

constexpr std::array<int, 64> kChromaQuant = {17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99,
                                              24, 26, 56, 99, 99, 99, 99, 99, 47, 66, 99, 99, 99, 99, 99, 99,
                                              99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
                                              99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};

// A Huffman table as JPEG stores it: bits[n] is the number of codes of length n + 1, and values
// lists the symbols from shortest code to longest. The counts must add up to the number of values.
struct HuffTableDef {
    std::array<std::uint8_t, 16> bits;
    std::vector<std::uint8_t> values;
};

const HuffTableDef kDcLuma{{0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0},
                           {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}};
const HuffTableDef kDcChroma{{0, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0},
                             {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}};

// Every (run, size) symbol appears once; the code lengths follow the usual luminance shape.
HuffTableDef acTable(std::array<std::uint8_t, 16> bits) {
    // The counts passed in must total 162: these two special symbols and 10 sizes times 16 runs.
    HuffTableDef table{bits, {}};
    table.values.push_back(0x00);  // end of block
    table.values.push_back(0xF0);  // sixteen zeros
    for (int size = 1; size <= 10; ++size)
        for (int run = 0; run < 16; ++run) table.values.push_back(static_cast<std::uint8_t>(run << 4 | size));
    // Short codes for the common symbols: small sizes with short runs first.
    std::stable_sort(table.values.begin(), table.values.end(), [](std::uint8_t a, std::uint8_t b) {
        // Run 0 size 1 costs 3, run 1 size 1 costs 5 and run 0 size 2 costs 6, so they get codes
        // in that order. The end of block costs 0 and leads. Ties keep insertion order because the
        // sort is stable.
        auto cost = [](std::uint8_t s) { return s == 0 ? 0 : (s >> 4) * 2 + (s & 15) * 3; };
        return cost(a) < cost(b);
    });
    return table;
}

const HuffTableDef kAcLuma = acTable({0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 125});
const HuffTableDef kAcChroma = acTable({0, 2, 1, 2, 4, 4, 3, 4, 7, 5, 4, 4, 0, 1, 2, 119});

struct HuffCode {
    std::array<std::uint16_t, 256> code{};
    std::array<std::uint8_t, 256> length{};
};

// Assigns canonical codes: count up within a length, then double when moving to the next. For
// kDcLuma, symbol 0 gets 00, symbols 1 to 5 get 010 to 110, and symbol 6 gets 1110. A decoder
// repeats this from the counts alone.
HuffCode buildCodes(const HuffTableDef& table) {
    HuffCode out;
    std::uint16_t code = 0;
    std::size_t k = 0;
    for (int len = 1; len <= 16; ++len) {
        for (int i = 0; i < table.bits[len - 1]; ++i, ++k) {
            out.code[table.values[k]] = code++;
            out.length[table.values[k]] = static_cast<std::uint8_t>(len);
        }
        code <<= 1;
    }
    return out;
}

// Packs codes into bytes, highest bit first. It keeps a reference to the output, which must
// outlive it.
class BitWriter {
public:
    explicit BitWriter(std::vector<std::uint8_t>& out) : out_(out) {}
    void put(std::uint32_t bits, int count) {
        for (int i = count - 1; i >= 0; --i) {
            acc_ = static_cast<std::uint8_t>(acc_ << 1 | ((bits >> i) & 1));
            if (++used_ == 8) flushByte();
        }
    }
    // Must be called once after the last block, or up to seven bits are lost.
    void finish() {
        while (used_ != 0) put(1, 1);  // pad with ones
    }

private:
    void flushByte() {
        out_.push_back(acc_);
        // In coded data 0xFF would start a marker, so a zero byte follows it to mark it as plain
        // data.
        if (acc_ == 0xFF) out_.push_back(0x00);
        acc_ = 0;
        used_ = 0;
    }
    std::vector<std::uint8_t>& out_;
    std::uint8_t acc_ = 0;
    int used_ = 0;
};

// JPEG stores 16-bit numbers high byte first; only the low 16 bits are kept.
void put16(std::vector<std::uint8_t>& out, int v) {
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
}

std::array<int, 64> scaledQuant(const std::array<int, 64>& base, int quality) {
    quality = std::clamp(quality, 1, 100);
    // Quality 50 leaves the table as it is, 25 doubles it and 75 halves it: a base of 16 becomes
    // (16 * 50 + 50) / 100 = 8.
    const int scale = quality < 50 ? 5000 / quality : 200 - quality * 2;
    std::array<int, 64> q{};
    // The lower bound avoids dividing by zero at quality 100, where the scale is 0; the upper one
    // keeps each entry in the single byte it is stored in.
    for (int i = 0; i < 64; ++i) q[i] = std::clamp((base[i] * scale + 50) / 100, 1, 255);
    return q;
}

// A two-dimensional DCT done as two one-dimensional passes, rows into tmp and then columns. The
// scaling is orthonormal, so a flat block of 100 gives 800 in out[0] and zeros elsewhere, up to
// rounding.
void forwardDct(const float in[64], float out[64]) {
    static const auto table = [] {
        std::array<float, 64> c{};
        for (int u = 0; u < 8; ++u)
            for (int x = 0; x < 8; ++x)
                c[u * 8 + x] = static_cast<float>((u == 0 ? std::sqrt(0.125) : 0.5) *
                                                  std::cos((2 * x + 1) * u * M_PI / 16));
        return c;
    }();
    float tmp[64];
    for (int y = 0; y < 8; ++y)
        for (int u = 0; u < 8; ++u) {
            float s = 0;
            for (int x = 0; x < 8; ++x) s += table[u * 8 + x] * in[y * 8 + x];
            tmp[y * 8 + u] = s;
        }
    for (int u = 0; u < 8; ++u)
        for (int v = 0; v < 8; ++v) {
            float s = 0;
            for (int y = 0; y < 8; ++y) s += table[v * 8 + y] * tmp[y * 8 + u];
            out[v * 8 + u] = s;
        }
}

// The number of bits in the magnitude: 0 gives 0, while 5 and -5 both give 3.
int bitLength(int v) {
    v = std::abs(v);
    int n = 0;
    while (v) {
        ++n;
        v >>= 1;
    }
    return n;
}

void encodeBlock(BitWriter& bw, const float block[64], const std::array<int, 64>& quant, int& prevDc,
                 const HuffCode& dc, const HuffCode& ac) {
    float coeff[64];
    forwardDct(block, coeff);
    int zz[64];
    for (int k = 0; k < 64; ++k) zz[k] = static_cast<int>(std::lround(coeff[kZigzag[k]] / quant[kZigzag[k]]));

    auto putValue = [&](int v, int size) {
        if (size == 0) return;
        // Negative values are shifted so that their top bit is 0: with size 3, 5 is sent as 101
        // and -5 as 2, which is 010.
        const int bits = v >= 0 ? v : v + (1 << size) - 1;
        bw.put(static_cast<std::uint32_t>(bits), size);
    };
    // The first coefficient is sent as the difference from the previous block of the same
    // component, so prevDc must carry over between calls.
    const int diff = zz[0] - prevDc;
    prevDc = zz[0];
    const int dcSize = bitLength(diff);
    bw.put(dc.code[dcSize], dc.length[dcSize]);
    putValue(diff, dcSize);

    int run = 0;
    for (int k = 1; k < 64; ++k) {
        if (zz[k] == 0) {
            ++run;
            continue;
        }
        // A symbol holds a run of at most 15. Twenty zeros before a 5 become one 0xF0 and then
        // 0x43: run 4, size 3.
        while (run >= 16) {
            bw.put(ac.code[0xF0], ac.length[0xF0]);
            run -= 16;
        }
        // The AC tables have no symbol above size 10, so size and value are limited together.
        const int size = std::min(bitLength(zz[k]), 10);
        const int v = std::clamp(zz[k], -1023, 1023);
        const int sym = run << 4 | size;
        bw.put(ac.code[sym], ac.length[sym]);
        putValue(v, size);
        run = 0;
    }
    // Trailing zeros collapse into one end-of-block symbol. When the last coefficient is non-zero
    // the block is already full and needs none.
    if (run > 0) bw.put(ac.code[0x00], ac.length[0x00]);
}

// The first byte holds the class (0 for DC, 1 for AC) above the table id.
void writeHuffTable(std::vector<std::uint8_t>& out, int cls, int id, const HuffTableDef& table) {
    out.push_back(static_cast<std::uint8_t>(cls << 4 | id));
    out.insert(out.end(), table.bits.begin(), table.bits.end());
    out.insert(out.end(), table.values.begin(), table.values.end());
}

}  // namespace

std::vector<std::uint8_t> encodeJpeg(const std::uint8_t* pixels, int width, int height, int stride,
                                     int quality) {
    const auto lq = scaledQuant(kLumaQuant, quality);
    const auto cq = scaledQuant(kChromaQuant, quality);
    std::vector<std::uint8_t> out = {0xFF, 0xD8};

    out.insert(out.end(), {0xFF, 0xE0});  // JFIF header
    put16(out, 16);
    out.insert(out.end(), {'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0});

    out.insert(out.end(), {0xFF, 0xDB});
    // Marker lengths count their own two bytes; each quantizer table takes an id byte and 64
    // entries.
    put16(out, 2 + 2 * 65);
    out.push_back(0);
    for (int k = 0; k < 64; ++k) out.push_back(static_cast<std::uint8_t>(lq[kZigzag[k]]));
    out.push_back(1);
    for (int k = 0; k < 64; ++k) out.push_back(static_cast<std::uint8_t>(cq[kZigzag[k]]));

    out.insert(out.end(), {0xFF, 0xC0});
    put16(out, 17);
    out.push_back(8);
    put16(out, height);
    put16(out, width);
    // Each component has an id, its sampling and a quantizer table. 0x11 means no subsampling, so
    // every 8 x 8 block position carries one block of each component.
    out.insert(out.end(), {3, 1, 0x11, 0, 2, 0x11, 1, 3, 0x11, 1});

    out.insert(out.end(), {0xFF, 0xC4});
    // Each table adds an id byte and 16 counts to its values, giving 2 + 68 + 348 = 418.
    const auto huffLen = 2 + 4 * 17 + kDcLuma.values.size() + kAcLuma.values.size() +
                         kDcChroma.values.size() + kAcChroma.values.size();
    put16(out, static_cast<int>(huffLen));
    writeHuffTable(out, 0, 0, kDcLuma);
    writeHuffTable(out, 1, 0, kAcLuma);
    writeHuffTable(out, 0, 1, kDcChroma);
    writeHuffTable(out, 1, 1, kAcChroma);

    out.insert(out.end(), {0xFF, 0xDA});
    put16(out, 12);
    // Component 1 uses the Huffman tables with id 0 and the other two those with id 1, matching
    // the encodeBlock calls below.
    out.insert(out.end(), {3, 1, 0x00, 2, 0x11, 3, 0x11, 0, 63, 0});

    const HuffCode dcL = buildCodes(kDcLuma), acL = buildCodes(kAcLuma);
    const HuffCode dcC = buildCodes(kDcChroma), acC = buildCodes(kAcChroma);
    BitWriter bw(out);
    int prev[3] = {0, 0, 0};
    float blocks[3][64];
    for (int by = 0; by < height; by += 8) {
        for (int bx = 0; bx < width; bx += 8) {
            for (int y = 0; y < 8; ++y) {
                // Blocks past the bottom or right edge repeat the last row or column, so sizes
                // need not be multiples of 8. At width 10, columns 10 to 15 copy column 9.
                const int sy = std::min(by + y, height - 1);
                for (int x = 0; x < 8; ++x) {
                    const int sx = std::min(bx + x, width - 1);
                    std::uint32_t p;
                    // Copied as a native-endian word so that the shifts below work on either byte
                    // order; the top byte is ignored.
                    std::memcpy(&p, pixels + sy * stride + sx * 4, 4);
                    const float r = static_cast<float>((p >> 16) & 0xFF),
                                g = static_cast<float>((p >> 8) & 0xFF), b = static_cast<float>(p & 0xFF);
                    // Luma is moved down by 128 to centre it on zero; the two colour differences
                    // are centred already. White gives 127, 0 and 0.
                    blocks[0][y * 8 + x] = 0.299f * r + 0.587f * g + 0.114f * b - 128.0f;
                    blocks[1][y * 8 + x] = -0.168736f * r - 0.331264f * g + 0.5f * b;
                    blocks[2][y * 8 + x] = 0.5f * r - 0.418688f * g - 0.081312f * b;
                }
            }
            // The order must match the component order in the scan header.
            encodeBlock(bw, blocks[0], lq, prev[0], dcL, acL);
            encodeBlock(bw, blocks[1], cq, prev[1], dcC, acC);
            encodeBlock(bw, blocks[2], cq, prev[2], dcC, acC);
        }
    }
    // The end marker has to start on a whole byte.
    bw.finish();
    out.insert(out.end(), {0xFF, 0xD9});
    return out;
}

}  // namespace artgen
