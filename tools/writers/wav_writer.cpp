/*
 * Writes a fixed PCM header and then the samples; the sizes in it are computed up front from the
 * sample count, which covers all channels together.
 */
#include "tools/writers/wav_writer.h"

#include "tools/writers/byte_writer.h"

namespace qn::writers {

std::vector<uint8_t> encodeWav(const std::vector<int16_t>& samples, int channels,
                               int samplesPerSecond) {
    const uint32_t dataSize = static_cast<uint32_t>(samples.size() * 2);
    const uint16_t blockAlign = static_cast<uint16_t>(channels * 2);
    ByteWriter out;
    out.text("RIFF");
    // 36 is the header after this field: 4 for WAVE, 24 for the fmt chunk, 8 for the data chunk's
    // header.
    out.u32(36 + dataSize);
    out.text("WAVE");
    out.text("fmt ");
    out.u32(16);
    out.u16(1); // PCM
    out.u16(static_cast<uint16_t>(channels));
    out.u32(static_cast<uint32_t>(samplesPerSecond));
    out.u32(static_cast<uint32_t>(samplesPerSecond) * blockAlign);
    out.u16(blockAlign);
    out.u16(16);
    out.text("data");
    out.u32(dataSize);
    for (int16_t s : samples)
        out.u16(static_cast<uint16_t>(s));
    return out.take();
}

} // namespace qn::writers
