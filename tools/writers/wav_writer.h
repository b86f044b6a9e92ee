// tools/writers/wav_writer.h - public: tools and their tests
#pragma once

#include <cstdint>
#include <vector>

namespace qn::writers {

// Encodes 16-bit PCM as a canonical WAV file: the 44-byte RIFF/fmt/data header that the
// game reads at fixed offsets, followed by the interleaved samples.
std::vector<uint8_t> encodeWav(const std::vector<int16_t>& samples, int channels,
                               int samplesPerSecond);

} // namespace qn::writers
